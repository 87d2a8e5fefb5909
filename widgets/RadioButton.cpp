/*
 * Sets up a radio button with either one fixed style or an on/off pair, and stores the value and
 * request data its owner reads back. The owner switches the look through showOn and showOff, and
 * sends data out through emitDataChanged.
 */
#include "widgets/RadioButton.h"
#include "widgets/SheetChange.h"

RadioButton::RadioButton(QWidget* parent) : QRadioButton(parent) {}

void RadioButton::setup(RadioButton* button, const QString& text, int x, int y, int w, int h,
                        const QString& style, int value, RadioInit init)
{
    button->m_value = value;
    button->m_requestId = init.requestId;
    button->m_requestKind = init.requestKind;
    button->setStyleSheet(style);
    button->move(x, y);
    button->setText(text);
    button->resize(w, h);
}

void RadioButton::setupStyles(RadioButton* button, const QString& text, int x, int y, int w, int h,
                              const QString& onStyle, const QString& offStyle, int value,
                              RadioInit init)
{
    button->m_value = value;
    button->m_requestId = init.requestId;
    button->m_requestKind = init.requestKind;
    button->m_onStyle = onStyle;
    button->m_offStyle = offStyle;
    // The off look comes first, whatever the checked state; an owner wanting the on look calls
    // showOn afterwards.
    button->setStyleSheet(offStyle);
    button->move(x, y);
    button->setText(text);
    button->resize(w, h);
}

void RadioButton::showOn()
{
    // Changes the look only; the checked state stays as it is.
    setStyleSheetIfChanged(this, m_onStyle);
}

void RadioButton::showOff()
{
    setStyleSheetIfChanged(this, m_offStyle);
}

void RadioButton::emitDataChanged(RequestData* data)
{
    // Lets other objects raise this button's signal; the pointer is passed on untouched.
    emit evt_dataChanged(data);
}

void RadioButton::applyStyle(const QString& style)
{
    setStyleSheet(style);
}
