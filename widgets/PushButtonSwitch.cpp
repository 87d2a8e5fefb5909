/*
 * Runs a two-state button whose m_on flag selects the style shown and the value reported. setup
 * stores values and styles, then goes through setOn or setOff, which change flag and sheet
 * together. A click takes the same two methods and then emits evt_valueChanged, which the setters
 * leave out.
 */
#include "widgets/PushButtonSwitch.h"
#include "widgets/SheetFontSplit.h"

PushButtonSwitch::PushButtonSwitch(QWidget* parent) : PushButton(parent)
{
    // Connected first, so an owner's own slots see the new state.
    connect(this, &QPushButton::clicked, this, &PushButtonSwitch::on_click);
}

void PushButtonSwitch::setup(PushButtonSwitch* button, const QString& text, int x, int y, int w,
                             int h, const QString& onStyle, const QString& offStyle, int onValue,
                             int offValue, SwitchInit init)
{
    button->m_onValue = onValue;
    button->m_offValue = offValue;
    button->m_requestId = init.requestId;
    button->m_requestKind = init.requestKind;
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
    button->m_onStyle = onStyle;
    button->m_offStyle = offStyle;
    // Must follow the style assignments, because setOn and setOff read the stored styles.
    if (init.initiallyOn)
        button->setOn();
    else
        button->setOff();
}

void PushButtonSwitch::setStyles(PushButtonSwitch* button, const QString& onStyle,
                                 const QString& offStyle)
{
    button->m_onStyle = onStyle;
    button->m_offStyle = offStyle;
    // Split, as every look of the switch: the looks of a new width then
    // change its font only.
    SheetFontSplit::setOwnSheet(button, button->m_on ? onStyle : offStyle);
    button->m_on = false;
}

void PushButtonSwitch::setValue(uint8_t v)
{
    // Any other value leaves state and look as they are. With onValue 1 and offValue 0, a 2
    // changes nothing; if both values are equal, on wins.
    if (v == m_onValue)
        setOn();
    else if (v == m_offValue)
        setOff();
}

void PushButtonSwitch::setOn()
{
    SheetFontSplit::setOwnSheet(this, m_onStyle);
    m_on = true;
}

void PushButtonSwitch::setOff()
{
    SheetFontSplit::setOwnSheet(this, m_offStyle);
    m_on = false;
}

void PushButtonSwitch::applyStyleOff(const QString& style)
{
    // The given style is not stored, so the next setOff shows m_offStyle again.
    m_on = false;
    SheetFontSplit::setOwnSheet(this, style);
}

void PushButtonSwitch::on_click()
{
    if (m_on)
        setOff();
    else
        setOn();
    // Emitted last, so a slot reading value() gets the new state's value.
    emit evt_valueChanged();
}
