// HID input reports and stream replies as the link frames them: a reply
// never takes more bytes than the report holds or the buffer has room for,
// and is taken for a frame only when it fits it.
#include "communication/HidReportLayout.h"
#include "communication/LateReplyFilter.h"
#include "communication/records/SystemRequest.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include <cstring>

const char* fuzzHidFraming(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const QByteArray frame = in.piece();
    const QByteArray report = in.take(HidReportLayout::REPORT_SIZE);
    const QByteArray stream = in.rest();

    // The input report: only `received` bytes are valid.
    quint8 buffer[HidReportLayout::REPORT_SIZE];
    std::memset(buffer, 0xA5, sizeof buffer);
    std::memcpy(buffer, report.constData(), size_t(report.size()));
    const int received = report.size();
    const int length = HidReportLayout::boundedReplyLength(buffer, received, RECORD_BUFFER_SIZE);
    FUZZ_CHECK(length >= -1);
    FUZZ_CHECK(length <= HidReportLayout::REPLY_ROOM);
    FUZZ_CHECK(length <= RECORD_BUFFER_SIZE);
    const quint8* reply = buffer + HidReportLayout::REPLY_OFFSET;
    const int replyLength = qMax(length, 0);
    // A reply taken for the frame repeats its address and is of its kind.
    SystemRequest asked;
    std::memcpy(asked.frameBuffer(), frame.constData(), size_t(frame.size()));
    asked.setFrameLength(frame.size());
    if (frame.size() >= 7 && LateReplyFilter::answers(asked, reply, replyLength)) {
        FUZZ_CHECK(replyLength >= 7 && reply[6] == quint8(frame[6]));
        FUZZ_CHECK(!LateReplyFilter::isLateWriteReply(asked.frameData(), asked.frameLength(), reply, replyLength));
        const bool acknowledgement = reply[0] == 0xEE && (reply[1] == 0xBB || reply[1] == 0x55);
        if (quint8(frame[4]) == 0xB7)
            FUZZ_CHECK(acknowledgement);
    }

    // The output report built from a frame holds the frame, zero-filled.
    quint8 out[HidReportLayout::REPORT_SIZE];
    const int frameLength = qMin(frame.size(), HidReportLayout::FRAME_ROOM);
    FUZZ_CHECK(HidReportLayout::buildOutputReport(
                   out, reinterpret_cast<const quint8*>(frame.constData()), frameLength)
               == HidReportLayout::REPORT_SIZE);
    FUZZ_CHECK(out[0] == 0);
    FUZZ_CHECK(std::memcmp(out + 1, frame.constData(), size_t(frameLength)) == 0);

    // A stream read answers the head of the queue: stored whole or not at all.
    SystemRequest request;
    request.setReply(reinterpret_cast<const quint8*>(stream.constData()), stream.size());
    if (stream.size() <= RECORD_BUFFER_SIZE) {
        FUZZ_CHECK(request.replyLength() == stream.size());
        FUZZ_CHECK(std::memcmp(request.replyData(), stream.constData(), size_t(stream.size())) == 0);
        return "stored";
    }
    FUZZ_CHECK(request.replyLength() <= RECORD_BUFFER_SIZE);
    return "dropped";
}
