/*
 * Packs a chunk into its six little-endian header bytes and back: start 240, length 240, size 8796
 * and mode 1 become F0 00 F0 5C 22 01.
 */
#include "device/ArchiveChunk.h"

#include <QtEndian>

QByteArray ArchiveChunk::header() const
{
    QByteArray h(kHeaderBytes, '\0');
    qToLittleEndian<quint16>(quint16(start), h.data());
    h[2] = char(quint8(length));
    qToLittleEndian<quint16>(quint16(imageSize), h.data() + 3);
    h[5] = char(quint8(mode));
    return h;
}

ArchiveChunk ArchiveChunk::fromHeader(const char* bytes)
{
    ArchiveChunk c;
    c.start = qFromLittleEndian<quint16>(bytes);
    c.length = quint8(bytes[2]);
    c.imageSize = qFromLittleEndian<quint16>(bytes + 3);
    c.mode = quint8(bytes[5]);
    return c;
}
