/*
 * Declares a toggle button that holds a style, a source text and a number for each state, with
 * m_on choosing among them. Owners call setup once, then feed values in through setValue and hear
 * of clicks through evt_valueChanged. The request id and kind are only carried for the owner to
 * read back.
 */
#pragma once
// Two-state switch with a text per state, translated each time it is shown
// (always in the context "PushButtonSwitchText").
#include "widgets/PushButton.h"
#include "widgets/SwitchInit.h"

#include <cstdint>

class PushButtonSwitchText : public PushButton {
    Q_OBJECT
public:
    explicit PushButtonSwitchText(QWidget* parent = nullptr);

    static void setup(PushButtonSwitchText* button, const QString& offText, const QString& onText,
                      int x, int y, int w, int h, const QString& onStyle, const QString& offStyle,
                      int onValue, int offValue, SwitchInit init);
    static void setTexts(PushButtonSwitchText* button, const QString& offText, const QString& onText);
    // Stores both styles and shows the current state's; leaves the state off.
    static void setStyles(const QString& onStyle, const QString& offStyle, PushButtonSwitchText* button);
    void setStyles(const QString& onStyle, const QString& offStyle) { setStyles(onStyle, offStyle, this); }

    // Shows the on look without changing m_on, so value() still reports the earlier state if this
    // is called alone.
    void showOn();
    void showOff();
    void setValue(uint8_t v);
    int value() const { return m_on ? m_onValue : m_offValue; }
    bool isOn() const { return m_on; }
    uint16_t requestId() const { return m_requestId; }
    int32_t requestKind() const { return m_requestKind; }
    QString onText() const { return m_onText; }
    QString offText() const { return m_offText; }

signals:
    // Emitted by on_click only, not by setValue.
    void evt_valueChanged();

public slots:
    void on_click();

private:
    bool m_on = false;
    QString m_onStyle;
    QString m_offStyle;
    int32_t m_onValue = 0;
    int32_t m_offValue = 0;
    // Untranslated source texts; onText() and offText() return these, not what the button
    // displays.
    QString m_offText;
    QString m_onText;
    uint16_t m_requestId = 0;
    int32_t m_requestKind = 0;
};
