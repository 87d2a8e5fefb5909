#pragma once
// A fixed slot in the executable's initialised data where an outside tool can
// write a picture that every EQ graph shows under its curves: the marker
// "TPHHHH", a little-endian signed 32-bit length and a 100,000-byte area.
// Empty as shipped.
#include <QByteArray>

#include <cstddef>

constexpr int kCurveBackgroundMarkerSize = 6;
constexpr int kCurveBackgroundAreaSize = 100000;
constexpr int kCurveBackgroundSlotSize = kCurveBackgroundMarkerSize + 4 + kCurveBackgroundAreaSize;

// The picture bytes of a slot image laid out as above; empty when the length
// is outside 0 .. the area's size. Only `length` bytes are read.
QByteArray curveBackgroundPicture(const volatile unsigned char* slot, size_t slotSize);

// The picture bytes of this executable's own slot.
QByteArray embeddedCurveBackgroundPicture();
