/*
 * Decides whether a reply belongs to the request in flight or is left over from an earlier frame.
 * The reply is first classed as acknowledgement, refusal or data, and that class is checked
 * against the frame's command byte. Only then are address and length compared, with the request's
 * own expected bytes taking precedence over the frame's.
 */
#include "communication/LateReplyFilter.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/ReplyCode.h"
#include "communication/records/SystemRequest.h"

namespace {

// Bytes of a frame or a reply up to and with the address.
constexpr int kHeader = 7;

bool readMayBeRefused(quint8 addressHi, quint8 addressLo)
{
    return addressHi == 0x00 && (addressLo == 0xF1 || addressLo == 0x0A);
}

}

bool LateReplyFilter::isLateWriteReply(const quint8* frame, int frameLength, const quint8* reply,
                                       int replyLength)
{
    if (!frame || frameLength < kHeader || frame[4] != CMD_READ)
        return false;
    switch (ReplyCodes::classify(reply, replyLength)) {
    case REPLY_ACK:
        return true;
    case REPLY_REFUSED:
        // For a read of 00 F1 an EE 55 may be its own refusal, so it is not called late here; for
        // a read of 00 10 it is.
        return !readMayBeRefused(frame[5], frame[6]);
    default:
        return false;
    }
}

bool LateReplyFilter::answers(const SystemRequest& request, const quint8* reply, int replyLength)
{
    const quint8* frame = request.frameData();
    const int frameLength = request.frameLength();
    // Nothing to match a frame against that names no address.
    if (frameLength < kHeader)
        return true;
    if (!reply || replyLength < kHeader)
        return false;
    const ReplyCode code = ReplyCodes::classify(reply, replyLength);
    if (frame[4] == CMD_WRITE) {
        if (code == REPLY_NONE)
            return false;
    } else if (code != REPLY_NONE) {
        // Returning here skips the expected length, which describes the data reply; a refusal may
        // be shorter.
        if (isLateWriteReply(frame, frameLength, reply, replyLength))
            return false;
        // A refusal of its own: only the address tells.
        return reply[5] == frame[5] && reply[6] == frame[6];
    }
    // A negative expected byte means none was set, so the frame's address byte is used.
    const int byte5 = request.expectedByte5() >= 0 ? request.expectedByte5() : frame[5];
    const int byte6 = request.expectedByte6() >= 0 ? request.expectedByte6() : frame[6];
    return reply[5] == byte5 && reply[6] == byte6 && replyLength >= request.expectedLength();
}
