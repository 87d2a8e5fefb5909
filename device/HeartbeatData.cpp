/*
 * Decodes a heartbeat record, yielding nothing when the block copy fails or masterVolume is not
 * finite.
 */
#include "device/HeartbeatData.h"
#include "device/DeviceBytes.h"

std::optional<HeartbeatData> HeartbeatData::fromBytes(const QByteArray& bytes)
{
    HeartbeatData h;
    if (!DeviceBytes::copyBlock(bytes, &h) || !DeviceBytes::finite(h.masterVolume))
        return std::nullopt;
    return h;
}
