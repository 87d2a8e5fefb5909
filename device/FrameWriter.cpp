/*
 * Turns a request record into the byte frame sent to the amplifier. The payload type, for some
 * types together with a length kept in the record, gives the payload length, which is clamped
 * first to the payload area and then to the room in the destination. Length word, copy and
 * checksum all use that one final length, so they agree even when a payload is cut.
 */
#include "device/FrameWriter.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include <algorithm>
#include <cstring>

namespace {

int tableLength(const RequestData& r)
{
    switch (r.payloadType) {
    case PAYLOAD_U8:
    case PAYLOAD_CODE_8: return 1;
    case PAYLOAD_FLOAT:
    case PAYLOAD_U32:
    case PAYLOAD_CODE_15:
    case PAYLOAD_CODE_18:
    case PAYLOAD_PRESET: return 4;
    case PAYLOAD_DOUBLE: return 8;
    case PAYLOAD_U16:
    case PAYLOAD_CODE_17:
    case PAYLOAD_CODE_24: return 2;
    case PAYLOAD_RAW: return r.rawLength;
    case PAYLOAD_CODE_10:
    case PAYLOAD_TONE_BAND:
    case PAYLOAD_ARCHIVE_READ: return 6;
    case PAYLOAD_EQ_BAND: return 14;
    case PAYLOAD_CROSSOVER: return 7;
    case PAYLOAD_CODE_14:
    case PAYLOAD_BAND_MASK: return 5;
    case PAYLOAD_CODE_16: return 3;
    case PAYLOAD_MODE_CHUNK: return r.blockLength + 1;
    case PAYLOAD_CODE_23: return 27;
    case PAYLOAD_ROUTE_ROW: return 28;
    case PAYLOAD_ARCHIVE_WRITE: return r.payload[2] + 6;
    case PAYLOAD_FIRMWARE_BLOCK: return r.firmwareLength;
    case PAYLOAD_CODE_34: return 21;
    case PAYLOAD_ALL_GAINS: return 40;
    default: return 0;  // no payload, or a code outside the table
    }
}

}  // namespace

int FrameWriter::payloadLength(const RequestData& request)
{
    return std::clamp(tableLength(request), 0, int(sizeof request.payload));
}

int FrameWriter::buildPacket(quint8* destination, const RequestData& request, int capacity)
{
    if (!destination || capacity < kOverhead)
        return 0;
    const int len = std::min(payloadLength(request), capacity - kOverhead);
    destination[0] = 0xE0;
    destination[1] = 0xA2;
    // Low byte first. A full mode chunk of 128 data bytes has L = 129, so the word is 133, written
    // as 85 00, and the frame is 137 bytes long.
    destination[2] = quint8((len + 4) & 0xFF);
    destination[3] = quint8(((len + 4) >> 8) & 0xFF);
    destination[4] = request.command;
    destination[5] = request.addressHi;
    destination[6] = request.addressLo;
    if (len > 0)
        std::memcpy(destination + kHeaderSize, request.payload, size_t(len));
    // The sum covers E0, command, address and payload; A2 and the length word stay out of it.
    unsigned sum = 0xE0u + request.command + request.addressHi + request.addressLo;
    for (int i = 0; i < len; ++i)
        sum += request.payload[i];
    destination[kHeaderSize + len] = quint8(sum & 0xFF);
    return len + kOverhead;
}
