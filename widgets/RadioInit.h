#pragma once
#include <cstdint>

// Last setup argument of the radio button: the request id and kind its owner sends with.
struct RadioInit {
    uint16_t requestId = 0;
    int32_t requestKind = 0;
};
