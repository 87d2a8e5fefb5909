#pragma once

// Unit of the time-alignment page; page-local, never sent (the car delay page
// and the amplifier number their units differently, see DelayDisplayUnit).
enum DelayUnit : int {
    DELAY_UNIT_CM = 0,
    DELAY_UNIT_MS = 1,
    DELAY_UNIT_INCH = 2,
};
