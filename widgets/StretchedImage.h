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
    // The same, scaled as it is drawn, nothing kept.
    static void stretch(QPainter* painter, const QRect& rect, const QPixmap& source);

    // The image at size on a device of that pixel ratio, made when new. Only
    // the last is kept: controls sharing one image share one size at a time.
    const QPixmap& at(const QSize& size, int dpr = 1);

private:
    const QPixmap& source();

    QString m_path;
    QPixmap m_source;
    QPixmap m_scaled;
};
