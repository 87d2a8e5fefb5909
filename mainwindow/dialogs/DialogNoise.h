#pragma once
// The noise gate's on/off dialog. It reports the user's switch; its owner
// sends it.
#include "widgets/Dialog.h"

class Label;
class PushButtonSwitchText;

class DialogNoise : public Dialog {
    Q_OBJECT
public:
    // value: the current gate state, 3 on, 0 off.
    explicit DialogNoise(int value, QWidget* parent = nullptr);

    Label* captionLabel() const { return m_caption; }
    Label* hintLabel() const { return m_hint; }
    Label* failureLabel() const { return m_failure; }
    PushButtonSwitchText* noiseSwitch() const { return m_switch; }

signals:
    void evt_noiseEnable(int value);
    void evt_noiseAuto();

public slots:
    void on_noiseEnableClick();
    void on_noiseAutoClick();

private:
    Label* m_caption = nullptr;
    Label* m_hint = nullptr;
    Label* m_failure = nullptr;
    PushButtonSwitchText* m_switch = nullptr;
};
