#pragma once
#include <cstdint>

// Delay step sizes and the routing page's source-mode gate.
struct UiDefaults {
    float delayStepMs = 0.023f;
    float delayStepCm = 0.78f;
    float delayStepInch = 0.31f;
    int32_t routeModeGate = 2;

    // Sets the steps from the amplifier's delay resolution: 1 or 2 standard,
    // 3 fine; other values keep the steps in force.
    void applyDelayStepMode(int mode);
};

extern UiDefaults g_uiDefaults;
