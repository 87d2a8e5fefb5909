/*
 * Builds heap-allocated request records for the pages to hand to their send signals. Each builder
 * fills a fresh RequestData and returns it, so the caller owns the result and must pass it on or
 * delete it.
 */
#include "pages/channels/ChannelRequests.h"

#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"

#include <cstring>

namespace ChannelRequests {

RequestData* byteWrite(int moduleId, quint8 value, int payloadType)
{
    auto* r = new RequestData();
    r->payloadType = payloadType;
    r->moduleId = moduleId;
    r->command = CMD_WRITE;
    r->payload[0] = value;
    return r;
}

RequestData* floatWrite(int moduleId, float value)
{
    auto* r = new RequestData();
    r->payloadType = PAYLOAD_FLOAT;
    r->moduleId = moduleId;
    r->command = CMD_WRITE;
    std::memcpy(r->payload, &value, sizeof value);
    return r;
}

RequestData* rawWrite(int moduleId, const void* bytes, int length)
{
    auto* r = new RequestData();
    r->payloadType = PAYLOAD_RAW;
    r->moduleId = moduleId;
    r->command = CMD_WRITE;
    // Clamps the length to 0 up to the payload size: a longer block is cut and a negative length
    // copies nothing. rawLength records the clamped count.
    const int n = qBound(0, length, int(sizeof r->payload));
    std::memcpy(r->payload, bytes, size_t(n));
    r->rawLength = n;
    return r;
}

RequestData* byteRead(int moduleId, quint8 value)
{
    auto* r = new RequestData();
    r->payloadType = PAYLOAD_U8;
    r->moduleId = moduleId;
    r->command = CMD_READ;
    r->payload[0] = value;
    return r;
}

quint8 channelCode(int channel)
{
    // Reads the view flag at call time: channel 3 gives 3, or 0x83 in the input view.
    return quint8(InputViewFlag ? 0x80 + channel : channel);
}

}  // namespace ChannelRequests
