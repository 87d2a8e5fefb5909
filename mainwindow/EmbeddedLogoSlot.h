#pragma once
// A picture area in the program's initialised data, so a customer logo can be
// put into the built program without rebuilding it: the marker "QXVQXV", a
// 32-bit little-endian length, then the picture bytes. Ships empty.
#include <QImage>

class EmbeddedLogoSlot {
public:
    static constexpr int kMarkerSize = 6;
    static constexpr int kHeaderSize = kMarkerSize + 4;
    static constexpr int kCapacity = 50 * 1024;

    // The slot itself (header and picture area, kHeaderSize + kCapacity bytes).
    static unsigned char* storage();
    // The picture of a slot image: null when the marker is wrong, the length
    // is 0 or runs past the picture area, or the bytes do not decode.
    static QImage decode(const unsigned char* slot, int slotSize);
    static QImage image() { return decode(storage(), kHeaderSize + kCapacity); }
};
