#pragma once
// The crossover and channel panel at the right of a channel page: the
// high-pass and low-pass filters (frequency, family, slope, bypass), the
// channel gain, delay and phase. Filter edits are coalesced per filter and
// sent by a 400 ms tick; records from the amplifier are applied silently.
#include "device/protocol/RV278ModeFilePFInfo.h"
#include "eq/CurveInfo.h"
#include "widgets/Widget.h"

#include <QList>
#include <QString>
#include <QStringList>

class Combobox;
class CurveDataManager;
class Label;
class LineEditNum;
class PushButtonSwitch;
class PushButtonSwitchText;
class QSlider;
class QTimer;
class Slider;
class WidgetSliderGroup;

class WidgetPass_2 : public Widget {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 262;
    static constexpr int kDesignHeight = 658;
    static constexpr int kTickMs = 400;
    static constexpr int kParkMs = 100;
    static constexpr float kParkedHpfHz = 19.6f;
    static constexpr float kParkedLpfHz = 20601.0f;

    WidgetPass_2(int hpfModuleId, int channel, QWidget* parent = nullptr);
    ~WidgetPass_2() override;

    void retranslate(int language);
    void setFrequencyStepMode(bool wholeHertz);
    QList<QWidget*> focusWidgets() const;

    void applyPFInfo(RV278ModeFilePFInfo* pair);
    // A pair from outside brought into what the panel of channel can show.
    static void repairPair(RV278ModeFilePFInfo* pair, int channel);
    // The lowest high-pass of an output of the "high" frequency type.
    static float tweeterHpfLimit();
    static bool isTweeter(int channel);
    // The filter a panel starts with (the high-pass or the low-pass).
    static CurveInfo startFilter(bool high);
    void updateModuleInfo1(RV278ModeFilePFInfo* pair);
    // The pair a linked channel has just sent: as updateModuleInfo1, with a
    // bypassed filter inactive here as well, so that the show-time refresh
    // keeps its frequency instead of the parked one.
    void applyLinkedPFInfo(RV278ModeFilePFInfo* pair);
    void refreshFromCurveData();
    RV278ModeFilePFInfo hpfInfo() const;
    RV278ModeFilePFInfo lpfInfo() const;

    void setGainValue(float dB);
    float gainValue() const;
    void setDelayValue(float ms);
    void setPhaseState(uint8_t state);
    uint8_t phaseState() const;

    void setHpfControlsDisabled(bool disabled);
    void setLpfControlsDisabled(bool disabled);

    // The 23 us grid the amplifier's delay runs on.
    static float quantiseDelay(float ms);
    // EqFilterType drawn for a slope position (1..8) of the high or low pass; 0 for none.
    static int slopeCode(int position, bool highPass);
    // The even slope a Linkwitz filter takes for a position: 1 and 3 give 2,
    // 5 gives 4, 7 gives 6.
    static int linkwitzSlope(int position);
    // The slope a slider on position stands for: the one shown while a
    // Linkwitz handle is held on an odd position.
    static int shownSlope(int family, int position, int shown);
    static float familyQ(int family);

    int channel() const { return m_channel; }
    int language() const { return m_language; }
    bool isScaled() const { return m_scaled; }
    float highHz() const { return m_highHz; }
    float lowHz() const { return m_lowHz; }
    int highInactive() const { return m_highInactive; }
    int lowInactive() const { return m_lowInactive; }
    bool requestPending() const { return m_requestPending[0] || m_requestPending[1]; }
    WidgetSliderGroup* highHzGroup() const { return m_highHzGroup; }
    WidgetSliderGroup* lowHzGroup() const { return m_lowHzGroup; }
    QSlider* highTypeSlider() const { return m_highTypeSlider; }
    QSlider* lowTypeSlider() const { return m_lowTypeSlider; }
    QSlider* highSlopeSlider() const { return m_highSlopeSlider; }
    QSlider* lowSlopeSlider() const { return m_lowSlopeSlider; }
    LineEditNum* highTypeText() const { return m_highTypeText; }
    LineEditNum* lowTypeText() const { return m_lowTypeText; }
    LineEditNum* highSlopeText() const { return m_highSlopeText; }
    LineEditNum* lowSlopeText() const { return m_lowSlopeText; }
    PushButtonSwitch* highBypassSwitch() const { return m_PushButton_H_Pass; }
    PushButtonSwitch* lowBypassSwitch() const { return m_PushButton_L_Pass; }
    Slider* gainSlider() const { return m_gainSlider; }
    LineEditNum* gainEdit() const { return m_gainEdit; }
    Slider* delaySlider() const { return m_delaySlider; }
    LineEditNum* delayEdit() const { return m_delayEdit; }
    PushButtonSwitchText* phaseButton() const { return m_phaseButton; }
    Label* gainLabel() const { return m_gainLabel; }
    Label* delayLabel() const { return m_delayLabel; }
    Label* highBlockLabel() const { return m_highLabel; }
    Label* lowBlockLabel() const { return m_lowLabel; }
    Label* highSlopeLabel() const { return m_highSlopeLabel; }
    Label* highTypeLabel() const { return m_highTypeLabel; }
    Label* lowSlopeLabel() const { return m_lowSlopeLabel; }
    Label* lowTypeLabel() const { return m_lowTypeLabel; }
    const QStringList& slopeTexts() const { return m_slopeList; }
    const QStringList& typeTexts() const { return m_typeList; }

signals:
    void evt_HLPFChanged(int num, RV278ModeFilePFInfo* PF_Info);
    void evt_ConfigPFChanged(int num);
    void evt_drawOnPainting();
    void evt_ByPass_H_L_Freq(int num, int valHL, float Freq);
    void H_L_Btn_Switch(bool flas, int num);
    void evt_ConfigLightChanged(int num, bool flag);
    void evt_ChannelValueChannge(int ch, float value);
    void evt_Channel_Dealys(int ch, float value);
    void evt_Channel_Phase(int ch, int value);

public slots:
    void on_HzChanged_1(double value);
    void on_HzChanged_2(double value);
    void on_text_QSldier(int value);
    void on__text_QSldier_Slpoe(int value);
    void on_deal_H_L_ByPass();
    void on_timeout();
    void on_highConfigLightChanged(bool flag);
    void on_lowConfigLightChanged(bool flag);
    void on_CurvePFChanged(int num);
    void on_EQButtonClick(int num);
    void on_freqTypeChanged(int index, int value);

    void on_Gain_Channel(float value);
    void on_Delay_Channel_Slider(float value);
    void on_Delay_Channel_Edit(float value);
    void on_deal_btn_Phase(bool check);

    void on_leftClick_1();
    void on_rightClick_1();
    void on_leftClick_2();
    void on_rightClick_2();
    void on_leftClick_3();
    void on_rightClick_3();
    void on_leftClick_4();
    void on_rightClick_4();
    void on_currentIndex_1(int index);
    void on_currentIndex_2(int index, bool flag = false);
    void on_currentIndex_3(int index);
    void on_currentIndex_4(int index, bool flag = false);
    void on_highDBChanged(int index, bool flag = false);
    void on_lowDBChanged(int index, bool flag = false);
    void on_HPFSlopePushbuttonClick();
    void on_LPFSlopePushbuttonClick();
    void on_H_L_Type_Channge(float value);
    void on_H_L_Slope_Channge(float value);
    void on_SlopeChanged_1(double value);
    void on_SlopeChanged_2(double value);
    void on_deal_tect(float num);
    void on_deal_H_L_Type_slide(int value);
    void on_deal_H_L_Slope_slide(int value);
    void on_deal_H_L_Type_edit_float(float value);
    void on_deal_H_L_Slope_edit_float(float value);
    void on_deal_H_L_Slope_edit();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyleTexts();
    void buildFilterBlocks();
    void buildChannelControls();
    void applyTexts();

    // The parts of one filter, so that both sides share one code path.
    struct Side {
        bool high;
        int key;
        float* hz;
        float* code;
        float* q;
        int* family;
        int* slope;
        int* inactive;
        WidgetSliderGroup* group;
        QSlider* typeSlider;
        QSlider* slopeSlider;
        LineEditNum* typeText;
        LineEditNum* slopeText;
        PushButtonSwitch* bypass;
        Combobox* typeList;
        Combobox* slopeList;
    };
    Side side(bool high);
    void writeBand(const Side& s, float freq);
    void writeBandAt(const Side& s);
    // hz as the group's edit shows it; the group then keeps that number.
    static float onShownStep(WidgetSliderGroup* group, float hz);
    void prepareRequest(const Side& s);
    void park(bool high, bool report);
    void setFamily(const Side& s, int family);
    void setSlopePosition(const Side& s, int position);
    // A bypass byte of a record: the switch, the marker and the filter's controls.
    void showBypass(const Side& s, bool bypassed);
    void setSideControlsEnabled(const Side& s, bool enabled);
    void crossLimits();
    void setLegacyFamily(bool high, int index, bool flag);
    void setLegacySlope(bool high, int position, bool flag);
    void showFilterTexts();
    void runBypassDialog(bool* confirmed);
    // A Linkwitz slope slider left on an odd position moves to the slope shown.
    void snapLinkwitzSlope(bool high);
    RV278ModeFilePFInfo requestInfo(const Side& s) const;

    int m_channel;
    int m_hpfModuleId;
    int m_requestKind;
    int m_language = 0;
    bool m_scaled = false;
    bool m_inResize = false;
    bool m_building = true;
    QStringList m_typeList;
    QStringList m_slopeList;
    QString m_spare1;
    QString m_spare2;
    QTimer* m_timer = nullptr;
    CurveDataManager* m_curveManager = nullptr;

    float m_highHz = 20;
    float m_lowHz = 20000;
    float m_highFilterCode = 6;
    float m_lowFilterCode = 5;
    float m_highQ = 0.64f;
    float m_lowQ = 0.64f;
    int m_highFamily = 0;
    int m_lowFamily = 0;
    int m_highSlope = 4;
    int m_lowSlope = 4;
    int m_highInactive = 0;
    int m_lowInactive = 0;

    // One pending request per filter (index 0 high-pass, 1 low-pass).
    RV278ModeFilePFInfo m_pendingRequest[2];
    bool m_requestPending[2] = {false, false};
    // The pair reported with evt_HLPFChanged; lives as long as the panel.
    RV278ModeFilePFInfo m_sentPair[2];

    Label* m_highLabel = nullptr;
    Label* m_lowLabel = nullptr;
    PushButtonSwitch* m_PushButton_H_Pass = nullptr;
    PushButtonSwitch* m_PushButton_L_Pass = nullptr;
    WidgetSliderGroup* m_highHzGroup = nullptr;
    WidgetSliderGroup* m_lowHzGroup = nullptr;
    Label* m_highTypeLabel = nullptr;
    Label* m_lowTypeLabel = nullptr;
    QSlider* m_highTypeSlider = nullptr;
    QSlider* m_lowTypeSlider = nullptr;
    LineEditNum* m_highTypeText = nullptr;
    LineEditNum* m_lowTypeText = nullptr;
    Label* m_highSlopeLabel = nullptr;
    Label* m_lowSlopeLabel = nullptr;
    QSlider* m_highSlopeSlider = nullptr;
    QSlider* m_lowSlopeSlider = nullptr;
    LineEditNum* m_highSlopeText = nullptr;
    LineEditNum* m_lowSlopeText = nullptr;
    Combobox* m_highTypeList = nullptr;
    Combobox* m_lowTypeList = nullptr;
    Combobox* m_highSlopeList = nullptr;
    Combobox* m_lowSlopeList = nullptr;

    Label* m_gainLabel = nullptr;
    Slider* m_gainSlider = nullptr;
    LineEditNum* m_gainEdit = nullptr;
    Label* m_delayLabel = nullptr;
    Label* m_delayFrame = nullptr;
    Slider* m_delaySlider = nullptr;
    LineEditNum* m_delayEdit = nullptr;
    PushButtonSwitchText* m_phaseButton = nullptr;
};
