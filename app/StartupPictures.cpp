#include "app/StartupPictures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

#include <utility>

namespace {
// Qt writes the numbers of its pixmap keys as hexadecimal digits, byte by
// byte in memory order and the low digit of each byte first.
template <typename T>
QString keyDigits(T value)
{
    static const char digits[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    QString out;
    out.reserve(int(2 * sizeof(T)));
    for (size_t i = 0; i < sizeof(T); ++i) {
        out += QLatin1Char(digits[bytes[i] & 0xf]);
        out += QLatin1Char(digits[bytes[i] >> 4]);
    }
    return out;
}
}  // namespace

QStringList StartupPictures::paths()
{
    // Every picture the sheets of the widgets polished before the first
    // paint name, their other states included (Qt reads them all as it
    // polishes); the window test holds this list to what the start decodes.
    static const char* const names[] = {
        "EQ_slider_pass", "btn_PEQ",         "btn_PEQ_move",  "btn_background1", "btn_background3",
        "btn_but",        "btn_click999",    "btn_cm_click2", "chan_EQ_scale",   "dropDown",
        "edit_pen",       "edit_pen_click",  "lamp_accent",   "lamp_accent_disabled", "lamp_disabled", "lamp_off",
        "lamp_on",        "lineEdit_pass2",  "logo",          "mute_off",        "q_arrow_left",
        "q_arrow_left_disabled", "q_arrow_right", "q_arrow_right_disabled", "scale",
        "scale_lineEdit", "solo_off",        "title_close",   "title_max",       "title_min",
        "under",          "under_click",     "upper",         "upper_click",
    };
    QStringList out;
    for (const char* name : names)
        out << QStringLiteral(":/res/img/K64_PC/%1.png").arg(QLatin1String(name));
    return out;
}

QString StartupPictures::cacheKey(const QString& path)
{
    const QFileInfo info(path);
    // The pixel type of a pixmap made from a file: a pixmap, not a bitmap.
    const uint pixmapType = 0;
    return QLatin1String("qt_pixmap") + info.absoluteFilePath()
           + keyDigits<uint>(uint(info.lastModified().toSecsSinceEpoch()))
           + keyDigits<quint64>(quint64(info.size())) + keyDigits<uint>(pixmapType);
}

void StartupPictures::prepare()
{
    QImageReader::supportedImageFormats();
}

StartupPictures StartupPictures::decode(const QStringList& paths)
{
    StartupPictures out;
    for (const QString& path : paths) {
        QImage image = QImageReader(path).read();
        if (image.isNull())
            continue;
        // The form the pixmap takes on a screen of 24 or 32 bits, so that
        // making it later copies nothing.
        if (image.hasAlphaChannel())
            image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        out.m_pictures.append({cacheKey(path), std::move(image)});
    }
    return out;
}

void StartupPictures::install()
{
    for (Picture& p : m_pictures) {
        QPixmap pixmap;
        if (!QPixmapCache::find(p.key, &pixmap))
            QPixmapCache::insert(p.key, QPixmap::fromImage(std::move(p.image)));
    }
    m_pictures.clear();
}
