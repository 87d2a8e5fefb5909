#pragma once
// An image stretched over a size as a sheet's border-image draws it, made
// once per size and drawn as it stands: a row of controls of one size pays
// for the smooth scaling once instead of once per control and paint.
#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QRect;

class StretchedImage {
public:
    explicit StretchedImage(const QString& path);

    // Draws the image over rect: the same pixels as a border-image with no
    // borders gives, scaled smoothly.
    void draw(QPainter* painter, const QRect& rect);

    // The image at size, made when the size is new. Only the last size is
    // kept: controls sharing one image share one size at a time.
    const QPixmap& at(const QSize& size);

private:
    QString m_path;
    QPixmap m_source;
    QPixmap m_scaled;
};
