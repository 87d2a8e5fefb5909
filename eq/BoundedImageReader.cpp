/*
 * Turns bytes into a picture in steps: ask the reader for the size, check it, decode, then check
 * the decoded size too. Every way out of read goes through done, which sets the optional outcome
 * and returns a null image unless decoding succeeded.
 */
#include "eq/BoundedImageReader.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>

bool BoundedImageReader::fits(const QSize& size)
{
    // Both limits are inclusive: 4800 x 2800 fits, 4801 x 10 does not.
    return size.isValid() && size.width() <= kMaxWidth && size.height() <= kMaxHeight;
}

QImage BoundedImageReader::read(const QByteArray& bytes, const char* what, Outcome* outcome)
{
    auto done = [outcome](Outcome o, const QImage& image = QImage()) {
        if (outcome)
            *outcome = o;
        return image;
    };
    if (bytes.isEmpty())
        return done(Undecodable);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // This limit is static, so it applies to every QImageReader in the process. The largest
    // picture needs 4800 * 2800 * 4 bytes, about 51 MB.
    QImageReader::setAllocationLimit(kAllocationLimitMb);
#endif
    // QBuffer works on this array through a pointer, so it must outlive the buffer and the reader.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid()) {
        qWarning().noquote() << QString("%1 refused: its size cannot be read from its header")
                                    .arg(QString::fromLatin1(what));
        return done(Refused);
    }
    if (!fits(size)) {
        qWarning().noquote() << QString("%1 refused: its header states %2 x %3, more than %4 x %5")
                                    .arg(QString::fromLatin1(what))
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(kMaxWidth)
                                    .arg(kMaxHeight);
        return done(Refused);
    }
    const QImage image = reader.read();
    if (image.isNull())
        return done(Undecodable);
    // A decoder may report one size and deliver another.
    if (!fits(image.size()))
        return done(Refused);
    return done(Decoded, image);
}
