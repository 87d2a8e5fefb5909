#pragma once

// SystemRequest::status when the transport hands a request back.
enum SystemRequestStatus : int {
    COMMUNICATION_OK = 0,                 // answered (also: not yet answered)
    COMMUNICATION_ERROR_TIMEOUT = 3,      // no reply after the fourth write
    COMMUNICATION_ERROR_LINK_CHANGED = 4  // flushed when the transport was re-targeted
};
