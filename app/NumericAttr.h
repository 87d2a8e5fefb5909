#pragma once
// Configuration of one numeric control (edit, slider or slider group).
#include <QColor>
#include <QString>
#include <cstdint>

struct NumericAttr {
    QString unit;
    float maximum = 0;
    float minimum = 0;
    float initial = 0;
    float step = 0;
    int32_t decimals = 0;
    float deviceOffset = 0;   // device value = value * deviceScale + deviceOffset
    float deviceScale = 0;
    uint8_t spare = 0;
    QString textAtMax;        // shown instead of the number at the maximum; empty: the number
    QString textAtMin;
    uint16_t requestId = 0;   // ModuleId of the request the control's page sends
    int32_t requestKind = 0;  // PayloadType of that request
    bool altLimits = false;
    float altMaximum = 0;
    float altMinimum = 0;
    bool barColorEnabled = false;
    QColor barColor;
    bool integerDisplay = false;

    // The scale used to convert; a scale of 0 would divide by zero, so it counts as 1.
    float effectiveScale() const { return deviceScale == 0.0f ? 1.0f : deviceScale; }
};
