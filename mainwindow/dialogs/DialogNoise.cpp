/*
 * Builds a small fixed-size window around one on/off switch and passes each change on as a signal.
 * The handler is connected after the switch has its starting state, so building the window reports
 * nothing. On a change, the handler reads the new value back from the switch, shows the volume
 * hint only while it is non-zero, and then emits it.
 */
#include "mainwindow/dialogs/DialogNoise.h"

#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "widgets/Label.h"
#include "widgets/PushButtonSwitchText.h"

DialogNoise::DialogNoise(int value, QWidget* parent) : Dialog(parent)
{
    // Never doubled: the small form's sheets at any width of the window.
    const DialogFormSheets form(false);
    resize(312, 140);
    setupTitleBar();
    setTitle(tr(" 噪声门阈值"));
    m_caption = new Label(this);
    Label::setup(m_caption, tr("静噪功能："), 20, 57, 75, 14, StyleSheetMap["WidgetDlgLabelText"]);
    m_switch = new PushButtonSwitchText(this);
    PushButtonSwitchText::setup(m_switch, tr("  关"), tr("开  "), 92, 55, 44, 17, StyleSheetMap["WidgetDlgNoise_ON"],
                                StyleSheetMap["WidgetDlgNoise_OFF"], 3, 0, SwitchInit{value != 0, 0, 0});
    m_hint = new Label(this);
    Label::setup(m_hint, tr("请将主机音量调到最小"), 5, 117, 180, 12, StyleSheetMap["WidgetDlgTextWarn"]);
    m_failure = new Label(this);
    Label::setup(m_failure, tr("噪声检测失败"), 180, 117, 200, 12, StyleSheetMap["WidgetDlgTextWarn"]);
    // The hint starts out matching the switch, because the handler that updates it runs only on
    // later changes.
    m_hint->setVisible(value != 0);
    m_failure->hide();
    connect(m_switch, &PushButtonSwitchText::evt_valueChanged, this, &DialogNoise::on_noiseEnableClick);
}

void DialogNoise::on_noiseEnableClick()
{
    const int v = m_switch->value();
    m_hint->setVisible(v != 0);
    emit evt_noiseEnable(v);
}

void DialogNoise::on_noiseAutoClick()
{
    emit evt_noiseAuto();
}
