#pragma once

// The first two bytes of an amplifier reply to a write. Data replies carry
// neither; their data starts at reply byte 7.
enum ReplyCode : int {
    REPLY_NONE = 0,         // not an acknowledgement or refusal: a data reply
    REPLY_ACK = 0xEEBB,     // EE BB: write accepted
    REPLY_REFUSED = 0xEE55  // EE 55: refused, or end of a transfer
};

namespace ReplyCodes {
constexpr unsigned char LEAD = 0xEE;
constexpr unsigned char ACK = 0xBB;
constexpr unsigned char REFUSED = 0x55;
constexpr int DATA_OFFSET = 7;     // first data byte of a data reply
constexpr int CHANNEL_OFFSET = 5;  // channel code of a channel-data reply

// REPLY_ACK or REPLY_REFUSED when the reply starts with one, else REPLY_NONE.
ReplyCode classify(const unsigned char* reply, int length);
}
