#include "widgets/PushButtonChannel.h"
#include "widgets/SheetChange.h"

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
    button->setStyleSheet(normalStyle);
    button->m_data = data;
}

void PushButtonChannel::setStyles(PushButtonChannel* button, const QString& checkedStyle,
                                  const QString& normalStyle, const QString& linkedStyle)
{
    button->m_checkedStyle = checkedStyle;
    button->m_normalStyle = normalStyle;
    button->m_linkedStyle = linkedStyle;
    button->setStyleSheet(button->m_checked ? checkedStyle : normalStyle);
    button->update();
}

void PushButtonChannel::setCheckedStyle()
{
    if (m_locked)
        return;
    m_checked = true;
    setStyleSheetIfChanged(this, m_checkedStyle);
}

void PushButtonChannel::setUncheckedStyle()
{
    if (m_locked)
        return;
    setStyleSheetIfChanged(this, m_normalStyle);
    m_checked = false;
}

void PushButtonChannel::setLinkedStyle()
{
    if (m_locked)
        return;
    m_checked = true;
    setStyleSheetIfChanged(this, m_linkedStyle);
}

void PushButtonChannel::on_click()
{
    emit evt_click();
}
