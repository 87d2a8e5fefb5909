/*
 * Toggles between two stored sheets on each click and then emits evt_click. Changes made through
 * setOn and setOff from code emit nothing.
 */
#include "widgets/PushButtonChoose.h"
#include "widgets/SheetChange.h"

PushButtonChoose::PushButtonChoose(QWidget* parent) : PushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &PushButtonChoose::on_click);
}

void PushButtonChoose::setup(PushButtonChoose* button, const QString& text, int x, int y, int w,
                             int h, const QString& onStyle, const QString& offStyle, int tag)
{
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
    button->m_onStyle = onStyle;
    button->m_offStyle = offStyle;
    // Applies the off look without touching m_on, which is false on a new button.
    button->setStyleSheet(offStyle);
    button->m_tag = tag;
}

void PushButtonChoose::setStyles(PushButtonChoose* button, const QString& onStyle,
                                 const QString& offStyle)
{
    button->m_onStyle = onStyle;
    button->m_offStyle = offStyle;
    // Applies the new sheet for the current state, so the toggle does not flip.
    button->setStyleSheet(button->m_on ? onStyle : offStyle);
}

void PushButtonChoose::setOn()
{
    m_on = true;
    setStyleSheetIfChanged(this, m_onStyle);
}

void PushButtonChoose::setOff()
{
    setStyleSheetIfChanged(this, m_offStyle);
    m_on = false;
}

void PushButtonChoose::on_click()
{
    if (m_on)
        setOff();
    else
        setOn();
    // Emitted after the toggle, so a listener reading isOn gets the new state.
    emit evt_click();
}
