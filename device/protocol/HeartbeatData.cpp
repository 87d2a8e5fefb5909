/*
 * Turns heartbeat bytes into a HeartbeatData, or none when the copy fails or the master volume is
 * not finite.
 */
#include "device/protocol/HeartbeatData.h"
#include "device/protocol/DeviceBytes.h"

std::optional<HeartbeatData> HeartbeatData::fromBytes(const QByteArray& bytes)
{
    HeartbeatData h;
    if (!DeviceBytes::copyBlock(bytes, &h) || !DeviceBytes::finite(h.masterVolume))
        return std::nullopt;
    return h;
}
