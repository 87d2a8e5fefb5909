#pragma once
// The amplifier stores its texts (channel names, PIN) in GBK. The locale codec
// stays the system's, so file paths keep working; device texts convert here.
#include <QByteArray>
#include <QString>

namespace DeviceTextCodec {
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);  // stops at the first zero byte
// Encodes at most maxBytes bytes, never cutting a character in two.
QByteArray encodeLimited(const QString& text, int maxBytes);
}
