/*
 * Builds write records on the heap: the typed helpers lay a value out as little-endian bytes,
 * whatever the host's byte order, and write copies them into a new RequestData, whose ownership
 * goes to the caller.
 */
#include "pages/delayroute/PageRequest.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"

#include <cstring>

namespace PageRequest {

RequestData* write(int payloadType, int moduleId, const void* bytes, int size)
{
    auto* data = new RequestData;
    data->payloadType = payloadType;
    data->moduleId = moduleId;
    data->command = CMD_WRITE;
    // With size 0 nothing is read, so bytes may then be null.
    if (size > 0 && size <= int(sizeof data->payload))
        std::memcpy(data->payload, bytes, size_t(size));
    if (payloadType == PAYLOAD_RAW)
        data->rawLength = size;
    return data;
}

RequestData* writeU8(int moduleId, quint8 value)
{
    return write(PAYLOAD_U8, moduleId, &value, 1);
}

RequestData* writeU16(int moduleId, quint16 value)
{
    // Low byte first: 0x1234 becomes 0x34, 0x12.
    const quint8 b[2] = {quint8(value & 0xFF), quint8(value >> 8)};
    return write(PAYLOAD_U16, moduleId, b, 2);
}

RequestData* writeU32(int moduleId, quint32 value)
{
    const quint8 b[4] = {quint8(value), quint8(value >> 8), quint8(value >> 16), quint8(value >> 24)};
    return write(PAYLOAD_U32, moduleId, b, 4);
}

RequestData* writeFloat(int moduleId, float value)
{
    quint32 bits = 0;
    // Takes the bit pattern, not a converted number: 1.0f is 0x3F800000, laid out as 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    const quint8 b[4] = {quint8(bits), quint8(bits >> 8), quint8(bits >> 16), quint8(bits >> 24)};
    return write(PAYLOAD_FLOAT, moduleId, b, 4);
}

}  // namespace PageRequest
