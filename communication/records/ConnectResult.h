#pragma once

// SystemData::value of a RESULT_CONNECTION result.
enum ConnectResult : int {
    CONNECT_OK = 1,
    CONNECT_NO_REPLY = 3,
    CONNECT_NOT_FOUND = 4,
    CONNECT_VERSION_MISMATCH = 5,
    CONNECT_REPLACED = 6  // a newer connect request took the attempt's place
};
