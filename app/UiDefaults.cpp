#include "app/UiDefaults.h"

UiDefaults g_uiDefaults;

void UiDefaults::applyDelayStepMode(int mode)
{
    if (mode == 1 || mode == 2) {
        // One delay in three units: at 34 cm per ms, 0.023 ms is 0.78 cm or 0.31 inch.
        delayStepMs = 0.023f;
        delayStepCm = 0.78f;
        delayStepInch = 0.31f;
    } else if (mode == 3) {
        delayStepMs = 0.01f;
        delayStepCm = 0.34f;
        delayStepInch = 0.13f;
    }
}
