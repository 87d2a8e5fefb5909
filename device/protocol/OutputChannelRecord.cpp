/*
 * Parses an output channel's bytes and tells whether the floats in the record are finite.
 */
#include "device/protocol/OutputChannelRecord.h"
#include "device/protocol/DeviceBytes.h"

std::optional<OutputChannelRecord> OutputChannelRecord::fromBytes(const QByteArray& bytes)
{
    return DeviceBytes::parseBlock<OutputChannelRecord>(bytes);
}

// Only floats are tested; the route mask and byte fields pass with any value.
bool OutputChannelRecord::floatsFinite() const
{
    using DeviceBytes::finite;
    return finite(gain) && finite(Channel_Delay) && finite(hpf.frequency) && finite(lpf.frequency)
        && DeviceBytes::allFinite(bands);
}
