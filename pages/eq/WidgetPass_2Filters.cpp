// The filter model of the crossover panel: edits of frequency, family, slope
// and bypass, the curve bands on the graph and the 400 ms request tick.
#include "pages/eq/WidgetPass_2.h"

#include "app/DeviceLimitInfo.h"
#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "widgets/Combobox.h"
#include "widgets/Dialog.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/SliderEditGrid.h"
#include "widgets/WidgetSliderGroup.h"

#include <QDebug>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <cmath>
#include <cstring>

namespace {
// Turns edits of the two crossover filters into model fields, curve bands and write requests. A
// handler picks a Side, which points at the fields and controls of one filter, changes the model
// through it, then typically redraws the band and calls prepareRequest. That keeps the newest
// state per filter until on_timeout sends it and reports the pair for linked channels. A filter
// switched off or bypassed is parked: its band moves outside 20 to 20000 Hz while the model keeps
// the real frequency for its return.
const int kHighCodes[9] = {0, EQ_HPF_6, EQ_HPF_12, EQ_HPF_18, EQ_HPF_24, EQ_HPF_30, EQ_HPF_36, EQ_HPF_42, EQ_HPF_48};
const int kLowCodes[9] = {0, EQ_LPF_6, EQ_LPF_12, EQ_LPF_18, EQ_LPF_24, EQ_LPF_30, EQ_LPF_36, EQ_LPF_42, EQ_LPF_48};

// A limit of the device block, used only when it is a frequency the
// controls can hold; otherwise the start value.
float deviceLimit(float v, float fallback)
{
    // Both ends are accepted. A limit of 0 or NaN gives the start value, so deviceLimit(0, 300) is
    // 300.
    return std::isfinite(v) && v >= 20 && v <= 20000 ? v : fallback;
}
}  // namespace

int WidgetPass_2::linkwitzSlope(int position)
{
    // Rounding 1 down like the other odd positions would give 0, which switches the filter off.
    if (position == 1)
        return 2;
    return position % 2 == 1 ? position - 1 : position;
}

void WidgetPass_2::snapLinkwitzSlope(bool high)
{
    const Side s = side(high);
    const int value = s.slopeSlider->value();
    // The family comes from the slider, not the model, so this also works before the model has
    // followed the type slider.
    if (s.typeSlider->value() != CROSSOVER_LINKWITZ || value % 2 == 0)
        return;
    // The slope shown and drawn is the last even position taken.
    const int shown = *s.slope;
    // Not blocked, so a changed value still emits valueChanged. With slope 4 shown and the handle
    // left on 5 it returns to 4; if the model still holds an odd slope, say 3, the position itself
    // is rounded, 5 to 4.
    s.slopeSlider->setValue(shown % 2 == 0 && shown >= 0 && shown <= 8 ? shown : linkwitzSlope(value));
}

int WidgetPass_2::slopeCode(int position, bool highPass)
{
    // Guards the nine-entry tables; position 0 means off and has no filter type.
    if (position < 1 || position > 8)
        return 0;
    return highPass ? kHighCodes[position] : kLowCodes[position];
}

float WidgetPass_2::familyQ(int family)
{
    switch (family) {
    case CROSSOVER_LINKWITZ:
        return 0.64f;
    case CROSSOVER_BESSEL:
        return 0.72f;
    case CROSSOVER_BUTTERWORTH:
        return 0.67f;
    default:
        return 0.72f;
    }
}

// The initialisers are positional and must follow the field order of Side. The value pointers lead
// into the panel, so writing through them changes the model. The control pointers are copied as
// they are now, so take a Side only after the controls have been built.
WidgetPass_2::Side WidgetPass_2::side(bool high)
{
    if (high)
        return {true, BAND_KEY_HPF, &m_highHz, &m_highFilterCode, &m_highQ, &m_highFamily, &m_highSlope,
                &m_highInactive, m_highHzGroup, m_highTypeSlider, m_highSlopeSlider, m_highTypeText,
                m_highSlopeText, m_PushButton_H_Pass, m_highTypeList, m_highSlopeList};
    return {false, BAND_KEY_LPF, &m_lowHz, &m_lowFilterCode, &m_lowQ, &m_lowFamily, &m_lowSlope,
            &m_lowInactive, m_lowHzGroup, m_lowTypeSlider, m_lowSlopeSlider, m_lowTypeText,
            m_lowSlopeText, m_PushButton_L_Pass, m_lowTypeList, m_lowSlopeList};
}

void WidgetPass_2::writeBand(const Side& s, float freq)
{
    CurveInfo info;
    info.filterType = static_cast<int>(*s.code);
    info.q = *s.q;
    info.gain = 0;
    // The frequency is a parameter rather than *s.hz so that park can draw a band elsewhere
    // without losing the frequency the user set.
    info.freq = freq;
    info.crossoverType = *s.family;
    info.crossoverSlope = s.slopeSlider->value();
    m_curveManager->updateBand(m_channel, s.key, info);
    emit evt_drawOnPainting();
}

void WidgetPass_2::writeBandAt(const Side& s)
{
    writeBand(s, *s.hz);
}

int WidgetPass_2::shownSlope(int family, int position, int shown)
{
    // A held Linkwitz handle passes odd positions that are neither shown nor drawn.
    return family == CROSSOVER_LINKWITZ && position % 2 == 1 ? shown : position;
}

RV278ModeFilePFInfo WidgetPass_2::requestInfo(const Side& s) const
{
    RV278ModeFilePFInfo info;
    float f = *s.hz;
    // The negated comparison also catches NaN. A high-pass at the parked 19.6 Hz is sent as 20, a
    // low-pass at 20601 Hz as 20000.
    if (s.high && !(f >= 20))
        f = 20;
    if (!s.high && !(f <= 20000))
        f = 20000;
    info.frequency = f;
    // With a Linkwitz handle held on 5 while 4 is shown, the request carries 4.
    info.slope = static_cast<uint8_t>(shownSlope(s.typeSlider->value(), s.slopeSlider->value(), *s.slope));
    info.type = static_cast<uint8_t>(s.typeSlider->value());
    info.bypass = static_cast<uint8_t>(s.bypass->value());
    return info;
}

void WidgetPass_2::prepareRequest(const Side& s)
{
    // Values set while the panel is being built are not user edits and must not be written to the
    // amplifier.
    if (m_building)
        return;
    const int i = s.high ? 0 : 1;
    // A full snapshot replaces the one waiting, so a drag through many values leaves one request
    // per filter with the last state.
    m_pendingRequest[i] = requestInfo(s);
    m_requestPending[i] = true;
    // A running timer is left alone. Restarting it on each edit would hold the request back for as
    // long as a drag goes on.
    if (!m_timer->isActive())
        m_timer->start();
}

void WidgetPass_2::park(bool high, bool report)
{
    // The panel is the context object, so the call is dropped if the panel is destroyed within the
    // delay.
    QTimer::singleShot(kParkMs, this, [this, high, report]() {
        // The side is read when the delay ends, not when park was called, because the user may
        // have switched the filter back on meanwhile.
        const Side s = side(high);
        // Only a filter that is still off or bypassed leaves the graph.
        if (s.slopeSlider->value() != 0 && s.bypass->value() == 0)
            return;
        writeBand(s, high ? kParkedHpfHz : kParkedLpfHz);
        emit evt_ConfigPFChanged(s.key);
        if (report) {
            if (high)
                emit evt_ByPass_H_L_Freq(0, 1, m_highHz);
            else
                emit evt_ByPass_H_L_Freq(1, 1, m_lowHz);
        }
    });
}

// The slope slider is left out on purpose: at slope 0 these controls are disabled, and moving the
// slope off 0 is what enables them again.
void WidgetPass_2::setSideControlsEnabled(const Side& s, bool enabled)
{
    s.typeSlider->setEnabled(enabled);
    s.group->setEnabled(enabled);
    s.bypass->setEnabled(enabled);
}

void WidgetPass_2::setHpfControlsDisabled(bool disabled)
{
    setSideControlsEnabled(side(true), !disabled);
}

void WidgetPass_2::setLpfControlsDisabled(bool disabled)
{
    setSideControlsEnabled(side(false), !disabled);
}

float WidgetPass_2::onShownStep(WidgetSliderGroup* group, float hz)
{
    // A slider or a marker lands between the steps the edit shows.
    const float shown = SliderEditGrid::onGrid(hz, group->edit()->decimals());
    // The second test matters when the edit already shows the right number but the slider or
    // marker sits between two steps; the group is then still moved to the step.
    if (shown != group->edit()->value() || shown != hz)
        group->on_curveChanged(shown);
    return shown;
}

void WidgetPass_2::on_HzChanged_1(double value)
{
    // The stepped number is stored before anything else uses it, so the other filter's limit, the
    // band and the request all carry what the edit shows.
    m_highHz = onShownStep(m_highHzGroup, static_cast<float>(value));
    m_lowHzGroup->setFrequencyLowerLimit(m_highHz);
    const Side s = side(true);
    writeBandAt(s);
    prepareRequest(s);
    emit evt_ConfigPFChanged(BAND_KEY_HPF);
}

void WidgetPass_2::on_HzChanged_2(double value)
{
    m_lowHz = onShownStep(m_lowHzGroup, static_cast<float>(value));
    // Each filter's frequency bounds the other: with the low-pass at 3000 Hz, the upper limit of
    // the high-pass becomes 3000.
    m_highHzGroup->setFrequencyUpperLimit(m_lowHz);
    const Side s = side(false);
    writeBandAt(s);
    prepareRequest(s);
    emit evt_ConfigPFChanged(BAND_KEY_LPF);
}

void WidgetPass_2::on_text_QSldier(int value)
{
    bool high;
    // The side is known only from the sender, so a direct call, which has no matching sender, does
    // nothing.
    if (sender() == m_highTypeSlider)
        high = true;
    else if (sender() == m_lowTypeSlider)
        high = false;
    else
        return;
    const Side s = side(high);
    qDebug() << (high ? "H__________Value is ------" : "L__________Value is ------") << value;
    s.typeText->setText(m_typeList.value(value));
    s.typeText->setAlignment(Qt::AlignCenter);
    if (value == CROSSOVER_LINKWITZ) {
        // Linkwitz has even slopes only, so switching family can change the slope too: position 5
        // becomes 4, and its filter code changes with it.
        const int p = linkwitzSlope(s.slopeSlider->value());
        qDebug() << (high ? "宁克-------H--------" : "宁克-----L----------") << p;
        s.slopeText->setText(m_slopeList.value(p));
        s.slopeText->setAlignment(Qt::AlignCenter);
        // Steps of two keep keyboard and page moves on even positions; dragging can still pass odd
        // ones, which the slope handler deals with.
        s.slopeSlider->setSingleStep(2);
        s.slopeSlider->setPageStep(2);
        {
            // Without the blocker, valueChanged could run the slope handler halfway through this
            // one, before the new Q and family are stored.
            const QSignalBlocker block(s.slopeSlider);
            s.slopeSlider->setValue(p);
        }
        // At slope 0 the old filter code stays, since slopeCode would give 0 and the band would
        // lose its type.
        if (p != 0)
            *s.code = static_cast<float>(slopeCode(p, high));
        *s.slope = p;
        if (p == 0) {
            setSideControlsEnabled(s, false);
            *s.inactive = 1;
            park(high, false);
        }
        *s.q = familyQ(CROSSOVER_LINKWITZ);
        *s.family = CROSSOVER_LINKWITZ;
    } else {
        // The other families take odd slopes as well, so single steps come back.
        s.slopeSlider->setSingleStep(1);
        s.slopeSlider->setPageStep(1);
        *s.family = value;
        *s.q = familyQ(value);
    }
    // Must come after family, Q and code are stored, because writeBand reads them through the
    // Side. A filter that is off is drawn here at its own frequency first and parked 100 ms later.
    writeBandAt(s);
    emit evt_ConfigPFChanged(s.key);
    prepareRequest(s);
}

void WidgetPass_2::on__text_QSldier_Slpoe(int value)
{
    bool high;
    if (sender() == m_highSlopeSlider)
        high = true;
    else if (sender() == m_lowSlopeSlider)
        high = false;
    else
        return;
    const Side s = side(high);
    qDebug() << (high ? " H Slpoe***" : " L Slope ***") << value;
    // Odd positions pass by while a Linkwitz handle is dragged: ignored,
    // and whatever is pending stays pending. One that stays (handle let go,
    // or set without a drag) goes back to the slope shown.
    if (s.typeSlider->value() == CROSSOVER_LINKWITZ && value % 2 == 1) {
        // During a drag the handle is left under the mouse; snapping it back would stop it from
        // ever reaching the next even position.
        if (!s.slopeSlider->isSliderDown())
            snapLinkwitzSlope(high);
        return;
    }
    s.slopeText->setText(m_slopeList.value(value));
    s.slopeText->setAlignment(Qt::AlignCenter);
    // Slope 0 keeps the last filter code, as in the family handler.
    if (value >= 1 && value <= 8)
        *s.code = static_cast<float>(slopeCode(value, high));
    *s.slope = value;
    if (value == 0) {
        setSideControlsEnabled(s, false);
        *s.inactive = 1;
        emit H_L_Btn_Switch(high, 0);
        park(high, true);
    } else {
        setSideControlsEnabled(s, true);
        // Back from off: active unless the filter is bypassed.
        *s.inactive = s.bypass->value() != 0 ? 1 : 0;
        emit H_L_Btn_Switch(high, 1);
        // On the way back the frequency of the other filter is reported, while park reports the
        // filter's own.
        if (high)
            emit evt_ByPass_H_L_Freq(1, 1, m_lowHz);
        else
            emit evt_ByPass_H_L_Freq(0, 1, m_highHz);
    }
    writeBandAt(s);
    emit evt_ConfigPFChanged(s.key);
    prepareRequest(s);
}

void WidgetPass_2::runBypassDialog(bool* confirmed)
{
    auto* dialog = new DialogReset(this);
    auto* ok = new PushButtonSystem(dialog);
    auto* cancel = new PushButtonSystem(dialog);
    auto* first = new Label(dialog);
    auto* second = new Label(dialog);
    ok->setObjectName(QStringLiteral("bypassOk"));
    cancel->setObjectName(QStringLiteral("bypassCancel"));
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Child positions are multiplied here, whereas the panel gets its plain size together with
    // m_scaled.
    const int k = m_scaled ? 2 : 1;
    DialogFormSheets form(m_scaled);  // the doubled form wears doubled sheets
    if (m_language == 0 || m_language == 2) {
        const bool en = m_language == 0;
        // The Russian text needs the wider panel. The labels use w - 2 from x = 1, which leaves
        // one unit free on each side.
        const int w = en ? 335 : 490;
        DialogReset::setupPanel(dialog, en ? tr("  HPF Bypass") : tr("  ФВЧ Байпас"), w, 194, m_scaled);
        Label::setup(first, en ? tr("Warning!") : tr("Внимание!"), 1 * k, 60 * k, (w - 2) * k, 26 * k,
                     StyleSheetMap["WidgetDlgTextWarn"]);
        Label::setup(second,
                     en ? tr("The high-pass filter will be disabled.")
                        : tr("Фильтр высоких частот будет отключен."),
                     1 * k, 90 * k, (w - 2) * k, 26 * k, StyleSheetMap["WidgetDlgResetLabel"]);
        // Both layouts leave 23 between the buttons: 33 + 120 = 153 up to 176, and 113 + 120 = 233
        // up to 256.
        const int okX = en ? 33 : 113;
        const int cancelX = en ? 176 : 256;
        // Without its high pass a tweeter takes the full range: OK wears the
        // danger colour, and a stray Enter keeps the filter.
        PushButtonSystem::setup(ok, tr("OK"), okX * k, 137 * k, 120 * k, 26 * k, DialogReset::dangerButtonSheet());
        PushButtonSystem::setup(cancel, en ? tr("Cancel") : tr("Отмена"), cancelX * k, 137 * k, 120 * k,
                                26 * k, StyleSheetMap["WidgetDlgButton"]);
    } else {
        dialog->setupTitleBar();
        DialogReset::applyPanelLook(dialog, m_scaled);
    }
    // Buttons in a QDialog are auto-default, so keyboard focus on OK would otherwise make it the
    // button that Enter presses.
    ok->setAutoDefault(false);
    cancel->setDefault(true);
    first->setAlignment(Qt::AlignCenter);
    second->setAlignment(Qt::AlignCenter);
    form.end();
    *confirmed = dialog->exec() == QDialog::Accepted;
    // The buttons and labels are children of the dialog and go with it. Closing by Escape also
    // ends as not accepted.
    dialog->deleteLater();
}

void WidgetPass_2::on_deal_H_L_ByPass()
{
    if (sender() == m_PushButton_H_Pass) {
        const Side s = side(true);
        // Kept because the marker is overwritten before the user has answered; a cancel must put
        // it back.
        const int wasInactive = m_highInactive;
        m_highInactive = m_PushButton_H_Pass->value();
        if (m_PushButton_H_Pass->value() != 0) {
            // The dialog runs its own event loop: no tick meanwhile, and the
            // edits pending before it are kept for after it.
            RV278ModeFilePFInfo saved[2] = {m_pendingRequest[0], m_pendingRequest[1]};
            const bool savedPending[2] = {m_requestPending[0], m_requestPending[1]};
            m_requestPending[0] = m_requestPending[1] = false;
            m_timer->stop();
            // The switch shows bypassed only once the user has confirmed.
            m_PushButton_H_Pass->setOff();
            bool confirmed = false;
            runBypassDialog(&confirmed);
            // Restoring overwrites whatever was prepared while the dialog was open; the state
            // before it wins.
            m_pendingRequest[0] = saved[0];
            m_pendingRequest[1] = saved[1];
            m_requestPending[0] = savedPending[0];
            m_requestPending[1] = savedPending[1];
            if (m_requestPending[0] || m_requestPending[1])
                m_timer->start();
            if (!confirmed) {
                qDebug() << "取消 and return";
                m_highInactive = wasInactive;
                // The switch is already off again, and the edits from before the dialog go out
                // with the restarted timer.
                return;
            }
            m_PushButton_H_Pass->setOn();
            qDebug() << "确认";
            emit evt_ByPass_H_L_Freq(0, 1, m_highHz);
            // Edits from before the dialog are sent now as a request of their own; prepareRequest
            // below would replace the high-pass one with the bypassed state.
            on_timeout();
            park(true, false);
        }
        if (m_highInactive == 0) {
            qDebug() << "m_highHz------ " << m_highHz;
            writeBandAt(s);
            emit evt_ConfigPFChanged(BAND_KEY_HPF);
            emit evt_ByPass_H_L_Freq(1, 1, m_lowHz);
        }
        // Has to follow setOn, since the bypass byte is read from the switch.
        prepareRequest(s);
        qDebug() << "m_PushButton_H_Pass ";
        // Here the slope slider is disabled too, but not the bypass switch, which is the way back.
        const bool off = m_PushButton_H_Pass->value() == 0;
        m_highTypeSlider->setEnabled(off);
        m_highSlopeSlider->setEnabled(off);
        m_highHzGroup->setEnabled(off);
        emit H_L_Btn_Switch(true, off ? 1 : 0);
    } else if (sender() == m_PushButton_L_Pass) {
        const Side s = side(false);
        // The low-pass is bypassed at once, without a dialog, so no pending edits need saving.
        m_lowInactive = m_PushButton_L_Pass->value();
        if (m_PushButton_L_Pass->value() == 0) {
            m_lowHzGroup->setFrequencyLowerLimit(m_highHz);
            emit evt_ByPass_H_L_Freq(0, 1, m_highHz);
        } else {
            m_highHzGroup->setFrequencyUpperLimit(m_lowHz);
            emit evt_ByPass_H_L_Freq(1, 1, m_lowHz);
        }
        // Bypassing does not alter m_lowHz, so the request still carries the set frequency next to
        // the bypass byte.
        prepareRequest(s);
        if (m_lowInactive == 0) {
            qDebug() << "m_lowHz------ " << m_lowHz;
            writeBandAt(s);
            emit evt_ConfigPFChanged(BAND_KEY_LPF);
        } else {
            park(false, false);
        }
        qDebug() << "m_PushButton_L_Pass ";
        const bool off = m_PushButton_L_Pass->value() == 0;
        m_lowTypeSlider->setEnabled(off);
        m_lowSlopeSlider->setEnabled(off);
        m_lowHzGroup->setEnabled(off);
        emit H_L_Btn_Switch(false, off ? 1 : 0);
    }
}

void WidgetPass_2::on_timeout()
{
    if (!m_requestPending[0] && !m_requestPending[1])
        return;
    const bool send[2] = {m_requestPending[0], m_requestPending[1]};
    // Cleared before any signal goes out, so an edit made by a connected slot sets its flag again
    // and is not lost.
    m_requestPending[0] = m_requestPending[1] = false;
    // During a bulk load the pending edits are dropped, not postponed, as their flags are already
    // cleared.
    if (BulkLoadFlag)
        return;
    for (int i = 0; i < 2; ++i) {
        if (!send[i])
            continue;
        auto* data = new RequestData();
        data->payloadType = m_requestKind;
        // The low-pass id directly follows the high-pass id, so index 1 addresses it.
        data->moduleId = m_hpfModuleId + i;
        data->command = CMD_WRITE;
        // The struct is copied as raw bytes, so its field order and sizes are the layout of the
        // payload.
        std::memcpy(data->payload, &m_pendingRequest[i], sizeof(RV278ModeFilePFInfo));
        emit evt_dataChanged(data);
    }
    // Linked channels take what was sent, and the other filter as it stands.
    for (int i = 0; i < 2; ++i)
        m_sentPair[i] = send[i] ? m_pendingRequest[i] : requestInfo(side(i == 0));
    // The receiver gets a pointer to the panel's own array, which the next tick overwrites; a slot
    // that needs the pair later must copy it.
    emit evt_HLPFChanged(m_channel, m_sentPair);
}

void WidgetPass_2::on_highConfigLightChanged(bool flag)
{
    emit evt_ConfigLightChanged(BAND_KEY_HPF, flag);
}

void WidgetPass_2::on_lowConfigLightChanged(bool flag)
{
    emit evt_ConfigLightChanged(BAND_KEY_LPF, flag);
}

void WidgetPass_2::on_EQButtonClick(int num)
{
    if (num == BAND_KEY_HPF)
        m_highHzGroup->on_itemEQButtonActivate();
    else if (num == BAND_KEY_LPF)
        m_lowHzGroup->on_itemEQButtonActivate();
}

void WidgetPass_2::on_CurvePFChanged(int num)
{
    const bool high = num == BAND_KEY_HPF;
    if (!high && num != BAND_KEY_LPF)
        return;
    const CurveInfo* info = m_curveManager->bandInfo(m_channel, num);
    // A channel without this band leaves the panel as it is.
    if (!info)
        return;
    const float hz = onShownStep(high ? m_highHzGroup : m_lowHzGroup, info->freq);
    // The band is const here, so a corrected copy is written back through updateBand.
    if (hz != info->freq) {
        // The curve takes the frequency the boxes keep and the request carries.
        CurveInfo band = *info;
        band.freq = hz;
        m_curveManager->updateBand(m_channel, num, band);
    }
    if (high) {
        m_highHz = hz;
        m_highHzGroup->on_curveChanged(m_highHz);
        m_lowHzGroup->setFrequencyLowerLimit(m_highHz);
    } else {
        m_lowHz = hz;
        m_lowHzGroup->on_curveChanged(m_lowHz);
        m_highHzGroup->setFrequencyUpperLimit(m_lowHz);
    }
    prepareRequest(side(high));
}

void WidgetPass_2::on_freqTypeChanged(int index, int value)
{
    if (index != m_channel)
        return;
    qDebug() << "on_freqTypeChanged" << index << value;
    const DeviceLimitInfo& d = g_deviceLimitInfo;
    float minFreq = deviceLimit(d.minFreq, 20);
    float maxFreq = deviceLimit(d.maxFreq, 20000);
    // Each limit may be valid alone and the pair still unusable, such as 500 to 300; both then
    // return to the full range.
    if (!(minFreq < maxFreq)) {
        minFreq = 20;
        maxFreq = 20000;
    }
    // Lifts the limits that the old frequencies had set on each other, so that the new pair is not
    // held to them.
    m_highHzGroup->setFrequencyUpperLimit(maxFreq);
    m_lowHzGroup->setFrequencyLowerLimit(minFreq);
    m_highHzGroup->storeFrequencyLowerLimit(20);
    float hpf = 0;
    float lpf = 0;
    switch (value) {
    case 1:
        hpf = deviceLimit(d.highHpf, 2200);
        lpf = maxFreq;
        // Only this type raises the lowest high-pass; the reset to 20 above clears it when another
        // type is chosen.
        m_highHzGroup->storeFrequencyLowerLimit(deviceLimit(d.highHpfMin, 1000));
        break;
    case 2:
        // Without usable device limits this type runs from 300 to 2200 Hz.
        hpf = deviceLimit(d.midHpf, 300);
        lpf = deviceLimit(d.midLpf, 2200);
        break;
    case 3:
        hpf = minFreq;
        lpf = deviceLimit(d.lowLpf, 300);
        break;
    case 4:
        hpf = deviceLimit(d.midHighHpf, 600);
        lpf = maxFreq;
        break;
    case 5:
        hpf = minFreq;
        lpf = deviceLimit(d.midLowLpf, 1600);
        break;
    case 6:
        hpf = minFreq;
        lpf = maxFreq;
        break;
    default:
        break;
    }
    // Unlike writeBand this takes the slope from the model and does not ask for a repaint, so both
    // bands are stored before the single repaint at the end.
    const auto presetBand = [this](int key, float freq, float code, float q, int family, int slope) {
        CurveInfo info;
        info.filterType = static_cast<int>(code);
        info.q = q;
        info.freq = freq;
        info.crossoverType = family;
        info.crossoverSlope = slope;
        m_curveManager->updateBand(m_channel, key, info);
    };
    presetBand(BAND_KEY_LPF, lpf, m_lowFilterCode, m_lowQ, m_lowFamily, m_lowSlope);
    presetBand(BAND_KEY_HPF, hpf, m_highFilterCode, m_highQ, m_highFamily, m_highSlope);
    m_lowHzGroup->on_curveChanged(lpf);
    m_highHzGroup->on_curveChanged(hpf);
    m_highHz = hpf;
    m_lowHz = lpf;
    // Both model frequencies are set by now, so a slot that reads the panel sees the new pair and
    // not a mix.
    emit evt_ConfigPFChanged(BAND_KEY_LPF);
    emit evt_ConfigPFChanged(BAND_KEY_HPF);
    emit evt_drawOnPainting();
}

// Handlers of the hidden lists, kept for the controls that carry them.
void WidgetPass_2::setLegacyFamily(bool high, int index, bool flag)
{
    if (index < 0 || index > 2)
        return;
    const Side s = side(high);
    *s.family = index;
    *s.q = familyQ(index);
    // With flag set only the model changes: no band is written and no request prepared, though the
    // signal below still goes out.
    if (!flag) {
        writeBandAt(s);
        prepareRequest(s);
    }
    emit evt_ConfigPFChanged(s.key);
}

void WidgetPass_2::setLegacySlope(bool high, int position, bool flag)
{
    // Rejecting other positions also keeps slopeCode from returning 0 as a filter code.
    if (position < 1 || position > 8)
        return;
    const Side s = side(high);
    *s.code = static_cast<float>(slopeCode(position, high));
    *s.slope = position;
    if (!flag) {
        writeBandAt(s);
        prepareRequest(s);
    }
    emit evt_ConfigPFChanged(s.key);
}

void WidgetPass_2::on_currentIndex_2(int index, bool flag) { setLegacyFamily(true, index, flag); }
void WidgetPass_2::on_currentIndex_4(int index, bool flag) { setLegacyFamily(false, index, flag); }
// List rows count from 0 and slope positions from 1, so row 7 is position 8.
void WidgetPass_2::on_highDBChanged(int index, bool flag) { setLegacySlope(true, index + 1, flag); }
void WidgetPass_2::on_lowDBChanged(int index, bool flag) { setLegacySlope(false, index + 1, flag); }

void WidgetPass_2::on_currentIndex_1(int index)
{
    qDebug() << "WidgetPass_2::on_currentIndex_1";
    if (index < 0 || index > 3)
        return;
    // This list holds the even slopes only: rows 0 to 3 stand for positions 2, 4, 6 and 8.
    const int position = 2 * (index + 1);
    m_highFilterCode = static_cast<float>(slopeCode(position, true));
    m_highSlope = position;
    emit evt_ConfigPFChanged(BAND_KEY_HPF);
}

void WidgetPass_2::on_currentIndex_3(int index)
{
    qDebug() << "WidgetPass_2::on_currentIndex_3";
    if (index < 0 || index > 3)
        return;
    setLegacySlope(false, 2 * (index + 1), false);
}

void WidgetPass_2::on_HPFSlopePushbuttonClick() {}
void WidgetPass_2::on_LPFSlopePushbuttonClick() {}

void WidgetPass_2::on_H_L_Type_Channge(float value)
{
    qDebug() << "***************** " << value;
    // Adding a half rounds to the nearest row, so 1.9 gives 2 where a plain cast would give 1.
    const int index = static_cast<int>(value + 0.5f);
    if (sender() == m_highTypeList || sender() == m_lowTypeList)
        setLegacyFamily(sender() == m_highTypeList, index, false);
}

void WidgetPass_2::on_H_L_Slope_Channge(float value)
{
    qDebug() << " -------------------" << value;
    // A row past the end is refused further on: 8 becomes position 9, which setLegacySlope
    // ignores.
    const int index = static_cast<int>(value + 0.5f);
    if (sender() == m_highSlopeList || sender() == m_lowSlopeList)
        setLegacySlope(sender() == m_highSlopeList, index + 1, false);
}

void WidgetPass_2::on_SlopeChanged_1(double) {}
void WidgetPass_2::on_SlopeChanged_2(double) {}

void WidgetPass_2::on_deal_tect(float num)
{
    qDebug() << "WidgetPass_2::on_deal_tect " << num;
}

// These slots do nothing, but each needs a body while the header declares it, because the code moc
// generates calls every declared slot.
void WidgetPass_2::on_deal_H_L_Type_slide(int) {}
void WidgetPass_2::on_deal_H_L_Slope_slide(int) {}
void WidgetPass_2::on_deal_H_L_Type_edit_float(float) {}
void WidgetPass_2::on_deal_H_L_Slope_edit_float(float) {}
void WidgetPass_2::on_deal_H_L_Slope_edit() {}
