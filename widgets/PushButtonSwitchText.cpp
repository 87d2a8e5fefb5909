/*
 * Runs a two-state button that swaps both style and text with its state. showOn and showOff only
 * paint a state, while setValue, setup and on_click set m_on first and then call the matching one.
 * Texts are stored as source strings and translated at each show, so a changed language appears
 * with the next show.
 */
#include "widgets/PushButtonSwitchText.h"
#include "widgets/SheetFontSplit.h"

#include <QCoreApplication>

namespace {
QString translated(const QString& source)
{
    // The stored text itself is the lookup key; Qt returns it unchanged when no translation is
    // found.
    return QCoreApplication::translate("PushButtonSwitchText", source.toUtf8().constData());
}
}

PushButtonSwitchText::PushButtonSwitchText(QWidget* parent) : PushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &PushButtonSwitchText::on_click);
}

void PushButtonSwitchText::setup(PushButtonSwitchText* button, const QString& offText,
                                 const QString& onText, int x, int y, int w, int h,
                                 const QString& onStyle, const QString& offStyle, int onValue,
                                 int offValue, SwitchInit init)
{
    button->m_onValue = onValue;
    button->m_offValue = offValue;
    button->m_requestId = init.requestId;
    button->m_requestKind = init.requestKind;
    button->m_offText = offText;
    button->m_onText = onText;
    button->setText(offText);
    button->move(x, y);
    button->resize(w, h);
    button->m_onStyle = onStyle;
    button->m_offStyle = offStyle;
    // Set here because showOn and showOff do not touch m_on.
    button->m_on = init.initiallyOn;
    if (init.initiallyOn)
        button->showOn();
    else
        button->showOff();
}

void PushButtonSwitchText::setTexts(PushButtonSwitchText* button, const QString& offText,
                                    const QString& onText)
{
    // Stored only: the button keeps its present text until the next showOn or showOff.
    button->m_offText = offText;
    button->m_onText = onText;
}

void PushButtonSwitchText::setStyles(const QString& onStyle, const QString& offStyle,
                                     PushButtonSwitchText* button)
{
    button->m_onStyle = onStyle;
    button->m_offStyle = offStyle;
    SheetFontSplit::setOwnSheet(button, button->m_on ? onStyle : offStyle);
    button->m_on = false;
}

void PushButtonSwitchText::showOn()
{
    SheetFontSplit::setOwnSheet(this, m_onStyle);
    setText(translated(m_onText));
}

void PushButtonSwitchText::showOff()
{
    SheetFontSplit::setOwnSheet(this, m_offStyle);
    setText(translated(m_offText));
}

void PushButtonSwitchText::setValue(uint8_t v)
{
    // A value matching neither state is ignored, and on wins if both are equal. Nothing is
    // emitted, so values set by code do not come back as user changes.
    if (v == m_onValue) {
        m_on = true;
        showOn();
    } else if (v == m_offValue) {
        m_on = false;
        showOff();
    }
}

void PushButtonSwitchText::on_click()
{
    m_on = !m_on;
    if (m_on)
        showOn();
    else
        showOff();
    // Comes after the flip, so slots read the new state through value() and isOn().
    emit evt_valueChanged();
}
