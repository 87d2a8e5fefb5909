#pragma once
// One channel's strip: a selectable name button, mute and solo switches and
// a link lamp; gain, polarity, speaker band and a delay read-out exist
// hidden. Writes mute, polarity and speaker band itself; selection, gain,
// solo and link go to the strip set as signals.
// The polarity toggle, speaker-band box and delay caption and read-out are
// never on screen: each is built when first asked for, and until then the
// strip keeps what it would show.
#include "widgets/Widget.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <cstdint>

class Combobox;
class Label;
class LineEditNum;
class PushButtonChannel;
class PushButtonSwitch;
class PushButtonSwitchText;
class Slider;

class WidgetChannelItem_2 : public Widget {
    Q_OBJECT
public:
    WidgetChannelItem_2(int baseId, QWidget* parent);

    static void setup(WidgetChannelItem_2* item, const QStringList& freqTypeTexts, int channel,
                      float gain, int x, int y, int w, int h, const QString& sliderStyle,
                      const QString& sliderActiveStyle);

    int channel() const { return m_channel; }
    int baseId() const { return m_baseId; }
    float gain() const;
    void setGain(float dB);
    float sliderValue() const;
    uint8_t mute() const;
    void setMute(uint8_t value);
    uint8_t solo() const;
    void clickSolo(bool on);
    uint8_t phase() const;
    void setPhase(uint8_t value);
    int freqType() const;
    void setFreqType(int type);
    bool isBridged() const { return m_bridged; }
    void setBridged(bool bridged, bool master);

    void showSelected();
    void showUnselected();
    void showLinked();
    void setInputAndOutput(bool inputView);
    void setExtrasHidden(bool hidden);
    void setDelayText(const QString& text);
    void retranslate(int language);
    void appendFocusWidget(QList<QWidget*>& widgets) const;

    void setNameEnabled(bool enabled);
    void setControlsDisabled(bool disabled);
    void lockNameStyle();
    void unlockNameStyle();
    bool isNameStyleLocked() const;

    // The EQ-pass switch of this channel's EQ panel; set by the main window,
    // not owned.
    void setEqPassSwitch(PushButtonSwitch* sw) { m_eqPassSwitch = sw; }
    PushButtonSwitch* eqPassSwitch() const { return m_eqPassSwitch; }

    // The view name of a channel 1..17 (empty for another number).
    static QString viewName(int channel, bool inputView);
    // The strips' gain edits and link captions take their looks from this
    // one sheet on the strips' parent, by name, less its font sizes: it
    // reads the same at every width. The sizes go to them as fonts.
    static QString sharedSheet();

    PushButtonChannel* nameButton() const { return m_nameButton; }
    Slider* gainSlider() const { return m_gainSlider; }
    PushButtonSwitch* muteSwitch() const { return m_muteSwitch; }
    PushButtonSwitch* soloSwitch() const { return m_soloSwitch; }
    PushButtonSwitchText* phaseToggle();
    LineEditNum* gainEdit() const { return m_gainEdit; }
    Combobox* freqTypeBox();
    PushButtonSwitch* linkSwitch() const { return m_linkSwitch; }
    Label* delayLabel();
    PushButtonChannel* delayReadout();
    Label* linkLabel() const { return m_linkLabel; }

signals:
    void evt_SynChMute(int num, int value);
    void evt_SoloChanged();
    void evt_valueChanged(float value);
    void evt_ConfigLightChanged(bool flag);
    void evt_channelChecked(int num);
    void evt_linkChanged(int value);
    void evt_freqTypeChanged(int index, int value);
    void evt_channelChecked1(int value);

public slots:
    void on_MuteSwitchChanged();
    void on_PhaselSwitchChanged();
    void on_ComboboxIndexChanged(int index);
    void on_itemEditActivate(bool flag);
    void on_itemSliderActivate();
    void on_channelChecked();
    void on_linkChecked();
    void on_updateUi(float value);
    void on_channelChecked1();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class NameLook { Unselected, Selected, Linked };
    void updateBoxEnabled();
    void applyNameLook();
    // A control built late stands where it would have stood from the start.
    void placeLateChild(QWidget* child);
    // Off-screen controls keep their looks as the strip was set up.
    struct LateLooks {
        QStringList freqTypeTexts;
        QString phaseOn;
        QString phaseOff;
        QString delayCaption;
        QString readout;
    };

    PushButtonChannel* m_nameButton = nullptr;
    Slider* m_gainSlider = nullptr;
    PushButtonSwitch* m_muteSwitch = nullptr;
    PushButtonSwitch* m_soloSwitch = nullptr;
    PushButtonSwitchText* m_phaseToggle = nullptr;
    LineEditNum* m_gainEdit = nullptr;
    Combobox* m_freqTypeBox = nullptr;
    PushButtonSwitch* m_linkSwitch = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_delayLabel = nullptr;
    PushButtonChannel* m_delayReadout = nullptr;
    Label* m_linkLabel = nullptr;
    int m_baseId = 0;
    int m_channel = 0;
    bool m_bridged = false;
    int m_freqType = 6;
    uint8_t m_phase = 0;
    bool m_boxEnabled = true;
    bool m_extrasShown = false;
    bool m_controlsDisabled = false;
    QString m_delayCaption;
    QString m_delayText = QStringLiteral("0.00");
    QSize m_designSize;
    LateLooks m_lateLooks;
    PushButtonSwitch* m_eqPassSwitch = nullptr;
    // The look the strip set asked for last, given back after a restyle.
    NameLook m_nameLook = NameLook::Unselected;
};
