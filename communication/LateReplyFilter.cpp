#include "communication/LateReplyFilter.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/ReplyCode.h"

namespace {

bool readMayBeRefused(quint8 addressHi, quint8 addressLo)
{
    return addressHi == 0x00 && (addressLo == 0xF1 || addressLo == 0x0A);
}

}

bool LateReplyFilter::isLateWriteReply(const quint8* frame, int frameLength, const quint8* reply,
                                       int replyLength)
{
    if (!frame || frameLength < 7 || frame[4] != CMD_READ)
        return false;
    switch (ReplyCodes::classify(reply, replyLength)) {
    case REPLY_ACK:
        return true;
    case REPLY_REFUSED:
        return !readMayBeRefused(frame[5], frame[6]);
    default:
        return false;
    }
}
