#pragma once

#include <QtGlobal>

class SystemRequest;

// Replies carry no request number, but each one repeats the module address of
// the frame it answers (reply bytes 5 and 6; a channel-data reply has the
// channel code asked for in byte 5) and has the length its layout needs. A
// write is answered by an acknowledgement (EE BB) or a refusal (EE 55), a read
// by a data reply; the reads that the amplifier itself may refuse (archive
// export chunks at 00 F1, firmware polls at 00 0A) also by their refusal.
// Whatever does not fit the request in flight is a late answer to an earlier
// frame and must not be taken for this one's.
class LateReplyFilter {
public:
    // True when the reply answers this request: its kind, its address and at
    // least the length the request expects (SystemRequest::expectReply).
    static bool answers(const SystemRequest& request, const quint8* reply, int replyLength);

    // The part of the rule that needs no address: an acknowledgement, or a
    // refusal of a read that is never refused, arriving for a read.
    static bool isLateWriteReply(const quint8* frame, int frameLength, const quint8* reply,
                                 int replyLength);
};
