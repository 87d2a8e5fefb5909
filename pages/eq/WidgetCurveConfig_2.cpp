/*
 * Supplies the ten-band variant of the fixed panel: a table of frequencies and x positions 103
 * apart goes to the base constructor, then the caption sheet and texts are applied.
 */
#include "pages/eq/WidgetCurveConfig_2.h"

#include "config/StyleSheetMap.h"
#include "config/GlobalXMLConfiguration.h"

namespace {
const WidgetCurveConfigVariant::BandLayout kBands[WidgetCurveConfig_2::kBandCount] = {
    {20, 38}, {25, 141}, {31.5f, 244}, {40, 347}, {50, 450}, {63, 553}, {80, 656}, {100, 759}, {125, 862}, {160, 965}};
}  // namespace

WidgetCurveConfig_2::WidgetCurveConfig_2(int firstBandId, int channel, QWidget* parent)
    : WidgetCurveConfigVariant(firstBandId, channel, kBands, kBandCount, parent)
{
    m_resetLabelStyle = StyleSheetMap["WidgetDlgResetLabel"];
    const UIWidgetAttr attr = g_xmlConfiguration.GetUIWidgetAttributes("WidgetCurveConfig2LabelNQGF");
    QString style = StyleSheetMap["Label"];
    // An empty sheet is passed on as it is; the configured label attributes are merged only into a
    // sheet that has text.
    if (!style.isEmpty())
        style = GlobalXMLConfiguration::labelStyle(style, attr);
    applyCaptionStyle(style);
    retranslate();
}

void WidgetCurveConfig_2::retranslate()
{
    retranslateWith(translationContext());
}
