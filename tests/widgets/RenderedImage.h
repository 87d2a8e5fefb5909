#pragma once
// A widget polished and rendered over black into an image of a device pixel
// ratio: what a look comparison compares.
#include <QImage>
#include <QWidget>

inline QImage renderedImage(QWidget& widget, qreal dpr)
{
    widget.ensurePolished();
    QImage image(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}
