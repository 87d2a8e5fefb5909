#pragma once

#include <QtGlobal>

// The amplifier's HID reports: a 257-byte output report (report id 0, then
// the frame, zero-filled, at most 256 bytes of it) and a 257-byte input
// report (report id 0, the reply length as 16-bit little-endian, the reply).
class HidReportLayout {
public:
    static constexpr int REPORT_SIZE = 257;
    static constexpr int FRAME_ROOM = 256;
    static constexpr int REPLY_OFFSET = 3;
    static constexpr int REPLY_ROOM = REPORT_SIZE - REPLY_OFFSET;  // 254

    // Fills report (REPORT_SIZE bytes) from a frame; returns REPORT_SIZE.
    static int buildOutputReport(quint8* report, const quint8* frame, int frameLength);

    // Length word of an input report (the first `received` bytes are valid).
    static int replyLengthOf(const quint8* report, int received);
    // How many reply bytes a request takes from this report: the length word,
    // bounded by what the report can hold; -1 for a length beyond any reply
    // area (the request then keeps an empty reply).
    static int boundedReplyLength(const quint8* report, int received, int replyArea);
};
