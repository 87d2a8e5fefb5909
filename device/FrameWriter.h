#pragma once
// Builds the amplifier frame of a request:
// E0 A2, length word (L + 4), command, two address bytes, L payload bytes,
// additive checksum.
#include "communication/records/RecordSizes.h"
#include <QtGlobal>

struct RequestData;

class FrameWriter {
public:
    static constexpr int kHeaderSize = 7;
    static constexpr int kOverhead = 8;     // header and checksum
    static constexpr int kMaxReportFrame = 256;  // what one output report carries

    // Payload length L of the request's payload type; 0 for unknown codes.
    // Never more than the payload area holds.
    static int payloadLength(const RequestData& request);

    // Writes the frame into destination (room for capacity bytes) and returns
    // its length L + 8. A payload that would not fit is cut to what does.
    static int buildPacket(quint8* destination, const RequestData& request,
                           int capacity = RECORD_BUFFER_SIZE);
};
