#pragma once
// The noise gate's threshold dialog: the on/off switch, the threshold shown
// by the amplifier, Get (read it) and Set (write the shown value back). Set
// stays disabled until a reply to Get has filled the edit during this
// opening, so a placeholder value is never written to the amplifier.
#include "widgets/DialogReset.h"

#include <QList>

struct RequestData;
class Label;
class LineEditNum;
class PushButtonSwitchText;
class PushButtonSystem;

class DialogNoiseThreshold : public DialogReset {
    Q_OBJECT
public:
    static constexpr float kPlaceholderDb = -88.0f;
    static constexpr float kHighestShownDb = -55.0f;

    // noiseEnable: 3 on, 0 off. sourceMode 1 high level, 2 low level, 3
    // optical; Get and Set need a high- or low-level source reported active.
    DialogNoiseThreshold(int noiseEnable, int sourceMode, int sourceActive, int language, bool scaled,
                         QWidget* parent = nullptr);

    LineEditNum* thresholdEdit() const { return m_noiseThresholdEdit; }
    PushButtonSwitchText* noiseSwitch() const { return m_noiseSwitch; }
    PushButtonSystem* getButton() const { return m_get; }
    PushButtonSystem* setButton() const { return m_set; }
    Label* warningLabel() const { return m_warning; }
    Label* hintLabel() const { return m_hint; }
    QList<QWidget*> noiseWidgets() const { return m_noiseWidgets; }
    int noiseEnable() const { return m_noiseEnable; }

signals:
    void evt_dataChanged(RequestData* data);
    // The user switched the gate (3 on, 0 off).
    void evt_noiseEnableChanged(int value);

public slots:
    void on_getNoiseBtnValue();
    void on_action_11Get();
    void on_action_11Set(float value);
    // The threshold the amplifier reported.
    void on_action_11SetUIValue(float value);

private:
    void updateSetEnabled();

    bool m_sourceUsable = false;
    bool m_replyShown = false;
    int m_noiseEnable = 3;
    LineEditNum* m_noiseThresholdEdit = nullptr;
    PushButtonSwitchText* m_noiseSwitch = nullptr;
    PushButtonSystem* m_get = nullptr;
    PushButtonSystem* m_set = nullptr;
    Label* m_caption = nullptr;
    Label* m_hint = nullptr;
    Label* m_warning = nullptr;
    QList<QWidget*> m_noiseWidgets;
};
