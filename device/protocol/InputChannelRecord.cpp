/*
 * Parses an input channel's bytes and tells whether the floats in the record are finite.
 */
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/DeviceBytes.h"

std::optional<InputChannelRecord> InputChannelRecord::fromBytes(const QByteArray& bytes)
{
    return DeviceBytes::parseBlock<InputChannelRecord>(bytes);
}

// The list is written out by hand: a float added to the record needs its own test here.
bool InputChannelRecord::floatsFinite() const
{
    using DeviceBytes::finite;
    return finite(gain) && finite(delay) && finite(hpf.frequency) && finite(lpf.frequency)
        && DeviceBytes::allFinite(bands);
}
