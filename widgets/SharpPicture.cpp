#include "widgets/SharpPicture.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

QString SharpPicture::sourcePath(const QString& imagePath)
{
    const int slash = imagePath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || !imagePath.endsWith(QLatin1String(".png")))
        return QString();
    return imagePath.left(slash) + QLatin1String("/src") + imagePath.mid(slash, imagePath.size() - slash - 4)
           + QLatin1String(".svg");
}

std::shared_ptr<SharpPicture> SharpPicture::forImage(const QString& imagePath)
{
    static QHash<QString, std::weak_ptr<SharpPicture>> shared;
    if (std::shared_ptr<SharpPicture> kept = shared.value(imagePath).lock())
        return kept;
    const QString source = sourcePath(imagePath);
    if (source.isEmpty())
        return nullptr;
    auto picture = std::make_shared<SharpPicture>(source);
    if (!picture->isValid())
        return nullptr;
    shared.insert(imagePath, picture);
    return picture;
}

SharpPicture::SharpPicture(const QString& sourcePath) : m_renderer(std::make_unique<QSvgRenderer>(sourcePath)) {}

SharpPicture::~SharpPicture() = default;

bool SharpPicture::isValid() const
{
    return m_renderer->isValid();
}

QSize SharpPicture::designSize() const
{
    return m_renderer->defaultSize();
}

const QPixmap& SharpPicture::at(const QSize& pixels, qreal dpr)
{
    const quint64 key = (quint64(quint32(pixels.width())) << 32) | quint32(pixels.height());
    auto it = m_sized.find(key);
    if (it != m_sized.end() && it->devicePixelRatio() == dpr)
        return *it;
    // A window and a dialog of another form may be open at once: a few
    // sizes are kept, not every size a resize passes through.
    if (m_sized.size() >= 4)
        m_sized.clear();
    // As the build renders the PNG, only at this size.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        m_renderer->render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(dpr);
    return *m_sized.insert(key, pixmap);
}
