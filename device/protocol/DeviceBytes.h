#pragma once
// Little helpers for the amplifier's packed little-endian blocks.
#include <QByteArray>
#include <QtGlobal>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "device blocks are copied as little-endian structs");

namespace DeviceBytes {

// Copies a packed block out of bytes; false when fewer than sizeof(T) bytes are there.
template <typename T>
bool copyBlock(const QByteArray& bytes, T* out)
{
    if (bytes.size() < int(sizeof(T)))
        return false;
    std::memcpy(out, bytes.constData(), sizeof(T));
    return true;
}

template <typename T>
QByteArray toBytes(const T& block)
{
    return QByteArray(reinterpret_cast<const char*>(&block), int(sizeof(T)));
}

inline float floatAt(const QByteArray& bytes, int offset)
{
    float f = 0;
    if (offset >= 0 && offset + 4 <= bytes.size())
        std::memcpy(&f, bytes.constData() + offset, 4);
    return f;
}

inline bool finite(float f) { return std::isfinite(f); }

template <typename Entries>
bool allFinite(const Entries& entries)
{
    for (const auto& e : entries)
        if (!std::isfinite(e.frequency))
            return false;
    return true;
}

// A block copied from the start of bytes, or none when short or holding a
// float that is not a number.
template <typename T>
std::optional<T> parseBlock(const QByteArray& bytes)
{
    T r;
    if (!copyBlock(bytes, &r) || !r.floatsFinite())
        return std::nullopt;
    return r;
}

// Text of a zero-padded field, cut at the first zero byte.
inline QByteArray zeroTerminated(const char* data, int maxLen)
{
    int n = 0;
    while (n < maxLen && data[n] != 0)
        ++n;
    return QByteArray(data, n);
}

}  // namespace DeviceBytes
