#include "pages/eq/WidgetBalanceShow.h"

#include "config/StyleSheetMap.h"
#include "widgets/Label.h"

namespace {
struct BandName {
    const char* source;
    int x;
};
const BandName kNames[7] = {{"超低音", 63}, {"低音", 234}, {"中低音", 350}, {"中音", 522},
                            {"中高音", 707}, {"高音", 842}, {"超高音", 911}};
}  // namespace

WidgetBalanceShow::WidgetBalanceShow(QWidget* parent) : Widget(parent)
{
    resize(961, 26);
    m_background = new Label(this);
    Label::setup(m_background, QString(), 0, 0, 961, 26, StyleSheetMap["WidgetTopBalancePic"]);
    for (int i = 0; i < 7; ++i)
        m_names.append(new Label(this));
    for (int i = 0; i < 7; ++i)
        Label::setup(m_names.at(i), tr(kNames[i].source), kNames[i].x, 6, 65, 16,
                     StyleSheetMap["WidgetCarLabelText"]);
}

void WidgetBalanceShow::retranslate()
{
    for (int i = 0; i < 7; ++i)
        m_names.at(i)->setText(tr(kNames[i].source));
}
