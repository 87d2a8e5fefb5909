#pragma once
// Builders of synthetic firmware files for the tests.

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace FirmwareFiles {

inline QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

inline QByteArray package(quint8 type, const QByteArray &body)
{
    return QByteArray(1, char(type)) + u32(quint32(body.size())) + body;
}

// Code package body: 4 spare bytes, then an image whose byte i is pattern(i);
// the boot-code word at image offset 0xE0 is valid unless told otherwise.
inline QByteArray codeBody(int imageLength, quint8 flag = 0x5A, bool bootCode = true)
{
    QByteArray image(imageLength, '\0');
    for (int i = 0; i < imageLength; ++i)
        image[i] = char((i * 7 + i / 256) & 0xFF);
    if (imageLength > 0xE3)
        image.replace(0xE0, 4, u32(bootCode ? 0x1234u : 0xFFFFFFFFu));
    if (imageLength > 0xFF)
        image[0xFF] = char(flag);
    return QByteArray("\0\0\0\0", 4) + image;
}

inline QByteArray constBody(quint32 word, int length)
{
    QByteArray data(length, '\0');
    for (int i = 0; i < length; ++i)
        data[i] = char((i * 13 + 1) & 0xFF);
    return u32(word) + data;
}

// Magic, count, packages, then a CRC word and two spare bytes.
inline QByteArray fw(const QList<QByteArray> &packages)
{
    QByteArray out("\x4D\x56\x4F\x12", 4);
    out.append(char(packages.size()));
    for (const QByteArray &p : packages)
        out.append(p);
    out.append("\xAB\xCD\0\0", 4);
    return out;
}

// Device-driven transfer image: "ACTTEST0" then a byte pattern.
inline QByteArray actImage(int length)
{
    QByteArray b(length, '\0');
    for (int i = 0; i < length; ++i)
        b[i] = char((i * 31 + 3) & 0xFF);
    b.replace(0, qMin(8, length), QByteArray("ACTTEST0").left(qMin(8, length)));
    return b;
}

} // namespace FirmwareFiles
