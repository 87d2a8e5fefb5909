#pragma once

// Unit of the car delay page and of the amplifier's delay display unit
// (MODULE_DELAY_UNIT); the wire byte is the value.
enum DelayDisplayUnit : int {
    UNIT_MS = 0,
    UNIT_CM = 1,
    UNIT_IN = 2,
};

inline bool isDelayDisplayUnit(int unit)
{
    return unit >= UNIT_MS && unit <= UNIT_IN;
}
