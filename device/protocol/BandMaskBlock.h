#pragma once
// The band on/off masks of all outputs (16 masks, 64 bytes) or all inputs
// (24 masks, 96 bytes): band n at bit n - 1, bit 31 set.
#include <QByteArray>
#include <cstdint>
#include <optional>

struct BandMaskBlock {
    static constexpr int kOutputMasks = 16;
    static constexpr int kInputMasks = 24;

    QByteArray bytes;

    static std::optional<BandMaskBlock> fromBytes(const QByteArray& bytes, int maskCount);
    int count() const { return bytes.size() / 4; }
    uint32_t mask(int index) const;  // index 0.., 0 beyond the block
    bool bandOn(int index, int band) const { return (mask(index) >> (band - 1)) & 1u; }

    static uint32_t maskOf(const bool (&on)[31]);
};
