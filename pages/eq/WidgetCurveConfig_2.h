#pragma once
// Fixed band panel of 10 bands (not used by the channel pages).
#include "pages/eq/WidgetCurveConfigVariant.h"

class WidgetCurveConfig_2 : public WidgetCurveConfigVariant {
    Q_OBJECT
public:
    static constexpr int kBandCount = 10;

    WidgetCurveConfig_2(int firstBandId, int channel, QWidget* parent = nullptr);

    void retranslate();

protected:
    const char* translationContext() const override { return "WidgetCurveConfig_2"; }
    bool plainLogs() const override { return true; }
};
