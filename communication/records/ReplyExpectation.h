#pragma once

#include <QtGlobal>

// What may answer a request, as far as the protocol lets a reply be told:
// by its kind, its length and, for channel data, byte 5. Replies repeat
// nothing else of the request (bytes 0..4 and 6 of a data reply mean
// nothing), so requests of the same kind, length and byte 5 cannot be told
// apart by their replies.
struct ReplyExpectation {
    enum Kind {
        Acknowledgement,  // EE BB or EE 55, any length
        AcknowledgementOrData,  // also a data reply (a firmware block: the next request)
        Data              // a data reply of minLength or more; EE 55 refuses it
    };
    Kind kind = Acknowledgement;
    int minLength = 2;    // of a data reply, or of an accepting EE BB
    int byte5 = -1;       // channel code a data reply must carry, -1 any

    static ReplyExpectation acknowledgement(int ackLength = 2) { return {Acknowledgement, ackLength, -1}; }
    static ReplyExpectation data(int minLength, int byte5 = -1) { return {Data, minLength, byte5}; }
    // What a frame's command byte alone asks for.
    static ReplyExpectation forFrame(const quint8* frame, int frameLength);

    bool fits(const quint8* reply, int length) const;
    // Whether one reply other than a refusal could answer both.
    bool sharesReplyWith(const ReplyExpectation& other) const;
};
