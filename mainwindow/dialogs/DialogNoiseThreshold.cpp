/*
 * Lets the user switch the noise gate, ask the amplifier for its threshold and write the shown
 * value back. The constructor picks a layout by language, decides from the source whether the
 * threshold can be used, and shows or hides the threshold controls to match the gate. Get emits a
 * read request; the reply comes in through on_action_11SetUIValue, which fills the edit and
 * unlocks Set. Set then sends what the edit holds. Requests leave through evt_dataChanged, and
 * this class does not delete them, so the receiver has to take them over.
 */
#include "mainwindow/dialogs/DialogNoiseThreshold.h"

#include "app/Language.h"
#include "app/NumericAttr.h"
#include "communication/records/PayloadType.h"
#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"

#include <QDebug>

using DialogStyles::byLanguage;
using DialogStyles::px;

namespace {
// Positions and sizes at the small form's scale; they go through px before use, so a new entry
// must not be enlarged beforehand.
struct Layout {
    int width;
    QPoint switchAt;
    QRect caption, hint, edit, get, set;
};
// Used for every language except Russian, whose longer texts need the wider window below.
const Layout kEnglish = {315, {154, 90}, {74, 90, 75, 14}, {1, 70, 313, 12},
                         {32, 120, 101, 26}, {144, 120, 64, 26}, {219, 120, 64, 26}};
const Layout kRussian = {455, {241, 90}, {111, 90, 127, 14}, {1, 70, 453, 14},
                         {62, 120, 101, 26}, {198, 121, 70, 26}, {298, 121, 84, 26}};

// Scales position and size alike, so the gaps between controls grow in step with the controls.
QRect scaledRect(const QRect& r, bool large)
{
    return QRect(px(r.x(), large), px(r.y(), large), px(r.width(), large), px(r.height(), large));
}
}  // namespace

DialogNoiseThreshold::DialogNoiseThreshold(int noiseEnable, int sourceMode, int sourceActive, int language,
                                           bool scaled, QWidget* parent)
    : DialogReset(parent), m_noiseEnable(noiseEnable)
{
    // The doubled form wears doubled sheets.
    const DialogFormSheets form(scaled);
    const QString warningStyle = StyleSheetMap["WidgetDlgTextWarn"];
    qDebug() << "噪声门阈值";
    const bool russian = language == LANGUAGE_RUSSIAN;
    const Layout& l = russian ? kRussian : kEnglish;
    DialogStyles::setupFrame(this, byLanguage(language, tr(" Noise gate threshold"), QStringLiteral("  Шумоподавление")),
                             l.width, 180, scaled);

    m_get = new PushButtonSystem(this);
    // The 0, 0, 1, 1 geometry is only a filler; the real rectangle comes from the layout in the
    // setGeometry call that follows. Set and the edit are built the same way.
    PushButtonSystem::setup(m_get, byLanguage(language, tr("获取"), QStringLiteral("Получить")), 0, 0, 1, 1,
                            StyleSheetMap["WidgetDlgButton"]);
    m_get->setGeometry(scaledRect(l.get, scaled));
    m_set = new PushButtonSystem(this);
    PushButtonSystem::setup(m_set, byLanguage(language, tr("设置"), QStringLiteral("Установить")), 0, 0, 1, 1,
                            StyleSheetMap["WidgetDlgButton"]);
    m_set->setGeometry(scaledRect(l.set, scaled));
    connect(m_get, &QPushButton::clicked, this, &DialogNoiseThreshold::on_action_11Get);
    // The button's checked state is passed only to satisfy the slot's float parameter. The slot
    // logs it, and the value written comes from the edit.
    connect(m_set, &QPushButton::clicked, this, [this](bool checked) { on_action_11Set(checked ? 1 : 0); });

    m_noiseSwitch = new PushButtonSwitchText(this);
    // Russian as the route matrix says it.
    // No padding spaces: the button centres its text.
    const QString offText = russian ? QString::fromUtf8("ВЫКЛ") : tr("OFF");
    const QString onText = russian ? QString::fromUtf8("ВКЛ") : tr("ON");
    PushButtonSwitchText::setup(m_noiseSwitch, offText, onText, px(l.switchAt.x(), scaled),
                                px(l.switchAt.y(), scaled), px(54, scaled), px(17, scaled),
                                StyleSheetMap["WidgetDlgNoise_ON"], StyleSheetMap["WidgetDlgNoise_OFF"], 3, 0,
                                SwitchInit{});

    m_caption = new Label(this);
    Label::setupRect(m_caption, byLanguage(language, tr(" Noise gate :"), QStringLiteral(" Шумоподавление:")),
                     scaledRect(l.caption, scaled), StyleSheetMap["WidgetDlgResetLabel"]);
    m_caption->setAlignment(Qt::AlignCenter);
    m_hint = new Label(this);
    Label::setupRect(m_hint, byLanguage(language, tr(" Keep the volume to minimum"),
                                        QStringLiteral(" Установите громкость на минимум")),
                     scaledRect(l.hint, scaled), StyleSheetMap["WidgetDlgTextWarn"]);
    m_hint->setAlignment(Qt::AlignCenter);

    NumericAttr attr;
    attr.unit = byLanguage(language, QStringLiteral(" dB"), QString::fromUtf8(" дБ"));
    // The limits are wide enough to hold the -88 placeholder as well as a reported threshold; the
    // upper display limit is applied separately when a reply arrives.
    attr.maximum = 10000;
    attr.minimum = -10000;
    attr.initial = kPlaceholderDb;
    attr.step = 0.1f;
    attr.decimals = 1;
    attr.deviceScale = 1;
    attr.requestKind = PAYLOAD_FLOAT;
    m_noiseThresholdEdit = new LineEditNum(this);
    LineEditNum::setup(m_noiseThresholdEdit, 0, 0, 1, 1, StyleSheetMap["WidgetDlgLineEdit"], attr);
    m_noiseThresholdEdit->setGeometry(scaledRect(l.edit, scaled));
    m_noiseThresholdEdit->setAlignment(Qt::AlignCenter);
    // The edit is for display only: its content changes through on_updateUi here and through
    // replies, so Set writes back a reported value and not a typed one.
    m_noiseThresholdEdit->setEnabled(false);
    m_noiseThresholdEdit->on_updateUi(kPlaceholderDb);

    // Both conditions are needed: mode 1 with active 1 is usable, while mode 3, or mode 1 with
    // active 0, is not. This is decided once, so a source change while the dialog is open has no
    // effect on it.
    m_sourceUsable = (sourceMode == 1 || sourceMode == 2) && sourceActive == 1;
    // With a usable source no warning is created and m_warning stays null, so callers of
    // warningLabel() must check for that.
    if (!m_sourceUsable) {
        m_warning = new Label(this);
        // Doubled with the rest: left small, the doubled title ran into it.
        if (russian)
            Label::setup(m_warning, QStringLiteral("Используйте при подключении по высокому/низкому уровню"), 20, 40,
                         405, 26, warningStyle);
        else
            Label::setup(m_warning, byLanguage(language, tr("Please set when playing high/low level"), QString()), 0,
                         40, 315, 26, warningStyle);
        m_warning->setGeometry(scaledRect(m_warning->geometry(), scaled));
        m_warning->setAlignment(Qt::AlignCenter);
        m_warning->setWordWrap(true);
    }
    m_get->setEnabled(m_sourceUsable);
    updateSetEnabled();

    // These are the widgets that disappear while the gate is off. The switch and its caption are
    // left out so that the gate can be turned on again, and the warning stays visible too.
    m_noiseWidgets = {m_hint, m_noiseThresholdEdit, m_get, m_set};
    // Set before the connection below: in the other order, opening the dialog could send a gate
    // request the user never made. Any non-zero state is shown as 3.
    m_noiseSwitch->setValue(quint8(m_noiseEnable != 0 ? 3 : 0));
    connect(m_noiseSwitch, &PushButtonSwitchText::evt_valueChanged, this, &DialogNoiseThreshold::on_getNoiseBtnValue);
    if (m_noiseEnable == 0)
        for (QWidget* w : m_noiseWidgets)
            w->hide();
}

// Called whenever one of its inputs may have changed. With a usable source but no reply yet, Get
// is enabled and Set is not; nothing here clears m_replyShown, so one valid reply unlocks Set
// until the dialog is destroyed.
void DialogNoiseThreshold::updateSetEnabled()
{
    m_set->setEnabled(m_sourceUsable && m_replyShown);
}

void DialogNoiseThreshold::on_getNoiseBtnValue()
{
    const int v = m_noiseSwitch->value();
    qDebug() << " num is :" << v;
    if (v != 0) {
        qDebug() << " on *****";
        for (QWidget* w : m_noiseWidgets)
            w->show();
    } else {
        qDebug() << " off *****";
        for (QWidget* w : m_noiseWidgets)
            w->hide();
    }
    // Stored before the signals go out, so a receiver that calls noiseEnable() already gets the
    // new state.
    m_noiseEnable = v;
    qDebug() << " m_noiseEnable" << v;
    emit evt_noiseEnableChanged(v);
    emit evt_dataChanged(DialogRequests::noiseGate(v));
}

void DialogNoiseThreshold::on_action_11Get()
{
    // The slot is public and can be called without the button, so the disabled button alone would
    // not stop a read.
    if (!m_sourceUsable)
        return;
    qDebug() << "on_action_11Get";
    emit evt_dataChanged(DialogRequests::noiseThresholdRead());
}

void DialogNoiseThreshold::on_action_11Set(float value)
{
    qDebug() << "on_action_11Set" << value;
    // The button's enabled state doubles as the permission to write, which also covers direct
    // calls to this public slot.
    if (!m_set->isEnabled())
        return;
    // Rounded to the one decimal the edit displays, so -62.34 is sent as -62.3.
    const float t = DialogRequests::oneDecimal(m_noiseThresholdEdit->deviceValue());
    qDebug() << "on_action_11Set = " << t;
    emit evt_dataChanged(DialogRequests::noiseThresholdWrite(t));
}

void DialogNoiseThreshold::on_action_11SetUIValue(float value)
{
    qDebug() << "on_action_11SetUIValue" << value;
    if (!(value == value))  // not a number: nothing to show
        return;
    // Caps the display at -55: a reply of -40 is shown as -55, while -70 stays -70. Set reads the
    // edit, so it would write the capped value.
    m_noiseThresholdEdit->setDeviceValue(qMin(value, kHighestShownDb));
    m_replyShown = true;
    // Must follow the flag above, or Set would stay disabled after the first reply.
    updateSetEnabled();
}
