// The value model of the time-alignment page: delay and distance edits, the
// link groups, the unit switch and the values the main window hands in.
#include "pages/delayroute/DialogDelay.h"

#include "app/NumericAttr.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/DelayConversions.h"
#include "pages/delayroute/DelayUnit.h"
#include "pages/delayroute/Link_Delay.h"
#include "pages/delayroute/PageRequest.h"
#include "pages/delayroute/TimeAlignment.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"

#include <QDebug>

using namespace TimeAlignment;

namespace {
// A unit other than cm or inch gets the millisecond range, step and three decimals.
NumericAttr rowAttr(int unit, const QString& suffix)
{
    NumericAttr a;
    a.unit = suffix;
    a.deviceScale = 1;
    if (unit == DELAY_UNIT_CM) {
        a.maximum = float(kMaxCm);
        a.step = float(kStepCm);
        a.decimals = 2;
    } else if (unit == DELAY_UNIT_INCH) {
        a.maximum = float(kMaxInch);
        a.step = float(kStepInch);
        a.decimals = 2;
    } else {
        a.maximum = float(kMaxMs);
        a.step = float(kStepMs);
        a.decimals = 3;
    }
    return a;
}

bool validRow(int row)
{
    return row >= 0 && row < DialogDelay::kRows;
}
}  // namespace

// Rows count from 0 while module ids count channels from 1, hence row + 1. The cap applies to the
// value sent; m_msValues is left as it is.
void DialogDelay::sendDelay(int row, float ms)
{
    emit evt_dataChanged(PageRequest::writeFloat(channelModuleId(row + 1, CH_DELAY), cappedMs(ms)));
}

// The distance goes out in cm in both distance units, so an inch caller converts before the call.
void DialogDelay::sendDistanceCm(int row, float cm)
{
    emit evt_dataChanged(PageRequest::writeFloat(channelModuleId(row + 1, CH_DISTANCE), cappedCm(cm)));
}

// Moves the other rows of the channel's link group by the same step: +0.5 ms takes a row at 2.0 to
// 2.5. Group 0 means unlinked. The edited row is skipped, so the caller stores and sends that one
// itself, and it must take delta against the old m_msValues entry before overwriting it.
void DialogDelay::applyLinkedDelta(int channel, float delta)
{
    if (!validRow(channel))
        return;
    const int g = m_linkDelays[channel]->group();
    if (g == 0)
        return;
    for (int i = 0; i < kRows; ++i) {
        if (i == channel || m_linkDelays[i]->group() != g)
            continue;
        float v = sanitizeDelay(m_msValues[i] + delta, float(kMaxMs));
        qDebug() << "value_ms-----" << v;
        // In a distance unit the rows show distances, which a delay leaves
        // alone; the car read-outs show delays in every unit.
        if (m_unit == DELAY_UNIT_MS)
            m_rowEdits[i]->on_updateUi(v);
        m_msValues[i] = v;
        m_carEdits[i]->on_updateUi(v);
        // Linked rows are announced through evt_DelayChannel, with the channel counted from 1, and
        // not through sendDelay as the edited row is.
        emit evt_DelayChannel(i + 1, v);
    }
}

// Recomputes the delays of the whole page from the distances in the row edits, because
// delaysFromDistances takes the rows as one set and a change in one row can shift the delay of
// others. The rows must already show their new distances in m_unit; a unit other than inch is read
// as cm.
void DialogDelay::showAllDistances(int)
{
    float values[kRows];
    for (int k = 0; k < kRows; ++k)
        values[k] = m_rowEdits[k]->value();
    const bool inch = m_unit == DELAY_UNIT_INCH;
    float delays[kRows];
    delaysFromDistances(values, kRows, inch ? kStepInch : kStepCm, delays);
    for (int j = 0; j < kRows; ++j) {
        m_msValues[j] = sanitizeDelay(delays[j], float(kMaxMs));
        m_carEdits[j]->on_updateUi(m_msValues[j]);
    }
    // Both caches are filled from the same shown value, so on_SwitchDelayUnit can later convert
    // from either one.
    for (int k = 0; k < kRows; ++k) {
        if (inch) {
            m_inchValues[k] = values[k];
            m_cmValues[k] = TimeAlignment::inchToCm(values[k]);
        } else {
            m_cmValues[k] = values[k];
            m_inchValues[k] = TimeAlignment::cmToInch(values[k]);
        }
    }
}

// Shows a new distance in row e, moves its linked rows by the same amount and lets
// showAllDistances derive the delays. Returns the quantized distance, so that callers show and
// send the same number; sending is left to them.
float DialogDelay::applyDistanceEdit(int e, float v, bool inch)
{
    const float d = inch ? quantizeInch(v) : quantizeCm(v);
    m_rowEdits[e]->on_updateUi(d);
    // The caches still hold the previous distance here, as showAllDistances rewrites them further
    // down. A row going from 100 to 110 cm gives a delta of 10, so a linked row at 50 moves to 60.
    const float delta = d - (inch ? m_inchValues[e] : m_cmValues[e]);
    const int g = m_linkDelays[e]->group();
    if (g != 0) {
        const float max = float(inch ? kMaxInch : kMaxCm);
        for (int i = 0; i < kRows; ++i) {
            if (i == e || m_linkDelays[i]->group() != g)
                continue;
            m_rowEdits[i]->on_updateUi(sanitizeDelay(m_rowEdits[i]->value() + delta, max));
        }
    }
    // Linked rows were shown in the page unit: the farthest rule reads them there.
    const int unit = m_unit;
    // m_unit is replaced for this one call, because showAllDistances picks its step and its cache
    // by it, and an inch edit can commit when on_SwitchDelayUnit has already stored the new unit.
    m_unit = inch ? DELAY_UNIT_INCH : DELAY_UNIT_CM;
    showAllDistances(e);
    m_unit = unit;
    return d;
}

// Does nothing unless the page is in cm. Slider and edit get the distance returned by
// applyDistanceEdit, so they agree with the row.
void DialogDelay::on_delayvalueChanged(float value)
{
    if (m_unit != DELAY_UNIT_CM || !validRow(m_New_Channel))
        return;
    const int e = m_New_Channel;
    const float d = applyDistanceEdit(e, value, false);
    m_sliderCm->on_updateUi(d);
    m_editCm->on_updateUi(d);
    sendDistanceCm(e, d);
    qDebug() << "on_delayvalueChanged   SendData  is -------" << cappedCm(d);
}

// Passes true so that applyDistanceEdit works in inches whatever m_unit says. That call quantizes
// the raw value itself, and the device gets the result converted to cm.
void DialogDelay::on_delayvalueChanged_in(float value)
{
    if (!validRow(m_New_Channel))
        return;
    const int e = m_New_Channel;
    const float d = quantizeInch(value);
    m_sliderInch->on_updateUi(d);
    m_editInch->on_updateUi(d);
    applyDistanceEdit(e, value, true);
    const float cm = TimeAlignment::inchToCm(d);
    sendDistanceCm(e, cm);
    qDebug() << "on_delayvalueChanged_in   SendData  is -------" << cappedCm(cm);
}

// The order of steps matters: msDelta needs the old m_msValues entry, so the new delay is stored
// after the linked rows have been moved.
void DialogDelay::on_delayvalueChanged_ms(float value)
{
    if (!validRow(m_New_Channel))
        return;
    const int e = m_New_Channel;
    const float d = quantizeMs(sanitizeDelay(value, float(kMaxMs)));
    // The slider goes on from the value shown, whichever of the two moved.
    m_sliderMs->on_updateUi(d);
    m_editMs->on_updateUi(d);
    const float delta = msDelta(d, m_msValues[e]);
    applyLinkedDelta(e, delta);
    m_carEdits[e]->on_updateUi(d);
    m_rowEdits[e]->on_updateUi(d);
    m_msValues[e] = d;
    sendDelay(e, d);
}

// Takes the same path as on_delayvalueChanged_ms but leaves out quantizeMs, so the delay is not
// rounded to the step.
void DialogDelay::on_delaySend_ms(float value)
{
    // The edit channel is set from outside: a row the page does not have is ignored.
    if (!validRow(m_New_Channel))
        return;
    const int e = m_New_Channel;
    const float x = sanitizeDelay(value, float(kMaxMs));
    m_sliderMs->on_updateUi(x);
    m_editMs->on_updateUi(x);
    const float delta = msDelta(x, m_msValues[e]);
    qDebug() << " changge----" << delta << " m_New_Channel----" << e;
    applyLinkedDelta(e, delta);
    m_carEdits[e]->on_updateUi(x);
    m_rowEdits[e]->on_updateUi(x);
    m_msValues[e] = x;
    sendDelay(e, x);
    qDebug() << "on_delayvalueChanged_ms   SendData  is -------" << cappedMs(x);
}

// Handles an edit in a row or car field, found by comparing sender() with both lists. The row
// becomes the selected one, then the value is treated as a delay or a distance depending on the
// field and the page unit. The top controls, the linked rows and the device follow from that.
void DialogDelay::On_datachanng(float value)
{
    QObject* from = sender();
    int row = -1;
    for (int i = 0; i < kRows; ++i) {
        m_carButtons[i]->setOff();
        m_selectButtons[i]->setOff();
        if (m_rowEdits[i] == from || m_carEdits[i] == from)
            row = i;
    }
    // The loop has cleared the highlights, so an unknown sender puts them back on the selected row
    // and changes nothing else.
    if (row < 0) {
        if (validRow(m_New_Channel)) {
            m_carButtons[m_New_Channel]->setOn();
            m_selectButtons[m_New_Channel]->setOn();
        }
        return;
    }
    // The edited row becomes the selected one, so the big polarity button and
    // the highlight both point at it.
    m_New_Channel = row;
    m_carButtons[row]->setOn();
    m_selectButtons[row]->setOn();
    m_currentEdit = qobject_cast<LineEditNum*>(from);
    m_polarityButton->setValue(m_channel_polarity[row] != 0 ? 1 : 0);

    // The car read-outs show delays in every unit: what their keys step is a
    // delay, never a distance.
    const bool delayEdit = m_unit == DELAY_UNIT_MS || from == m_carEdits[row];
    float d = 0;
    float old = 0;
    if (delayEdit) {
        // The old delay is saved before m_msValues is overwritten, because the linked rows are
        // moved further down by the difference.
        old = m_msValues[row];
        d = quantizeMs(sanitizeDelay(value, float(kMaxMs)));
        if (m_unit == DELAY_UNIT_MS)
            m_rowEdits[row]->on_updateUi(d);
        m_msValues[row] = d;
        m_carEdits[row]->on_updateUi(d);
    } else if (m_unit == DELAY_UNIT_CM) {
        // applyDistanceEdit moves the linked rows and recomputes the delays itself, which is why
        // the distance branches do not reach applyLinkedDelta below.
        d = applyDistanceEdit(row, value, false);
        sendDistanceCm(row, d);
        qDebug() << "DialogDelay::On_datachanng   SendData  is ------CM---" << cappedCm(d) << "index------" << row;
    } else {
        d = applyDistanceEdit(row, value, true);
        sendDistanceCm(row, TimeAlignment::inchToCm(d));
        qDebug() << "DialogDelay::On_datachanng   SendData  is ------INCH---" << cappedCm(TimeAlignment::inchToCm(d));
    }
    // A delay stepped in a distance unit leaves the top controls on the row's
    // distance, as selecting the row shows it.
    showOnTopControls(m_unit == DELAY_UNIT_MS || !delayEdit ? d : m_rowEdits[row]->value());
    if (delayEdit) {
        applyLinkedDelta(row, msDelta(d, old));
        if (m_msValues[row] > kSendMaxMs)
            qDebug() << "On_datachanng  2 " << kSendMaxMs;
        sendDelay(row, m_msValues[row]);
    }
}

// The row edits follow m_unit, so it must be set before this call; the car edits keep the
// millisecond attributes whatever the unit.
void DialogDelay::applyUnitAttributes()
{
    for (LineEditNum* e : m_rowEdits)
        LineEditNum::setAttributes(e, rowAttr(m_unit, unitSuffix(m_unit)));
    for (LineEditNum* e : m_carEdits)
        LineEditNum::setAttributes(e, rowAttr(DELAY_UNIT_MS, unitSuffix(DELAY_UNIT_MS)));
}

// The position of a button in m_unitButtons is the unit number, so that list has to follow the
// DELAY_UNIT values. Distances are converted between the cm and inch caches and not from the
// delays, which are carried over unchanged.
void DialogDelay::on_SwitchDelayUnit(bool)
{
    const int unit = m_unitButtons.indexOf(qobject_cast<PushButtonSwitch*>(sender()));
    if (unit < 0)
        return;
    m_unit = unit;
    for (int u = 0; u < m_unitButtons.size(); ++u) {
        if (u == unit)
            m_unitButtons[u]->setOn();
        else
            m_unitButtons[u]->setOff();
    }
    m_listMs.clear();
    m_listCm.clear();
    m_listInch.clear();
    // A top edit that is hidden with the focus commits its typed text here,
    // with the new unit already in force; that value has been sent, so the
    // delays are read after it.
    m_sliderCm->setVisible(unit == DELAY_UNIT_CM);
    m_editCm->setVisible(unit == DELAY_UNIT_CM);
    m_sliderMs->setVisible(unit == DELAY_UNIT_MS);
    m_editMs->setVisible(unit == DELAY_UNIT_MS);
    m_sliderInch->setVisible(unit == DELAY_UNIT_INCH);
    m_editInch->setVisible(unit == DELAY_UNIT_INCH);
    float ms[kRows];
    // A local copy is needed because the car edits get their attributes set again before the
    // delays are written back at the end of the next loop.
    for (int i = 0; i < kRows; ++i)
        ms[i] = m_carEdits[i]->value();

    applyUnitAttributes();
    for (int i = 0; i < kRows; ++i) {
        if (unit == DELAY_UNIT_MS) {
            m_rowEdits[i]->on_updateUi(ms[i]);
        } else if (unit == DELAY_UNIT_CM) {
            // Entering cm derives the distance from the inch cache and entering inch derives it
            // from the cm cache, so 10 inch becomes 25.4 cm. Both caches must describe the same
            // distance beforehand.
            m_cmValues[i] = TimeAlignment::inchToCm(m_inchValues[i]);
            m_rowEdits[i]->on_updateUi(m_cmValues[i]);
        } else {
            m_inchValues[i] = TimeAlignment::cmToInch(m_cmValues[i]);
            m_rowEdits[i]->on_updateUi(m_inchValues[i]);
        }
        m_carEdits[i]->on_updateUi(ms[i]);
    }
    if (validRow(m_New_Channel)) {
        const int i = m_New_Channel;
        m_sliderCm->on_updateUi(m_cmValues[i]);
        m_editCm->on_updateUi(m_cmValues[i]);
        m_sliderInch->on_updateUi(m_inchValues[i]);
        m_editInch->on_updateUi(m_inchValues[i]);
        m_sliderMs->on_updateUi(ms[i]);
        m_editMs->on_updateUi(ms[i]);
    }
}

// Unlike on_SwitchDelayUnit, this converts what the rows show, going from the old unit to ms and
// from there to the new one. The range check relies on DELAY_UNIT_CM being the lowest unit number
// and DELAY_UNIT_INCH the highest.
void DialogDelay::switchUnitConverting(int unit)
{
    if (unit == m_unit || unit < DELAY_UNIT_CM || unit > DELAY_UNIT_INCH)
        return;
    // This loop must run before m_unit changes, since the edits still show values in the old unit.
    for (int i = 0; i < kRows; ++i) {
        const float v = m_rowEdits[i]->value();
        m_msValues[i] = m_unit == DELAY_UNIT_CM ? TimeAlignment::cmToMs(v) : m_unit == DELAY_UNIT_INCH ? TimeAlignment::inchToMs(v) : v;
    }
    m_unit = unit;
    applyUnitAttributes();
    for (int i = 0; i < kRows; ++i) {
        const float ms = m_msValues[i];
        const float shown = unit == DELAY_UNIT_CM ? TimeAlignment::msToCm(ms) : unit == DELAY_UNIT_INCH ? TimeAlignment::msToInch(ms) : ms;
        m_rowEdits[i]->on_updateUi(shown);
        if (i == m_New_Channel) {
            m_sliderCm->on_updateUi(shown);
            m_editCm->on_updateUi(shown);
        }
    }
}

// Sends the group picked in a link control; the control's position in m_linkDelays gives the
// channel.
void DialogDelay::on_Channel_Delay_Link(int value)
{
    int c = m_linkDelays.indexOf(qobject_cast<Link_Delay*>(sender()));
    if (c < 0)
        c = 0;
    qDebug() << "通道编号 ----" << c + 1 << " 通道组------" << value;
    emit evt_dataChanged(PageRequest::writeU16(channelModuleId(c + 1, CH_DELAY_LINK), quint16(value)));
}

// From 20 ms upward the page shows kMaxMs instead: a sanitized 19.9 stays 19.9, while 20.4 becomes
// kMaxMs.
float DialogDelay::shownDelay(float ms)
{
    const float v = sanitizeDelay(ms, float(kMaxMs));
    return v >= 20.0f ? float(kMaxMs) : v;
}

// Takes over a delay from outside and emits nothing itself. The channel counts from 1, and one
// outside the page is ignored. A bare delay gives no distance, so both caches drop to 0 and a page
// in cm or inch shows 0 for the row.
void DialogDelay::SetChannelDelay(uint8_t channel, float ms)
{
    if (channel < 1 || channel > kRows)
        return;
    const int i = channel - 1;
    const float v = shownDelay(ms);
    m_msValues[i] = v;
    qDebug() << "SetChannelDelay " << i << v;
    m_cmValues[i] = m_inchValues[i] = 0;
    m_carEdits[i]->on_updateUi(v);
    const float shown = m_unit == DELAY_UNIT_MS ? v : 0.0f;
    m_rowEdits[i]->on_updateUi(shown);
    if (i == m_New_Channel) {
        if (m_unit == DELAY_UNIT_MS) {
            m_sliderMs->on_updateUi(shown);
            m_editMs->on_updateUi(shown);
        } else if (m_unit == DELAY_UNIT_CM) {
            m_sliderCm->on_updateUi(shown);
            m_editCm->on_updateUi(shown);
        } else {
            m_sliderInch->on_updateUi(shown);
            m_editInch->on_updateUi(shown);
        }
    }
}

// The index counts from 0, unlike the channel in SetChannelDelay. A group outside 0 to kMaxGroup
// is dropped and the row keeps the one it has.
void DialogDelay::setChannelLinkGroup(int index, int group)
{
    qDebug() << " ch -------" << index << " value-------" << group;
    if (!validRow(index))
        return;
    if (group < 0 || group > kMaxGroup) {
        qDebug() << "value Data More_over and return--------";
        return;
    }
    m_linkDelays[index]->setGroup(group);
}

// Swaps the groups in the link controls with those parked for the other view, so the next change
// of view brings the first set back. Without the early return, a repeated call for the same view
// would swap in the wrong set.
void DialogDelay::setInputView(bool inputView)
{
    if (inputView == m_inputView)
        return;
    m_inputView = inputView;
    for (int i = 0; i < kRows; ++i) {
        const int shown = m_linkDelays[i]->group();
        m_linkDelays[i]->setGroup(m_otherViewGroups[i]);
        m_otherViewGroups[i] = shown;
    }
}

// While the input view is shown the output groups are parked in m_otherViewGroups, so a new one is
// stored there and appears when setInputView swaps back.
void DialogDelay::setOutputLinkGroup(int index, int group)
{
    if (!m_inputView) {
        setChannelLinkGroup(index, group);
        return;
    }
    if (validRow(index) && group >= 0 && group <= kMaxGroup)
        m_otherViewGroups[index] = group;
}

// The channel counts from 1; one outside the page reads as 0 ms.
float DialogDelay::channelDelayMs(int channel) const
{
    return (channel >= 1 && channel <= kRows) ? m_msValues[channel - 1] : 0.0f;
}

// Reads the link control, so the answer belongs to the view shown at that moment. 0 stands for an
// unlinked channel as well as one out of range.
int DialogDelay::channelLinkGroup(int channel) const
{
    return (channel >= 1 && channel <= kRows) ? m_linkDelays[channel - 1]->group() : 0;
}
