#pragma once
// Fixed band panel of 15 bands (not used by the channel pages).
#include "pages/eq/WidgetCurveConfigVariant.h"

class WidgetCurveConfig_3 : public WidgetCurveConfigVariant {
    Q_OBJECT
public:
    static constexpr int kBandCount = 15;

    WidgetCurveConfig_3(int firstBandId, int channel, QWidget* parent = nullptr);

    void retranslate();

protected:
    const char* translationContext() const override { return "WidgetCurveConfig_3"; }
};
