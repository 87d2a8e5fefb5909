#include "eq/EmbeddedCurveBackgroundSlot.h"

#include <QDebug>

#include <algorithm>
#include <cstdint>

#if defined(__has_attribute)
#if __has_attribute(retain)
#define DSP_KEEP_IN_BINARY __attribute__((used, retain))
#endif
#endif
#ifndef DSP_KEEP_IN_BINARY
#define DSP_KEEP_IN_BINARY __attribute__((used))
#endif

// Volatile and kept: the compiler may not fold the shipped zero length into
// the code, and neither it nor the linker may drop the slot, because the
// bytes are replaced in the finished executable.
extern "C" {
DSP_KEEP_IN_BINARY volatile unsigned char g_embeddedCurveBackgroundSlot[kCurveBackgroundSlotSize] = {
    'T', 'P', 'H', 'H', 'H', 'H', 0, 0, 0, 0};
}

QByteArray curveBackgroundPicture(const volatile unsigned char* slot, size_t slotSize)
{
    if (!slot || slotSize < size_t(kCurveBackgroundMarkerSize + 4))
        return QByteArray();
    const volatile unsigned char* len = slot + kCurveBackgroundMarkerSize;
    const int32_t length = int32_t(uint32_t(len[0]) | (uint32_t(len[1]) << 8) | (uint32_t(len[2]) << 16)
                                   | (uint32_t(len[3]) << 24));
    const size_t available = slotSize - kCurveBackgroundMarkerSize - 4;
    const size_t area = std::min(available, size_t(kCurveBackgroundAreaSize));
    if (length < 0 || size_t(length) > area) {
        qWarning() << "EQ background picture ignored: length" << length << "outside the slot";
        return QByteArray();
    }
    QByteArray out(length, Qt::Uninitialized);
    const volatile unsigned char* picture = len + 4;
    for (int i = 0; i < length; ++i)
        out[i] = char(picture[i]);
    return out;
}

QByteArray embeddedCurveBackgroundPicture()
{
    return curveBackgroundPicture(g_embeddedCurveBackgroundSlot, sizeof(g_embeddedCurveBackgroundSlot));
}
