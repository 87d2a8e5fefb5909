#pragma once

#include <QtGlobal>

// Replies carry nothing that names the frame they answer. A data reply never
// starts with an acknowledgement (EE BB) or a refusal (EE 55), so such a
// report arriving for a read is the late answer of an earlier write and must
// not be taken as the read's data. The reads that the amplifier itself may
// refuse (archive export chunks at 00 F1, firmware polls at 00 0A) keep their
// refusal.
class LateReplyFilter {
public:
    // frame: the request's frame; reply: the reply bytes of the report.
    static bool isLateWriteReply(const quint8* frame, int frameLength, const quint8* reply,
                                 int replyLength);
};
