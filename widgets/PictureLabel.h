#pragma once
// A label that shows a picture stretched over itself, as a sheet's
// border-image with no borders draws it, but decodes the picture when it is
// first drawn: a sheet decodes every picture it names when the widget is
// polished, on screen or not. Labels showing one picture share one decoded copy.
#include "widgets/Label.h"

#include <QPixmap>
#include <QString>

class PictureLabel : public Label {
    Q_OBJECT
public:
    explicit PictureLabel(const QString& path, QWidget* parent = nullptr);

    const QString& picturePath() const { return m_path; }
    // Whether the picture has been decoded for this label.
    bool pictureLoaded() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    QPixmap m_picture;
};
