#include "widgets/StretchedImage.h"

#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QRect>
#include <qdrawutil.h>

StretchedImage::StretchedImage(const QString& path) : m_path(path) {}

const QPixmap& StretchedImage::at(const QSize& size)
{
    if (m_scaled.size() == size)
        return m_scaled;
    if (m_source.isNull())
        m_source.load(m_path);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // As the sheet engine draws a border-image: over nothing, source-over
        // leaves exactly the scaled pixels.
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        qDrawBorderPixmap(&p, QRect(QPoint(0, 0), size), QMargins(), m_source, m_source.rect(), QMargins(),
                          QTileRules(Qt::StretchTile, Qt::StretchTile));
    }
    m_scaled = QPixmap::fromImage(image);
    return m_scaled;
}

void StretchedImage::draw(QPainter* painter, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    painter->drawPixmap(rect.topLeft(), at(rect.size()));
}
