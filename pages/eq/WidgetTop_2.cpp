/*
 * Builds a channel's EQ page and joins its parts by signals. An edit in the band or crossover
 * panel goes to the graph, and a change on the graph comes back to the panels, while records and
 * channel values are passed on to the page's owner. The curve model must exist before the panels
 * and graph are built. Each time the page is shown, both panels reload from that model, which
 * picks up changes made while it was hidden.
 */
#include "pages/eq/WidgetTop_2.h"

#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"

#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "eq/InfoShowGroup.h"
#include "eq/PushButtonEQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "pages/eq/WidgetBalanceShow.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetPass_2.h"
#include "widgets/Label.h"
#include "widgets/PictureLabel.h"
#include "widgets/PushButtonSwitchText.h"

// All parts get this page as parent, so Qt deletes them with it. They sit at fixed positions
// within the design size.
WidgetTop_2::WidgetTop_2(int baseId, int channel, int bandCount, QWidget* parent)
    : Widget(parent), m_channel(channel)
{
    // Sheet first: set on a page already holding its panels it would restyle them all.
    resize(kDesignWidth, kDesignHeight);
    setStyleSheet(StyleSheetMap["WidgetNQGFMain"]);
    // The sheet's background fills the page: a page switch need not repaint
    // the window, title bar and bottom bar beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // First: the panels and the graph add their bands to, and read, this model.
    CurveDataManager::instance()->createChannelCurveData(channel);

    m_pass = new WidgetPass_2(baseId + 5, channel, this);
    m_pass->move(930, 25);
    m_curveConfig = new WidgetCurveConfig(baseId + 8, channel, bandCount, this);
    m_curveConfig->move(10, 227);
    UIGlobalConfig::instance()->appendToFocusGroup(channel, m_pass->focusWidgets());
    m_curve = new WidgetCurve(channel, this);
    m_curve->move(8, 60);

    m_toggle = new PushButtonSwitchText(this);
    m_toggle->hide();
    PushButtonSwitchText::setup(m_toggle, tr("参数\n均衡"), tr("图示\n均衡"), 11, 187, 37, 36,
                                StyleSheetMap["WidgetTopCurve_ON"], StyleSheetMap["WidgetTopCurve_OFF"],
                                1, 0, {});

    // Signals connected to signals are passed on without a slot here. A click on the toggle goes
    // through on_balanceClicked instead, because its state has to be added.
    connect(m_toggle, &QPushButton::clicked, this, &WidgetTop_2::on_balanceClicked);
    connect(m_curveConfig, &WidgetCurveConfig::evt_Hz_Q_valueChanged, this, &WidgetTop_2::evt_Hz_Q_valueChanged);
    connect(m_curveConfig, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_curveConfig, &WidgetCurveConfig::evt_ShowLoadingDialog, this, &WidgetTop_2::evt_ShowLoadingDialog);
    connect(m_pass, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_curveConfig, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);
    connect(m_pass, &WidgetPass_2::evt_HLPFChanged, this, &WidgetTop_2::evt_HLPFChanged);
    connect(m_curveConfig, &WidgetCurveConfig::evt_ChannelValueChannge, this,
            &WidgetTop_2::evt_ChannelValueChannge);
    connect(m_curveConfig, &WidgetCurveConfig::evt_ChannelEqPAssChannge, this,
            &WidgetTop_2::evt_ChannelEqPAssChannge);
    connect(m_pass, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);
    connect(m_pass, &WidgetPass_2::evt_drawOnPainting, m_curve, &WidgetCurve::on_drawOnPainting);
    connect(m_curveConfig, &WidgetCurveConfig::evt_drawOnPainting, m_curve, &WidgetCurve::on_drawOnPainting);
    // The return path from graph to panels. A click on a marker goes to both panels, while curve
    // changes are split: evt_CurveChanged for the bands, evt_CurvePFChanged for the crossover.
    connect(m_curve, &WidgetCurve::evt_CurveChanged, m_curveConfig, &WidgetCurveConfig::on_CurveChanged);
    connect(m_curve, &WidgetCurve::evt_EQButtonClick, m_curveConfig, &WidgetCurveConfig::on_EQButtonClick);
    connect(m_pass, &WidgetPass_2::evt_ByPass_H_L_Freq, m_curve, &WidgetCurve::evt_ByPass_H_L_Freq);
    connect(m_curve, &WidgetCurve::evt_CurvePFChanged, m_pass, &WidgetPass_2::on_CurvePFChanged);
    connect(m_curve, &WidgetCurve::evt_EQButtonClick, m_pass, &WidgetPass_2::on_EQButtonClick);
    connect(m_curveConfig, &WidgetCurveConfig::evt_ConfigChanged, m_curve, &WidgetCurve::evt_ConfigChanged);
    connect(m_curveConfig, &WidgetCurveConfig::evt_ConfigLightChanged, m_curve,
            &WidgetCurve::evt_ConfigLightChanged);
    connect(m_curveConfig, &WidgetCurveConfig::evt_PEQPASSChanged, m_curve, &WidgetCurve::evt_PEQPASSChanged);
    connect(m_pass, &WidgetPass_2::evt_ConfigPFChanged, m_curve, &WidgetCurve::evt_ConfigPFChanged);
    connect(m_pass, &WidgetPass_2::evt_ConfigLightChanged, m_curve, &WidgetCurve::evt_ConfigLightChanged);
    connect(m_pass, &WidgetPass_2::evt_ChannelValueChannge, this, &WidgetTop_2::evt_ChannelValueChannge);
    connect(m_pass, &WidgetPass_2::evt_Channel_Phase, this, &WidgetTop_2::evt_Channel_Phase);
    connect(m_pass, &WidgetPass_2::evt_Channel_Dealys, this, &WidgetTop_2::evt_Channel_Dealys);
    connect(m_curveConfig, &WidgetCurveConfig::evt_deal_Gain_Before, this, &WidgetTop_2::evt_deal_Gain_Before);
    connect(m_curveConfig, &WidgetCurveConfig::evt_tUI, this, &WidgetTop_2::evt_tUI);
    // Runs inward, unlike the page's other signals: emitting it on the page reaches the crossover
    // panel.
    connect(this, &WidgetTop_2::evt_freqTypeChanged, m_pass, &WidgetPass_2::on_freqTypeChanged);
    connect(m_pass, &WidgetPass_2::H_L_Btn_Switch, this, &WidgetTop_2::on_H_L_Btn_Switch);

    // The balance strip and the separator line share the position 48, 192. Both stay hidden until
    // setGraphicEqMode shows one of them.
    m_balanceShow = new WidgetBalanceShow(this);
    m_balanceShow->move(48, 192);
    m_balanceShow->hide();
    m_line = new PictureLabel(QStringLiteral(":/res/img/K64_PC/sound_bg.png"), this);
    m_line->setGeometry(48, 192, 961, 26);
    m_line->hide();
    // Later siblings are stacked above earlier ones in Qt, so without this the graph, strip and
    // line would cover the band panel where they overlap it.
    m_curveConfig->raise();
}

// Brings toggle, graph, band panel and strip into the same mode. They must change together, since
// the strip takes the line's place only in graphic mode.
void WidgetTop_2::setGraphicEqMode(bool on)
{
    m_toggle->setValue(on ? 1 : 0);
    m_curve->paintingWidget()->setGraphicEqMode(on);
    m_curveConfig->setGraphicEqMode(on);
    m_balanceShow->setVisible(on);
    m_line->setVisible(!on);
}

void WidgetTop_2::setInputAndOutput(bool inputView)
{
    m_curveConfig->setInputAndOutput(inputView);
}

uint32_t WidgetTop_2::bandSwitchMask() const
{
    return m_curveConfig->bandSwitchMask();
}

uint32_t WidgetTop_2::bandSwitchState() const
{
    return m_curveConfig->bandSwitchMask();
}

void WidgetTop_2::on_ChannelEqPAssChannge(int, int) {}

void WidgetTop_2::on_H_L_Btn_Switch(bool flas, int num)
{
    // flas true means the high-pass marker, false the low-pass one. The crossover panel sends num
    // 0 for a bypassed side or one with slope 0, which makes its marker unusable. A marker that
    // does not exist is passed over.
    PushButtonEQ* marker = m_curve->paintingWidget()->marker(flas ? BAND_KEY_HPF : BAND_KEY_LPF);
    if (marker)
        marker->setEnabled(num != 0);
}

void WidgetTop_2::updatePassData(uint32_t iValue)
{
    m_curveConfig->setBandSwitches(iValue);
}

void WidgetTop_2::on_balanceClicked()
{
    // Only reports the wish. The page itself changes mode when setGraphicEqMode is called.
    emit evt_balanceClicked(m_toggle->value() != 0);
}

void WidgetTop_2::showEvent(QShowEvent* event)
{
    Widget::showEvent(event);
    // Every band is reported in turn: the read-out stays as the user left it.
    InfoShowGroup* readout = m_curve->paintingWidget()->infoGroup();
    // The hold must enclose both reloads: their signals reach the graph directly, within the
    // calls, so every band has been reported before endRefresh. Without a read-out the panels are
    // reloaded all the same.
    if (readout)
        readout->beginRefresh();
    m_curveConfig->refreshFromCurveData();
    m_pass->refreshFromCurveData();
    if (readout)
        readout->endRefresh();
}
