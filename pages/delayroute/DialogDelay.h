#pragma once
// Time-alignment page: per output row a delay in ms and a listening distance in
// cm and inches, link groups that move linked rows together, the car picture
// with a button and a read-out per channel, and per row mute, solo and polarity.
// Rows are 0..9 inside, channels 1..10 at the setters and getters.
#include "widgets/Widget.h"

#include <QList>
#include <QString>
#include <cstdint>

class Label;
class Label_2;
class LineEditNum;
class Link_Delay;
class PushButtonSwitch;
class PushButtonSwitchText;
class Slider;

class DialogDelay : public Widget {
    Q_OBJECT
public:
    static constexpr int kRows = 10;

    explicit DialogDelay(QWidget* parent = nullptr);
    ~DialogDelay() override;

    void limitVisibleChannels(bool eightChannels);
    void setChannelMute(uint8_t ch, uint8_t value);
    void setChannelSolo(uint8_t ch, uint8_t value);
    void setChannelPolarity(uint8_t ch, uint8_t value);
    void setChannelName(int index, const QString& name);
    QString channelName(int index) const;
    int channelPolarity(int ch) const;
    void retranslate(int language);

    void SetChannelDelay(uint8_t channel, float ms);
    // The delay a row keeps of one it is given, in ms.
    static float shownDelay(float ms);
    // The name a row starts with (index 0..9).
    static QString defaultName(int index);
    void setChannelLinkGroup(int index, int group);
    // Each view has its own delay link groups: the page shows those of the
    // view given and keeps those of the view left for its return. No input
    // channel record carries a group, so the input channels' live here alone.
    void setInputView(bool inputView);
    // The group of output index from an output record (a mode file, in
    // either view): shown in the output view, kept for it in the input view.
    void setOutputLinkGroup(int index, int group);
    float channelDelayMs(int channel) const;
    int channelLinkGroup(int channel) const;
    void applyLinkedDelta(int channel, float delta);

    // What the main window asks of the page (channels 1..10; others are ignored).
    // A delay typed on a channel's crossover page, in ms: it becomes the edit
    // channel's delay and is sent for that channel alone, the channel leaving
    // its link group for the one write and joining it again.
    void sendChannelDelay(int ch, float ms);
    // As a click on the select button of ch.
    void selectChannel(int ch);
    // As a click on the unit button (DelayUnit).
    void switchUnit(int unit);
    void setMuteButtonsEnabled(bool enabled);
    // Forgets the distances typed in cm and inches.
    void clearDistances();
    // The channel the page acts on (the edit channel, highlighted).
    int selectedChannel() const { return m_New_Channel + 1; }
    int unit() const { return m_unit; }

    // Rows 0..9; a row the page does not have gives null or 0.
    PushButtonSwitch* muteButton(int row) const { return m_muteButtons.value(row); }
    PushButtonSwitch* selectButton(int row) const { return m_selectButtons.value(row); }
    PushButtonSwitch* unitButton(int unit) const { return m_unitButtons.value(unit); }
    Link_Delay* linkRow(int row) const { return m_linkDelays.value(row); }
    // The big polarity button (it acts on the selected channel) and each row's own.
    PushButtonSwitchText* polarityButton() const { return m_polarityButton; }
    PushButtonSwitchText* phaseButton(int row) const { return m_phaseButtons.value(row); }
    float cmValue(int row) const { return row >= 0 && row < kRows ? m_cmValues[row] : 0.0f; }
    float inchValue(int row) const { return row >= 0 && row < kRows ? m_inchValues[row] : 0.0f; }

    // Never called by the page itself; an older way to switch the unit.
    void switchUnitConverting(int unit);
    // Older converters on 34 cm per ms that nothing calls: each reads the ten
    // row edits and appends the converted values to one of three lists.
    void fillCmToMs();
    void fillMsToCm();
    void fillMsToInch();
    void fillInchToMs();
    void fillInchToCm();
    void fillCmToInch();
    void writeMsListToRows();
    void writeCmListToRows();
    void writeInchListToRows();

    // What the tests reach directly.
    int m_language = 0;
    bool m_resizing = false;
    float m_scaleX = 0;
    float m_scaleY = 0;
    Slider* m_sliderCm = nullptr;
    Slider* m_sliderMs = nullptr;
    Slider* m_sliderInch = nullptr;
    Label* m_carPicture = nullptr;
    Label* m_unitBackground = nullptr;
    QWidget* m_background = nullptr;
    LineEditNum* m_editCm = nullptr;
    LineEditNum* m_editMs = nullptr;
    LineEditNum* m_editInch = nullptr;
    QList<PushButtonSwitch*> m_carButtons;
    QList<PushButtonSwitch*> m_soloButtons;
    Label* m_groupLabel = nullptr;
    QList<Label_2*> m_channelNames;
    QList<LineEditNum*> m_rowEdits;
    LineEditNum* m_currentEdit = nullptr;
    QList<LineEditNum*> m_carEdits;
    QList<float> m_listMs;
    QList<float> m_listCm;
    QList<float> m_listInch;

signals:
    void evt_PhaseChannel(int ch, int ncalue);
    void evt_SoloChange(int ch, int value);
    void evt_btnSwitch(bool value);
    void evt_mutechangel(uint8_t ch, uint8_t value);
    void evt_FreqChang(int Channel_num, int type_num);
    void evt_DelayChannel(int ch, float value);

public slots:
    void on_Channel_Delay_Link(int value);
    void on_SoloChanged();
    void Label_focusIn();
    void Label_focusOut();
    void On_datachanng(float value);
    void on_SwitchDelayUnit(bool value);
    void on_deal_radbtnpress();
    void on_deal_chbtnpress();
    void on_deal_polarity(bool check);
    void on_deal_btn_Phase(bool check);
    void on_delayvalueChanged(float value);
    void on_delayvalueChanged_ms(float value);
    void on_delaySend_ms(float value);
    void on_delayvalueChanged_in(float value);
    void on_deal_edit();
    void on_deal_slider(int value);
    void on_deal_slider_edit();
    void on_deal_editnum();
    void on_cure_edit(int value);
    void on_deal_mute();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Highlights the row the top controls act on, which the main window may
    // have moved while the page was hidden.
    void showEvent(QShowEvent* event) override;

private:
    void buildWidgets();
    void connectWidgets();
    void selectRow(int row);
    void showPolarityOf(int row);
    void showOnTopControls(float value);
    void showAllDistances(int edited);
    // Distance edit of row e in the unit shown (cm or inch), steps 1 to 5.
    float applyDistanceEdit(int e, float v, bool inch);
    void sendDelay(int row, float ms);
    void sendDistanceCm(int row, float cm);
    void applyUnitAttributes();
    void fillList(QList<float>& list, double factor);
    void writeListToRows(const QList<float>& list);
    QString unitSuffix(int unit) const;

    QList<Link_Delay*> m_linkDelays;
    float m_msValues[kRows] = {};
    uint8_t m_channel_polarity[kRows] = {};
    PushButtonSwitchText* m_polarityButton = nullptr;
    QList<PushButtonSwitchText*> m_phaseButtons;
    bool m_inputView = false;
    // The groups of the view not shown.
    int m_otherViewGroups[kRows] = {};
    float m_cmValues[kRows] = {};
    float m_inchValues[kRows] = {};
    int m_unit = 0;
    // The row the page acts on: the top slider and edit change it, the big
    // polarity button and the highlight follow it. A select or car button,
    // a row edit and the window's crossover-page delay all move it.
    int m_New_Channel = 0;
    QList<PushButtonSwitch*> m_unitButtons;
    QList<PushButtonSwitch*> m_selectButtons;
    QList<PushButtonSwitch*> m_muteButtons;
};
