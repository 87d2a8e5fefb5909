#include "mainwindow/EmbeddedLogoSlot.h"

#include "eq/BoundedImageReader.h"

#include <QByteArray>
#include <cstring>

namespace {
// Not const: it must stay in writable initialised data, where a tool finds
// the marker and fills the picture in.
unsigned char g_logoSlot[EmbeddedLogoSlot::kHeaderSize + EmbeddedLogoSlot::kCapacity] = {
    'Q', 'X', 'V', 'Q', 'X', 'V', 0, 0, 0, 0};
}

unsigned char* EmbeddedLogoSlot::storage()
{
    return g_logoSlot;
}

QImage EmbeddedLogoSlot::decode(const unsigned char* slot, int slotSize)
{
    if (!slot || slotSize < kHeaderSize || std::memcmp(slot, "QXVQXV", kMarkerSize) != 0)
        return QImage();
    const quint32 length = quint32(slot[6]) | quint32(slot[7]) << 8 | quint32(slot[8]) << 16
                           | quint32(slot[9]) << 24;
    const quint32 area = quint32(qMin(slotSize - kHeaderSize, kCapacity));
    if (length == 0 || length > area)
        return QImage();
    return BoundedImageReader::read(
        QByteArray(reinterpret_cast<const char*>(slot + kHeaderSize), int(length)), "Logo picture");
}
