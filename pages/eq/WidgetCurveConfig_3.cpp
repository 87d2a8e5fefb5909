/*
 * Supplies the fifteen-band variant of the fixed panel: a table of frequencies and x positions 66
 * or 67 apart goes to the base constructor, then the caption sheet and the translated texts are
 * applied.
 */
#include "pages/eq/WidgetCurveConfig_3.h"

#include "config/StyleSheetMap.h"

namespace {
const WidgetCurveConfigVariant::BandLayout kBands[WidgetCurveConfig_3::kBandCount] = {
    {20, 38}, {63, 105}, {100, 171}, {125, 238}, {200, 304}, {400, 370}, {800, 437}, {1000, 504}, {2000, 570}, {4000, 637}, {6300, 703}, {8000, 770}, {10000, 836}, {12500, 903}, {16000, 969}};
}  // namespace

WidgetCurveConfig_3::WidgetCurveConfig_3(int firstBandId, int channel, QWidget* parent)
    : WidgetCurveConfigVariant(firstBandId, channel, kBands, kBandCount, parent)
{
    m_resetLabelStyle = StyleSheetMap["LabelReset"];
    applyCaptionStyle(StyleSheetMap["LabelText"]);
    retranslate();
}

void WidgetCurveConfig_3::retranslate()
{
    retranslateWith(translationContext());
}
