/*
 * Gives the owner one object per channel through which to set the view mode, read or write the
 * band switches and reach the single panels. Changes come out as signals, most of them passed on
 * from the panels unchanged. Calls go the other way through the setters, the slots and
 * evt_freqTypeChanged.
 */
#pragma once
// The page of one channel below the title bar: EQ graph, band panel,
// crossover panel and band-name strip, wired to each other. It sends nothing
// itself; the children's records pass through it to the window.
#include "widgets/Widget.h"

#include <cstdint>

struct RV278ModeFilePFInfo;
class Label;
class PushButtonSwitchText;
class WidgetBalanceShow;
class WidgetCurve;
class WidgetCurveConfig;
class WidgetPass_2;

class WidgetTop_2 : public Widget {
    Q_OBJECT
public:
    // The constructor takes this size and places the children by fixed coordinates within it, so
    // changing it does not move them.
    static constexpr int kDesignWidth = 1200;
    static constexpr int kDesignHeight = 484;

    WidgetTop_2(int baseId, int channel, int bandCount, QWidget* parent = nullptr);

    void setGraphicEqMode(bool on);
    void setInputAndOutput(bool inputView);
    uint32_t bandSwitchMask() const;
    uint32_t bandSwitchState() const;

    int channel() const { return m_channel; }
    // The page keeps ownership of what these return; the pointers are valid only as long as it
    // lives.
    WidgetPass_2* passPanel() const { return m_pass; }
    WidgetCurveConfig* curveConfig() const { return m_curveConfig; }
    WidgetCurve* curve() const { return m_curve; }
    PushButtonSwitchText* eqToggle() const { return m_toggle; }
    WidgetBalanceShow* balanceShow() const { return m_balanceShow; }
    Label* separatorLine() const { return m_line; }

signals:
    void evt_tUI(SystemData* data);
    void evt_deal_Gain_Before(int ch, int num, float gain);
    void evt_ChannelValueChannge(int ch, float value);
    void evt_ChannelEqPAssChannge(int ch, int value);
    void evt_Hz_Q_valueChanged(QString HzValue, QString QValue);
    // Carries the state the toggle has after the click.
    void evt_balanceClicked(bool flag);
    void evt_freqTypeChanged(int index, int value);
    void evt_ShowLoadingDialog(bool value);
    void evt_HLPFChanged(int num, RV278ModeFilePFInfo* PF_Info);
    void evt_Channel_Phase(int ch, int value);
    void evt_Channel_Dealys(int ch, float value);

public slots:
    void on_ChannelEqPAssChannge(int ch, int value);
    void on_H_L_Btn_Switch(bool flas, int num);
    void updatePassData(uint32_t iValue);
    void on_balanceClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_channel;
    WidgetPass_2* m_pass = nullptr;
    WidgetCurveConfig* m_curveConfig = nullptr;
    WidgetCurve* m_curve = nullptr;
    PushButtonSwitchText* m_toggle = nullptr;
    WidgetBalanceShow* m_balanceShow = nullptr;
    // Held as a plain Label, though the constructor makes a PictureLabel.
    Label* m_line = nullptr;
};
