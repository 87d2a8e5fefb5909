/*
 * Sorts replies by their first two bytes; null or shorter ones count as REPLY_NONE, like data.
 */
#include "communication/records/ReplyCode.h"

namespace ReplyCodes {

ReplyCode classify(const unsigned char* reply, int length)
{
    if (!reply || length < 2 || reply[0] != LEAD)
        return REPLY_NONE;
    if (reply[1] == ACK)
        return REPLY_ACK;
    if (reply[1] == REFUSED)
        return REPLY_REFUSED;
    return REPLY_NONE;
}

}
