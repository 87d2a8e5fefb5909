/*
 * Matches replies to requests by kind, length and byte 5, and tells when two requests could take
 * the same reply.
 */
#include "communication/records/ReplyExpectation.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/ReplyCode.h"

ReplyExpectation ReplyExpectation::forFrame(const quint8* frame, int frameLength)
{
    // A null or too short frame falls through to expecting an acknowledgement.
    if (frame && frameLength > 4 && frame[4] == CMD_READ)
        return data(1);
    return acknowledgement();
}

bool ReplyExpectation::fits(const quint8* reply, int length) const
{
    // An empty reply answers nothing.
    if (!reply || length <= 0)
        return false;
    switch (ReplyCodes::classify(reply, length)) {
    case REPLY_REFUSED:
        // Fits every kind, whatever minLength or byte5 say.
        return true;
    case REPLY_ACK:
        return kind != Data && length >= minLength;
    default:
        break;
    }
    if (kind == Acknowledgement)
        return false;
    // For AcknowledgementOrData, minLength bounds only the acknowledgement, so one data byte is
    // enough.
    if (length < (kind == Data ? minLength : 1))
        return false;
    return byte5 < 0 || (length > 5 && reply[5] == quint8(byte5));
}

bool ReplyExpectation::sharesReplyWith(const ReplyExpectation& other) const
{
    if (kind != Data && other.kind != Data)
        return true;
    if (kind == Acknowledgement || other.kind == Acknowledgement)
        return false;
    // Lengths are left out: a 40-byte reply fits both data(20, 3) and data(40, 3).
    return byte5 < 0 || other.byte5 < 0 || byte5 == other.byte5;
}
