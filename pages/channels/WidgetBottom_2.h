#pragma once
// The lower band of the main window: the channel strips, the Equalizer,
// Delays and Route page buttons, the car delay dialog that a strip's delay
// read-out opens, a hidden master volume bar, and hidden band, gain, reset
// and link controls. Relays its children's sends and notifications upward.
// The car dialog is built when first asked for; until then the bar keeps
// the delays and the unit it was given.
#include "communication/records/RequestData.h"
#include "widgets/Widget.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class Dialog;
class LineEditNum;
class PushButtonSwitch;
class PushButtonSystem;
class QLabel;
class QTimer;
class Slider;
class WidgetCar;
class WidgetChannel_2;
class WidgetMainValume_2;

class WidgetBottom_2 : public Widget {
    Q_OBJECT
public:
    explicit WidgetBottom_2(Widget* parent);
    ~WidgetBottom_2() override;

    void setPanelsEnabled(bool enabled);
    QList<QWidget*> focusWidgets() const;
    void retranslate(int language);
    void setChannelGain(int channel, float dB);
    // The current band's frequency and Q in the band controls, without sending.
    void showBand(float hz, float q);

    WidgetMainValume_2* masterVolume() const { return m_masterVolume; }
    WidgetChannel_2* channels() const { return m_channels; }
    // The car page and its dialog, each built now if it was not yet.
    WidgetCar* car();
    Dialog* carDialog();
    bool carBuilt() const { return m_car != nullptr; }
    // The car page's delays and unit, built or not; applying them is silent.
    void setChannelDelay(int channel, float ms);
    float channelDelay(int channel) const;
    void setChannelDelayUnit(int unit);
    int delayUnit() const;
    QLabel* backgroundLabel() const { return m_background; }
    QLabel* hzLabel() const { return m_hzLabel; }
    QLabel* qLabel() const { return m_qLabel; }
    QLabel* gainLabel() const { return m_gainLabel; }
    LineEditNum* hzEdit() const { return m_hzEdit; }
    LineEditNum* qEdit() const { return m_qEdit; }
    LineEditNum* gainEdit() const { return m_gainEdit; }
    PushButtonSwitch* eqPassSwitch() const { return m_eqPassSwitch; }
    PushButtonSwitch* peqSwitch() const { return m_peqSwitch; }
    PushButtonSwitch* lrLinkSwitch() const { return m_lrLinkSwitch; }
    PushButtonSystem* resetButton() const { return m_resetButton; }
    PushButtonSwitch* equalizerButton() const { return m_equalizerButton; }
    PushButtonSwitch* delaysButton() const { return m_delaysButton; }
    PushButtonSwitch* routeButton() const { return m_routeButton; }
    Slider* hzSlider() const { return m_hzSlider; }
    Slider* qSlider() const { return m_qSlider; }
    Slider* gainSlider() const { return m_gainSlider; }
    QTimer* gainTimer() const { return m_gainTimer; }
    int currentChannel() const { return m_currentChannel; }
    QString gainText(int channel) const { return m_gainTexts.value(channel - 1); }
    bool isGainDirty() const { return m_gainDirty; }

signals:
    void evt_Cannel_Link(int num);
    void evt_channelChange_Hz_Q_SliUI_UPdata(int num);
    void evt_channelChecked(int num);
    void evt_routebtnIsbool(bool check);
    void evt_bridgeChanged();
    void evt_freqTypeChanged(int index, int value);
    void evt_routeSwitch(bool value);
    void evt_delaySwitch(bool value);
    void evt_EqualirSwitch(bool value);
    void evt_ResetSwitch();
    void evt_PassSwitch();
    void evt_PEQPASSChanged(int chanNUm, int value);
    void evt_moveQvalue(int chanNUm, float value);
    void evt_moveFreq(int chanNUm, float value);
    void evt_btn_PEQ(int value);
    void evt_linkChanged(int value);
    // The car page was just built: its delay edits join the focus groups.
    void evt_carBuilt();

public slots:
    void on_click(int num);
    void on_moveQvalue(float val);
    void on_moveQvalue2(float val);
    void on_moveFreqvalue(float val);
    void on_moveFreqvalue2(float val);
    void on_timeout();
    void on_upDate_ChGain_Value(float val);
    void on_Eq_D_RouteCheck(bool value);
    void on_pushbtnRout(bool check);
    void on_pushbtnDelay(bool check);
    void on_pushbtnEuqalizer(bool check);
    void on_deal_Hz_slide(int value);
    void on_deal_Hz_edit(QString val);
    void on_deal_Hz_edit_Press();
    void on_deal_CH_Gain_edit();
    void setInputAndOutput(bool flag);
    void on_deal_btn_Reset();
    void on_deal_btn_Pass();
    void on_deal_btn_LR_Link();
    void on_deal_btn_PEQ();
    void on_resetAll();
    void on_resetCurrent();
    void on_deal_channelDB(int channelNUm);
    void on_deal_Link_ChanelNum(bool check);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildCarPage();
    void retranslateCar(int language);
    void buildResetAndLink();
    void buildBandControls();
    void buildPageButtons();
    void closeKeyboard();
    // The three frequency-trio connections, cut and made again by its slots.
    void connectHzSlider();
    void connectHzEditText();
    void connectHzEditReturn();
    void sendEqResetRead();

    WidgetMainValume_2* m_masterVolume = nullptr;
    WidgetChannel_2* m_channels = nullptr;
    WidgetCar* m_car = nullptr;
    Dialog* m_carDialog = nullptr;
    // What the car page is built from and given when it is built: the
    // sheets and texts of the bar's start, the delays and unit since.
    struct CarRecord {
        QWidget* owner = nullptr;
        QMap<QString, QString> sheets;
        QStringList startTexts;
        float delayMs[17] = {};
        int unit = 0;
        int language = -1;
        bool enabled = true;
    };
    CarRecord m_carRecord;
    QLabel* m_background = nullptr;
    QLabel* m_hzLabel = nullptr;
    QLabel* m_qLabel = nullptr;
    QLabel* m_gainLabel = nullptr;
    LineEditNum* m_hzEdit = nullptr;
    LineEditNum* m_qEdit = nullptr;
    LineEditNum* m_gainEdit = nullptr;
    bool m_gainTextsPending = true;
    QMap<int, QString> m_gainTexts;
    PushButtonSwitch* m_eqPassSwitch = nullptr;
    PushButtonSwitch* m_peqSwitch = nullptr;
    PushButtonSwitch* m_lrLinkSwitch = nullptr;
    PushButtonSystem* m_resetButton = nullptr;
    PushButtonSwitch* m_equalizerButton = nullptr;
    PushButtonSwitch* m_delaysButton = nullptr;
    PushButtonSwitch* m_routeButton = nullptr;
    Slider* m_hzSlider = nullptr;
    Slider* m_qSlider = nullptr;
    Slider* m_gainSlider = nullptr;
    int m_currentChannel = 1;
    bool m_gainDirty = false;
    QTimer* m_gainTimer = nullptr;
    RequestData m_pendingGain;
    QMetaObject::Connection m_hzSliderConnection;
    QMetaObject::Connection m_hzTextConnection;
    QMetaObject::Connection m_hzReturnConnection;
};
