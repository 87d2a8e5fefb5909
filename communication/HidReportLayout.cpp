/*
 * Packs frames into fixed-size output reports and reads the reply length back out of input
 * reports, clamping both to what a report can hold.
 */
#include "communication/HidReportLayout.h"

#include <cstring>

int HidReportLayout::buildOutputReport(quint8* report, const quint8* frame, int frameLength)
{
    std::memset(report, 0, REPORT_SIZE);
    const int n = qBound(0, frameLength, FRAME_ROOM);
    if (frame && n > 0)
        std::memcpy(report + 1, frame, size_t(n));
    return REPORT_SIZE;
}

int HidReportLayout::replyLengthOf(const quint8* report, int received)
{
    if (received < REPLY_OFFSET)
        return 0;
    return report[1] | (report[2] << 8);
}

int HidReportLayout::boundedReplyLength(const quint8* report, int received, int replyArea)
{
    // Bytes 2C 01 give 300: with a reply area of 1025 the result is 254, with one of 256 it is -1.
    const int n = replyLengthOf(report, received);
    if (n > replyArea)
        return -1;
    return qMin(n, REPLY_ROOM);
}
