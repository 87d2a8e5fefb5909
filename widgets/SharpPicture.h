#pragma once
// A picture drawn from its vector source at the size it is shown, so that a
// handle stays sharp when the window or a dialog's form enlarges it. The
// build renders every source to a PNG at its own size; the source itself is
// kept beside it (":/res/img/<dir>/src/<name>.svg" for ":/res/img/<dir>/<name>.png").
// One is shared by every user of a picture and keeps a few sizes rendered.
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>

class QSvgRenderer;

class SharpPicture {
public:
    // The shared picture for an image path, or null when it has no source.
    static std::shared_ptr<SharpPicture> forImage(const QString& imagePath);
    // Where the source of an image path would be.
    static QString sourcePath(const QString& imagePath);

    explicit SharpPicture(const QString& sourcePath);
    ~SharpPicture();
    bool isValid() const;
    // Its size at 1x, as the built PNG has it.
    QSize designSize() const;
    // Rendered into exactly pixels device pixels, at that device pixel ratio.
    const QPixmap& at(const QSize& pixels, qreal dpr = 1);

private:
    std::unique_ptr<QSvgRenderer> m_renderer;
    QHash<quint64, QPixmap> m_sized;
};
