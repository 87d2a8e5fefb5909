#pragma once
// Two-state switch; each state has its own style and value. A click toggles
// and emits evt_valueChanged; setValue/setOn/setOff are silent.
#include "widgets/PushButton.h"
#include "widgets/SwitchInit.h"

#include <cstdint>

class PushButtonSwitch : public PushButton {
    Q_OBJECT
public:
    explicit PushButtonSwitch(QWidget* parent = nullptr);

    static void setup(PushButtonSwitch* button, const QString& text, int x, int y, int w, int h,
                      const QString& onStyle, const QString& offStyle, int onValue, int offValue,
                      SwitchInit init);
    // Stores both styles and shows the current state's; leaves the state off,
    // so owners read value() first and setValue() it afterwards.
    static void setStyles(PushButtonSwitch* button, const QString& onStyle, const QString& offStyle);
    void setStyles(const QString& onStyle, const QString& offStyle) { setStyles(this, onStyle, offStyle); }

    int value() const { return m_on ? m_onValue : m_offValue; }
    void setValue(uint8_t v);
    void setOn();
    void setOff();
    bool isOn() const { return m_on; }
    uint16_t requestId() const { return m_requestId; }
    int32_t requestKind() const { return m_requestKind; }
    void applyStyleOff(const QString& style);
    QString onStyle() const { return m_onStyle; }
    QString offStyle() const { return m_offStyle; }

signals:
    void evt_valueChanged();

public slots:
    void on_click();

private:
    bool m_on = false;
    QString m_onStyle;
    QString m_offStyle;
    int32_t m_onValue = 0;
    int32_t m_offValue = 0;
    uint16_t m_requestId = 0;
    int32_t m_requestKind = 0;
};
