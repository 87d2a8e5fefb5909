/*
 * Makes six buttons act as one exclusive choice, with m_group as the index of the lit one. A click
 * arrives in on_Link_btn_Click, which lights the sender, puts the others out and emits the group.
 * setGroup makes the same change from code with the buttons disconnected, so no group signal goes
 * out. layoutButtons and updateItemStyles change geometry and looks and leave m_group alone.
 */
#include "pages/delayroute/Link_Delay.h"

#include "config/StyleSheetMap.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/TruncateToInt.h"

namespace {
const char* const kOnStyle =
    "QPushButton{font-size:12px;font-weight:400;color:rgba(255,255,255,1);border-image:url(:/res/img/K64_PC/Link_Delay_but_click.png);}";
const char* const kOffStyle =
    "QPushButton{font-size:12px;font-weight:400;color:rgba(255,255,255,1);border-image:url(:/res/img/K64_PC/Link_Delay_but.png);}";
}  // namespace

Link_Delay::Link_Delay(QWidget* parent) : Widget(parent)
{
    resize(220, 28);
    // layoutButtons alone places the buttons. The base's rounded fractions
    // would disagree by a pixel, and win whenever the page was resized while
    // hidden: its resize reaches this strip only when shown, after the page
    // has laid the buttons out.
    setRelayoutEnabled(false);
    PushButtonSwitch** members[] = {&m_button0, &m_button1, &m_button2, &m_button3, &m_button4, &m_button5};
    for (int i = 0; i < 6; ++i) {
        auto* b = new PushButtonSwitch(this);
        PushButtonSwitch::setup(b, i == 0 ? QStringLiteral("x") : QString::number(i), 35 * i, 0, 30, 28,
                                kOnStyle, kOffStyle, 1, 0, SwitchInit{});
        connect(b, &PushButtonSwitch::evt_valueChanged, this, &Link_Delay::on_Link_btn_Click);
        *members[i] = b;
        m_buttons.append(b);
    }
    m_button0->setOn();
}

Link_Delay::~Link_Delay()
{
    // Drops the pointers; the buttons are children of this widget and Qt deletes them.
    m_buttons.clear();
}

void Link_Delay::on_Link_btn_Click()
{
    // sender() tells which button it was, so this has to run through a button's signal.
    QObject* from = sender();
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i] == from) {
            m_buttons[i]->setOn();
            m_group = i;
        } else {
            m_buttons[i]->setOff();
        }
    }
    emit evt_Channel_Delay_Link(m_group);
}

void Link_Delay::setGroup(int group)
{
    if (group < 0 || group >= m_buttons.size())
        return;
    // The connections come off before the values change and return once m_group is set; otherwise
    // a change made here could be taken for a click.
    for (PushButtonSwitch* b : m_buttons) {
        disconnect(b, &PushButtonSwitch::evt_valueChanged, this, &Link_Delay::on_Link_btn_Click);
        b->setOff();
    }
    m_buttons[group]->setValue(1);
    m_group = group;
    for (PushButtonSwitch* b : m_buttons)
        connect(b, &PushButtonSwitch::evt_valueChanged, this, &Link_Delay::on_Link_btn_Click);
}

void Link_Delay::layoutButtons(float scaleX, float scaleY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    // At scale 1.5 button 2 goes to x 35 * 2 * 1.5 = 105 with size 45 by 42, in a strip 330 wide.
    for (int i = 0; i < m_buttons.size(); ++i) {
        resize(truncToInt(220.0 * scaleX), truncToInt(28.0 * scaleY));
        m_buttons[i]->resize(truncToInt(30.0 * scaleX), truncToInt(28.0 * scaleY));
        m_buttons[i]->move(truncToInt(35.0 * i * scaleX), 0);
    }
}

void Link_Delay::updateItemStyles()
{
    for (PushButtonSwitch* b : m_buttons) {
        // Read before the sheets change and set again after, so the lit button stays lit.
        const int v = b->value();
        PushButtonSwitch::setStyles(b, StyleSheetMap["WidgetDelayItem_ON"], StyleSheetMap["WidgetDelayItem_OFF"]);
        b->setValue(quint8(v));
    }
}
