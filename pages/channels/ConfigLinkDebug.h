#pragma once
// The whole-car link reference: 0 off, 1..4 = CH1..CH4 leads channels 1..4.
enum CONFIG_LINK_DEBUG : int {
    LINK_WHOLE_OFF = 0,
    LINK_WHOLE_CH1 = 1,
    LINK_WHOLE_CH2 = 2,
    LINK_WHOLE_CH3 = 3,
    LINK_WHOLE_CH4 = 4,
};
