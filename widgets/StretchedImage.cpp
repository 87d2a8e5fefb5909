#include "widgets/StretchedImage.h"

#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QRect>
#include <QTransform>
#include <qdrawutil.h>

#include <cmath>

// As the sheet engine draws a border-image without borders.
void StretchedImage::stretch(QPainter* p, const QRect& rect, const QPixmap& source)
{
    const bool smooth = p->testRenderHint(QPainter::SmoothPixmapTransform);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    qDrawBorderPixmap(p, rect, QMargins(), source, source.rect(), QMargins(),
                      QTileRules(Qt::StretchTile, Qt::StretchTile));
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

StretchedImage::StretchedImage(const QString& path) : m_path(path) {}

const QPixmap& StretchedImage::source()
{
    if (m_source.isNull())
        m_source.load(m_path);
    return m_source;
}

const QPixmap& StretchedImage::at(const QSize& size, int dpr)
{
    if (m_scaled.size() == size * dpr && m_scaled.devicePixelRatio() == dpr)
        return m_scaled;
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        // Over nothing, source-over leaves exactly the scaled pixels.
        QPainter p(&image);
        stretch(&p, QRect(QPoint(0, 0), size), source());
    }
    m_scaled = QPixmap::fromImage(image);
    return m_scaled;
}

void StretchedImage::draw(QPainter* painter, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    // The device's own scale (its pixel ratio, or a target rendered into at
    // another): a kept image fits whole device pixels only at a whole scale
    // with no rotation or shear. Else it is drawn as the sheet would draw it.
    const QTransform t = painter->deviceTransform();
    const qreal scale = t.m11();
    if (t.type() > QTransform::TxScale || scale != t.m22() || scale < 1 || std::floor(scale) != scale
        || std::floor(t.dx()) != t.dx() || std::floor(t.dy()) != t.dy()) {
        stretch(painter, rect, source());
        return;
    }
    painter->drawPixmap(rect.topLeft(), at(rect.size(), int(scale)));
}
