#pragma once
#include <cstdint>

// Last setup argument of the two switch classes: the initial state and the
// request id and kind that the owner sends the switch's value with.
struct SwitchInit {
    bool initiallyOn = false;
    uint16_t requestId = 0;
    int32_t requestKind = 0;
};
