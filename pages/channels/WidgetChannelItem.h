#pragma once
// A strip of the older seven-strip set: name button, gain slider and edit,
// mute and phase switches. No solo, link or speaker band.
#include "widgets/Widget.h"

#include <QList>
#include <QStringList>
#include <cstdint>

class LineEditNum;
class PushButtonChannel;
class PushButtonSwitch;
class PushButtonSwitchText;
class Slider;

class WidgetChannelItem : public Widget {
    Q_OBJECT
public:
    WidgetChannelItem(int baseId, QWidget* parent);

    // Stores the strip number and gives the switches the mute and phase ids
    // of the strip's channel; places and wires the children as the live
    // strip does.
    static void setup(WidgetChannelItem* item, const QStringList& carPositions, int number, float gain, int x,
                      int y, int w, int h, const QString& sliderStyle, const QString& sliderActiveStyle);

    void retranslate();
    uint8_t mute() const;
    void setMute(uint8_t value);
    uint8_t phase() const;
    void setPhase(uint8_t value);
    void setMuted(bool muted);
    float gain() const;
    float currentGain() const;
    void setGain(float dB);
    int number() const { return m_number; }
    int baseId() const { return m_baseId; }
    void setCheckedStyle();
    void setUncheckedStyle();
    void setLinkedStyle();
    void setNameEnabled(bool enabled);
    void lockName();
    void unlockName();
    bool isNameLocked() const;
    void appendGainEdit(QList<QWidget*>& widgets) const;
    void setEqPassSwitch(PushButtonSwitch* sw) { m_eqPassSwitch = sw; }
    PushButtonSwitch* eqPassSwitch() const { return m_eqPassSwitch; }

    PushButtonChannel* nameButton() const { return m_nameButton; }
    Slider* gainSlider() const { return m_gainSlider; }
    PushButtonSwitchText* muteSwitch() const { return m_muteSwitch; }
    PushButtonSwitchText* phaseSwitch() const { return m_phaseSwitch; }
    LineEditNum* gainEdit() const { return m_gainEdit; }

signals:
    void evt_valueChanged(float value);
    void evt_ConfigLightChanged(bool flag);
    void evt_channelChecked(int num);

public slots:
    void on_LineEditChanged(double value);
    void on_SliderChanged(double value);
    void on_MuteSwitchChanged();
    void on_PhaselSwitchChanged();
    void on_ComboboxIndexChanged(int index);
    void on_itemEditActivate(bool flag);
    void on_itemSliderActivate();
    void on_channelChecked();
    void on_updateUi(float value);

private:
    PushButtonChannel* m_nameButton = nullptr;
    Slider* m_gainSlider = nullptr;
    PushButtonSwitchText* m_muteSwitch = nullptr;
    PushButtonSwitchText* m_phaseSwitch = nullptr;
    LineEditNum* m_gainEdit = nullptr;
    int m_baseId = 0;
    int m_number = 0;
    PushButtonSwitch* m_eqPassSwitch = nullptr;
};
