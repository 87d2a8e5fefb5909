#pragma once
// The six group buttons of a time-alignment row: "x" (no group) and 1..5.
#include "widgets/Widget.h"

#include <QList>

class PushButtonSwitch;

class Link_Delay : public Widget {
    Q_OBJECT
public:
    explicit Link_Delay(QWidget* parent = nullptr);
    ~Link_Delay() override;

    // The caller keeps group within 0..5; anything else is refused.
    void setGroup(int group);
    int group() const { return m_group; }
    // The button of group 0..5; null for any other.
    PushButtonSwitch* button(int group) const { return m_buttons.value(group); }
    QList<PushButtonSwitch*> buttons() const { return m_buttons; }
    void layoutButtons(float scaleX, float scaleY);
    void updateItemStyles();

    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    PushButtonSwitch* m_button0 = nullptr;
    PushButtonSwitch* m_button1 = nullptr;
    PushButtonSwitch* m_button2 = nullptr;
    PushButtonSwitch* m_button3 = nullptr;
    PushButtonSwitch* m_button4 = nullptr;
    PushButtonSwitch* m_button5 = nullptr;

signals:
    void evt_Channel_Delay_Link(int value);

public slots:
    void on_Link_btn_Click();

private:
    QList<PushButtonSwitch*> m_buttons;
    int m_group = 0;
};
