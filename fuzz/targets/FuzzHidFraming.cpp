// HID input reports and stream replies as the link frames them: a reply
// never takes more bytes than the report holds or the buffer has room for,
// and is taken for a frame only by the protocol's rules: a write by EE BB or
// EE 55 of any length, a read by a data reply or EE 55, nothing by an empty
// reply, and no header byte but a channel block's byte 5 looked at.
#include "communication/HidReportLayout.h"
#include "communication/ReplyMatcher.h"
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
    const bool acknowledgement = replyLength >= 2 && reply[0] == 0xEE && (reply[1] == 0xBB || reply[1] == 0x55);
    const bool refusal = acknowledgement && reply[1] == 0x55;
    const ReplyExpectation byFrame = ReplyExpectation::forFrame(
        reinterpret_cast<const quint8*>(frame.constData()), frame.size());
    if (byFrame.fits(reply, replyLength)) {
        FUZZ_CHECK(replyLength > 0);
        if (byFrame.kind == ReplyExpectation::Acknowledgement)
            FUZZ_CHECK(acknowledgement);
        else
            FUZZ_CHECK(refusal || !acknowledgement);
    } else {
        // Any acknowledgement answers a write, a refusal anything.
        FUZZ_CHECK(!refusal);
        if (byFrame.kind == ReplyExpectation::Acknowledgement)
            FUZZ_CHECK(!acknowledgement);
    }
    // A channel block's code is the only header byte a read looks at.
    const int code = frame.size() > 7 ? quint8(frame[7]) : 0;
    const ReplyExpectation channel = ReplyExpectation::data(7, code);
    if (channel.fits(reply, replyLength) && !refusal)
        FUZZ_CHECK(replyLength >= 7 && reply[5] == code && !acknowledgement);
    if (replyLength >= 7 && !acknowledgement) {
        QByteArray other(reinterpret_cast<const char*>(reply), replyLength);
        for (int i : {2, 3, 4, 6})
            other[i] = char(~other[i]);
        FUZZ_CHECK(channel.fits(reinterpret_cast<const quint8*>(other.constData()), other.size())
                   == channel.fits(reply, replyLength));
    }
    // The head takes the first report after the earlier writes' replies.
    ReplyMatcher matcher;
    matcher.wrote(1, byFrame, 0);
    matcher.wrote(2, byFrame, 0);
    const QByteArray got(reinterpret_cast<const char*>(reply), replyLength);
    FUZZ_CHECK(matcher.judge(2, got) != ReplyMatcher::Answer);
    FUZZ_CHECK(matcher.judge(2, got)
               == (byFrame.fits(reply, replyLength) ? ReplyMatcher::Answer : ReplyMatcher::Drop));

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
