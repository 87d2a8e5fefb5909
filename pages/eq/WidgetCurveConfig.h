#pragma once
// The band panel of a channel page: the 31 band rows, the lit band's
// frequency and Q controls, the EQ pass switch and the EQ reset. Relays the
// rows' band writes, sends EQ pass, channel gain (throttled), band masks and
// the EQ reset sequences, and applies the band block of channel records.
#include "eq/EqPassPanel.h"
#include "widgets/SheetFontSplit.h"
#include "widgets/Widget.h"

#include "eq/CurveInfo.h"

#include <QHash>
#include <QList>
#include <QMap>

struct EqBandEntry;
class Label;
class LineEditNum;
class PushButtonSwitch;
class PushButtonSystem;
class QTimer;
class Slider;
class WidgetCurveConfigItem;

class WidgetCurveConfig : public Widget, public EqPassPanel {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 925;
    static constexpr int kDesignHeight = 300;
    static constexpr int kNoBand = 9999;

    WidgetCurveConfig(int panelId, int channel, int bandCount, Widget* parent = nullptr);
    ~WidgetCurveConfig() override;

    // The ISO third-octave start frequency of band n (1..31).
    static float defaultFrequency(int band);

    bool dataError() const { return m_dataError; }
    void clearDataError() { m_dataError = false; }
    void setChannelGain(float dB);
    float channelGain() const;
    int eqPassValue() const;
    int eqPassState() const { return eqPassValue(); }
    void setEqPass(int value);
    // EQ pass carried over from a linked channel: shown and written.
    bool writeEqPass(int value) override;
    void retranslate(int language);
    void setBandEditsDisabled(bool disabled);
    void setBandSwitches(uint32_t mask);
    uint32_t bandSwitchMask() const;
    uint32_t bandSwitchState() const { return bandSwitchMask(); }
    void refreshFromCurveData();
    // A record's bands and EQ pass, shown and modelled; nothing is sent or reported.
    void applyDeviceBands(const EqBandEntry* entries, bool eqPass);
    // A band of a channel record as the panel takes it; *ok false when a
    // value was out of range (the record is then in error).
    static CurveInfo deviceBand(const EqBandEntry& entry, bool* ok);
    void setInputAndOutput(bool inputView);
    void setGraphicEqMode(bool on);
    void applyBandRecords14(const uint8_t* entries, bool flag);
    void applyBandRecords6(const EqBandEntry* entries, bool eqPass);

    int channel() const { return m_channel; }
    int language() const { return m_language; }
    int bandCount() const { return m_bandCount; }
    int litBand() const { return m_litBand; }
    bool isScaled() const { return m_scaled; }
    WidgetCurveConfigItem* row(int band) const { return m_rowMap.value(band); }
    const QList<WidgetCurveConfigItem*>& rows() const { return m_rows; }
    PushButtonSwitch* eqPassSwitch() const { return m_eqPassSwitch; }
    PushButtonSwitch* bypassSwitch() const { return m_bypassSwitch; }
    PushButtonSystem* eqResetButton() const { return m_eqResetButton; }
    LineEditNum* litQEdit() const { return m_litQEdit; }
    LineEditNum* litFrequencyEdit() const { return m_litFreqEdit; }
    Slider* litFrequencySlider() const { return m_litFreqSlider; }
    Slider* litQSlider() const { return m_litQSlider; }
    // A band's controls; built now when the band was never lit.
    LineEditNum* frequencyEdit(int band);
    Slider* frequencySlider(int band);
    LineEditNum* qEdit(int band);
    Slider* qSlider(int band);
    LineEditNum* channelGainEdit() const { return m_gainEdit; }
    Slider* channelGainSlider() const { return m_gainSlider; }

signals:
    void evt_tUI(SystemData* data);
    void evt_deal_Gain_Before(int ch, int num, float gain);
    void evt_ChannelEqPAssChannge(int ch, int value);
    void evt_ChannelValueChannge(int ch, float value);
    void evt_Hz_Q_valueChanged(QString HzValue, QString QValue);
    void evt_drawOnPainting();
    void evt_ConfigChanged(int num);
    void evt_ConfigLightChanged(int num, bool flag);
    void evt_PEQPASSChanged(int value);
    void evt_ShowLoadingDialog(bool value);

public slots:
    void on_deal_btn_Pass();
    void on_deal_btn_Reset();
    void on_deal_btn_PEQ();
    void on_CurveChanged(int num);
    void On_ChannlGainChanged(float gain);
    void on_timerout();
    void On_FreqChannged(float value);
    void On_QvoleChannged(float value);
    void on_updateFreq(int num, float value);
    void on_updateQvoleChannged(int num, float value);
    void on_EQButtonClick(int num);
    void on_valuePEQPASSChanged();
    void on_DicConnectBtn(bool flag);
    void on_valueReset();
    void on_valueReset2();
    void on_resetCurrent();
    void on_resetAll();
    void on_clearFocus();
    void On_SlideitemActivate();
    void on_ConfigLightChanged(int num, bool flag);
    void onCheckSwitchValueChanged(int index, int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBand(int band, int x, float q);
    void buildBandControls(int band);
    void buildControls();
    // The panel's own sheet with the looks of every band's controls.
    static QString panelSheet();
    int channelCode() const;
    RequestData* eqPassRequest(int value) const;
    void clearGainFocus();
    void emitLoadingNotice();
    void emitFullRead(bool inputView);

    int m_channel;
    int m_language = 0;
    PushButtonSwitch* m_bypassSwitch = nullptr;
    PushButtonSystem* m_resetButton = nullptr;
    PushButtonSystem* m_maskButton = nullptr;
    bool m_dataError = false;
    Label* m_numberCaption = nullptr;
    Label* m_qCaption = nullptr;
    Label* m_gainCaption = nullptr;
    Label* m_freqCaption = nullptr;
    int m_panelId;
    PushButtonSwitch* m_eqPassSwitch = nullptr;
    PushButtonSwitch* m_peqSwitch = nullptr;
    PushButtonSwitch* m_lrLinkSwitch = nullptr;
    PushButtonSystem* m_eqResetButton = nullptr;
    QMap<int, WidgetCurveConfigItem*> m_rowMap;
    QList<WidgetCurveConfigItem*> m_rows;
    QMap<int, Slider*> m_qSliderMap;
    QMap<int, Slider*> m_freqSliderMap;
    QMap<int, LineEditNum*> m_qEditMap;
    QMap<int, LineEditNum*> m_freqEditMap;
    Slider* m_litQSlider = nullptr;
    Slider* m_litFreqSlider = nullptr;
    LineEditNum* m_litQEdit = nullptr;
    LineEditNum* m_litFreqEdit = nullptr;
    // What a row showed its band's controls before they were built.
    QHash<int, float> m_heldFrequency;
    QHash<int, float> m_heldQ;
    bool m_bandEditsDisabled = false;
    Slider* m_gainSlider = nullptr;
    LineEditNum* m_gainEdit = nullptr;
    QTimer* m_gainTimer = nullptr;
    float m_pendingGain = 0;
    bool m_gainPending = false;
    int m_bandCount;
    bool m_graphicMode = false;
    int m_litBand = 0;
    bool m_resizeGuard = false;
    // The panel's sheet less the band controls' font sizes, which go to them
    // as fonts: a new width then lays out their text instead of restyling them.
    SheetFontSplit m_sheetFonts;
    bool m_scaled = false;
};
