#include "app/DeviceTextCodec.h"
#include <QTextCodec>

namespace {
QTextCodec* gbk()
{
    // Looked up once; if Qt has no such codec the pointer stays null and the callers fall back to
    // Latin-1.
    static QTextCodec* codec = QTextCodec::codecForName("GBK");
    return codec;
}
}

namespace DeviceTextCodec {
QByteArray encode(const QString& text)
{
    return gbk() ? gbk()->fromUnicode(text) : text.toLatin1();
}

QString decode(const QByteArray& bytes)
{
    const int end = bytes.indexOf('\0');
    const QByteArray used = end < 0 ? bytes : bytes.left(end);
    return gbk() ? gbk()->toUnicode(used) : QString::fromLatin1(used);
}

QByteArray encodeLimited(const QString& text, int maxBytes)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ) {
        // Both halves of a surrogate pair are encoded together, since neither is a character
        // alone.
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray piece = encode(text.mid(i, len));
        // With maxBytes 5 and three two-byte characters, the third would make 6, so 4 bytes are
        // returned.
        if (out.size() + piece.size() > maxBytes)
            break;
        out += piece;
        i += len;
    }
    return out;
}
}
