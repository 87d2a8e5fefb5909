/*
 * Lays seven translated band names at fixed places over a background strip, and puts off styling
 * them until the strip is first shown.
 */
#include "pages/eq/WidgetBalanceShow.h"

#include "config/StyleSheetMap.h"
#include "widgets/Label.h"

namespace {
// Keeps the untranslated text, so that retranslate() can look it up again in a new language.
struct BandName {
    const char* source;
    int x;
};
const BandName kNames[7] = {{"超低音", 63}, {"低音", 234}, {"中低音", 350}, {"中音", 522},
                            {"中高音", 707}, {"高音", 842}, {"超高音", 911}};
const char* const kBackgroundName = "balanceBackground";
const char* const kBandName = "balanceName";

QString byName(const char* sheet, const char* name)
{
    return scopedStyleSheet(StyleSheetMap.value(QLatin1String(sheet)), QLatin1Char('#') + QLatin1String(name));
}
}  // namespace

WidgetBalanceShow::WidgetBalanceShow(QWidget* parent) : Widget(parent)
{
    resize(961, 26);
    // One sheet for the strip, given when it first shows.
    m_heldSheet = byName("WidgetTopBalancePic", kBackgroundName) + byName("WidgetCarLabelText", kBandName);
    m_background = new Label(this);
    m_background->setObjectName(QLatin1String(kBackgroundName));
    Label::setup(m_background, QString(), 0, 0, 961, 26, QString());
    for (int i = 0; i < 7; ++i) {
        m_names.append(new Label(this));
        m_names.at(i)->setObjectName(QLatin1String(kBandName));
    }
    // The labels get an empty sheet of their own; their looks come from the strip's sheet through
    // their object names.
    for (int i = 0; i < 7; ++i)
        Label::setup(m_names.at(i), tr(kNames[i].source), kNames[i].x, 6, 65, 16, QString());
}

void WidgetBalanceShow::showEvent(QShowEvent* event)
{
    // True on the first show only: the sheet is cleared once it is set, so later shows do not
    // restyle the strip.
    if (!m_heldSheet.isEmpty()) {
        setStyleSheet(m_heldSheet);
        m_heldSheet.clear();
    }
    Widget::showEvent(event);
}

void WidgetBalanceShow::retranslate()
{
    for (int i = 0; i < 7; ++i)
        m_names.at(i)->setText(tr(kNames[i].source));
}
