/*
 * Swaps a button between three stored style sheets and forwards clicks as evt_click without
 * changing the look. Each look goes through SheetFontSplit. The lock stops the three look setters,
 * while setup and setStyles apply a sheet regardless of it.
 */
#include "widgets/PushButtonChannel.h"
#include "widgets/SheetFontSplit.h"

PushButtonChannel::PushButtonChannel(QWidget* parent) : PushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &PushButtonChannel::on_click);
}

void PushButtonChannel::setup(PushButtonChannel* button, const QString& text, int x, int y, int w,
                              int h, const QString& checkedStyle, const QString& normalStyle,
                              const QString& linkedStyle, int data)
{
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
    button->m_checkedStyle = checkedStyle;
    button->m_normalStyle = normalStyle;
    button->m_linkedStyle = linkedStyle;
    // Split, as every look of the button: the looks of a new width then
    // change its font only.
    SheetFontSplit::setOwnSheet(button, normalStyle);
    button->m_data = data;
}

void PushButtonChannel::storeStyles(PushButtonChannel* button, const QString& checkedStyle,
                                    const QString& normalStyle, const QString& linkedStyle)
{
    button->m_checkedStyle = checkedStyle;
    button->m_normalStyle = normalStyle;
    button->m_linkedStyle = linkedStyle;
}

// Picks between checked and normal only. A linked button also has m_checked set, so it gets the
// checked look here and needs setLinkedStyle again.
void PushButtonChannel::setStyles(PushButtonChannel* button, const QString& checkedStyle,
                                  const QString& normalStyle, const QString& linkedStyle)
{
    storeStyles(button, checkedStyle, normalStyle, linkedStyle);
    SheetFontSplit::setOwnSheet(button, button->m_checked ? checkedStyle : normalStyle);
    button->update();
}

void PushButtonChannel::setCheckedStyle()
{
    // A call made while locked is dropped, not remembered; after unlock the look has to be set
    // again.
    if (m_locked)
        return;
    m_checked = true;
    SheetFontSplit::setOwnSheet(this, m_checkedStyle);
}

void PushButtonChannel::setUncheckedStyle()
{
    if (m_locked)
        return;
    SheetFontSplit::setOwnSheet(this, m_normalStyle);
    m_checked = false;
}

void PushButtonChannel::setLinkedStyle()
{
    if (m_locked)
        return;
    // Linked counts as checked, so isCheckedLook does not tell the two apart.
    m_checked = true;
    SheetFontSplit::setOwnSheet(this, m_linkedStyle);
}

void PushButtonChannel::on_click()
{
    emit evt_click();
}
