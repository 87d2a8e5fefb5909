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
    void setChannelLinkGroup(int index, int group);
    float channelDelayMs(int channel) const;
    int channelLinkGroup(int channel) const;
    void applyLinkedDelta(int channel, float delta);

    // Never called by the page itself; an older way to switch the unit.
    void switchUnitConverting(int unit);

    // What the main window and the tests reach directly.
    int m_language = 0;
    bool m_resizing = false;
    QList<Link_Delay*> m_linkDelays;
    float m_msValues[kRows] = {};
    float m_cmValues[kRows] = {};
    float m_inchValues[kRows] = {};
    float m_scaleX = 0;
    float m_scaleY = 0;
    Slider* m_sliderCm = nullptr;
    Slider* m_sliderMs = nullptr;
    Slider* m_sliderInch = nullptr;
    Label* m_carPicture = nullptr;
    Label* m_unitBackground = nullptr;
    Widget* m_background = nullptr;
    LineEditNum* m_editCm = nullptr;
    LineEditNum* m_editMs = nullptr;
    LineEditNum* m_editInch = nullptr;
    int m_unit = 0;
    int m_currentChannel = 0;
    int m_New_Channel = 0;
    QList<PushButtonSwitch*> m_carButtons;
    QList<PushButtonSwitch*> m_unitButtons;
    PushButtonSwitchText* m_polarityButton = nullptr;
    QList<PushButtonSwitchText*> m_phaseButtons;
    QList<PushButtonSwitch*> m_selectButtons;
    QList<PushButtonSwitch*> m_muteButtons;
    QList<PushButtonSwitch*> m_soloButtons;
    Label* m_groupLabel = nullptr;
    QList<Label_2*> m_channelNames;
    QList<LineEditNum*> m_rowEdits;
    LineEditNum* m_currentEdit = nullptr;
    QList<LineEditNum*> m_carEdits;
    uint8_t m_channel_polarity[kRows] = {};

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
    QString unitSuffix(int unit) const;
};
