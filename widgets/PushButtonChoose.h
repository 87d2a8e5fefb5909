/*
 * Holds an on flag, one sheet for each state and a tag given at setup. A click flips the flag
 * before evt_click, which has no arguments, so listeners read isOn and tag from the button.
 */
#pragma once
// Two-style toggle with an integer tag (preset slots, car picture positions).
#include "widgets/PushButton.h"

#include <cstdint>

class PushButtonChoose : public PushButton {
    Q_OBJECT
public:
    explicit PushButtonChoose(QWidget* parent = nullptr);

    static void setup(PushButtonChoose* button, const QString& text, int x, int y, int w, int h,
                      const QString& onStyle, const QString& offStyle, int tag);
    static void setStyles(PushButtonChoose* button, const QString& onStyle, const QString& offStyle);
    void setOn();
    void setOff();
    int32_t tag() const { return m_tag; }
    bool isOn() const { return m_on; }

signals:
    void evt_click();

public slots:
    void on_click();

private:
    bool m_on = false;
    QString m_onStyle;
    QString m_offStyle;
    // Only stored and returned; the button's own behaviour does not depend on it.
    int32_t m_tag = 0;
};
