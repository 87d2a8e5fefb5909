// Run-time traffic of the band panel: band relay, lighting, EQ pass, channel
// gain, band masks, channel records and the EQ resets.
#include "pages/eq/WidgetCurveConfig.h"

#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/protocol/EqBandEntry.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/Slider.h"

#include <QDebug>
#include <QTimer>
#include <QVariant>
#include <cmath>
#include <cstring>

namespace {
// Makes a request with a single payload byte. It is allocated here and handed on by pointer with a
// signal; nothing in this class deletes it afterwards.
RequestData* byteRequest(int moduleId, quint8 command, quint8 byte0)
{
    auto* data = new RequestData();
    data->payloadType = PAYLOAD_U8;
    data->moduleId = moduleId;
    data->command = command;
    data->payload[0] = byte0;
    return data;
}

RequestData* maskRequest(int moduleId, quint8 code, uint32_t mask)
{
    auto* data = new RequestData();
    data->payloadType = PAYLOAD_BAND_MASK;
    data->moduleId = moduleId;
    data->command = CMD_WRITE;
    data->payload[0] = code;
    // The mask follows the code byte with its lowest byte first: 0x80000005 goes out as 05 00 00
    // 80.
    for (int i = 0; i < 4; ++i)
        data->payload[1 + i] = static_cast<quint8>(mask >> (8 * i));
    return data;
}

// A band value from the amplifier brought into the range the controls hold.
// False when it was outside (or not a number).
bool clampBand(double& v, double lo, double hi)
{
    // Tested first, because comparisons with NaN are false and it would otherwise pass as in
    // range.
    if (std::isnan(v)) {
        v = lo;
        return false;
    }
    if (v < lo) {
        v = lo;
        return false;
    }
    if (v > hi) {
        v = hi;
        return false;
    }
    return true;
}
}  // namespace

int WidgetCurveConfig::channelCode() const
{
    // Input channels are told from output channels by an offset of 0x80: channel 3 is 0x83 in the
    // input view and 3 in the output view.
    return InputViewFlag ? m_channel + 0x80 : m_channel;
}

RequestData* WidgetCurveConfig::eqPassRequest(int value) const
{
    // The EQ pass is addressed one module id below the panel's own.
    return byteRequest(m_panelId - 1, CMD_WRITE, static_cast<quint8>(value));
}

void WidgetCurveConfig::on_deal_btn_Pass()
{
    qDebug() << " on_deal_btn_Pass()";
    // Read once, so that the request and both signals carry the same value.
    const int value = m_eqPassSwitch->value();
    RequestData* data = eqPassRequest(value);
    qDebug() << "on_valuePEQPASSChanged" << value;
    emit evt_dataChanged(data);
    emit evt_PEQPASSChanged(value);
    emit evt_ChannelEqPAssChannge(m_channel, value);
}

void WidgetCurveConfig::on_valuePEQPASSChanged()
{
    // Sends the same request as on_deal_btn_Pass(), but takes the value from m_bypassSwitch and
    // does not report it per channel.
    const int value = m_bypassSwitch->value();
    RequestData* data = eqPassRequest(value);
    qDebug() << "WidgetCurveConfig::on_valuePEQPASSChanged-----------" << value;
    emit evt_dataChanged(data);
    emit evt_PEQPASSChanged(value);
}

bool WidgetCurveConfig::writeEqPass(int value)
{
    // Refused before anything changes: the switch stays as it is and no request goes out.
    if (value != 0 && value != 1)
        return false;
    m_eqPassSwitch->setValue(static_cast<uint8_t>(value));
    qDebug() << "WidgetCurveConfig::on_valuePEQPASSChanged-----------" << value;
    emit evt_dataChanged(eqPassRequest(value));
    emit evt_PEQPASSChanged(value);
    return true;
}

void WidgetCurveConfig::on_DicConnectBtn(bool flag)
{
    // True cuts the bypass switch off, so that setting it sends nothing through
    // on_valuePEQPASSChanged(); false joins it again. The unique connection keeps repeated calls
    // with false from sending a request twice per change.
    if (flag)
        disconnect(m_bypassSwitch, &PushButtonSwitch::evt_valueChanged, this,
                   &WidgetCurveConfig::on_valuePEQPASSChanged);
    else
        connect(m_bypassSwitch, &PushButtonSwitch::evt_valueChanged, this,
                &WidgetCurveConfig::on_valuePEQPASSChanged, Qt::UniqueConnection);
}

void WidgetCurveConfig::on_deal_btn_PEQ()
{
    (void)m_eqPassSwitch->value();
}

void WidgetCurveConfig::on_CurveChanged(int num)
{
    WidgetCurveConfigItem* r = m_rowMap.value(num);
    if (!r)
        return;
    r->on_CurveChanged(true);
    // The gain is passed on with one decimal, rounded by way of text: 3.14 becomes 3.1.
    const float gain = QString::number(r->gainEdit()->value(), 'f', 1).toFloat();
    emit evt_deal_Gain_Before(m_channel, num, gain);
}

void WidgetCurveConfig::On_ChannlGainChanged(float gain)
{
    // Only the newest gain is kept for sending. A running timer is not restarted, so a long drag
    // still sends at intervals instead of waiting for its end. The signal below reports each
    // change at once.
    m_pendingGain = gain;
    m_gainPending = true;
    if (!m_gainTimer->isActive())
        m_gainTimer->start();
    emit evt_ChannelValueChannge(m_channel, gain);
}

void WidgetCurveConfig::on_timerout()
{
    // Several changes within one interval become one request: 1.0, 1.5 and 2.0 send just 2.0.
    // Without a new gain nothing is sent.
    if (!m_gainPending)
        return;
    m_gainPending = false;
    auto* data = new RequestData();
    data->payloadType = PAYLOAD_FLOAT;
    // Taking off the band offset gives the channel's base id, to which the gain offset is added.
    data->moduleId = m_panelId - CH_EQ_BAND + CH_GAIN;
    data->command = CMD_WRITE;
    std::memcpy(data->payload, &m_pendingGain, sizeof m_pendingGain);
    emit evt_dataChanged(data);
}

void WidgetCurveConfig::On_FreqChannged(float) {}
void WidgetCurveConfig::On_QvoleChannged(float) {}
void WidgetCurveConfig::on_updateFreq(int, float) {}
void WidgetCurveConfig::on_updateQvoleChannged(int, float) {}

void WidgetCurveConfig::on_EQButtonClick(int num)
{
    if (WidgetCurveConfigItem* r = m_rowMap.value(num))
        r->on_itemEQButtonActivate();
}

void WidgetCurveConfig::On_SlideitemActivate()
{
    // Both lit sliders are connected here; only the Q slider passes the focus on, to the Q edit
    // beside it.
    if (sender() == m_litQSlider && m_litQEdit)
        m_litQEdit->setFocus(Qt::OtherFocusReason);
}

LineEditNum* WidgetCurveConfig::frequencyEdit(int band)
{
    // The band's controls are built on demand, so this must come before the lookup; the same holds
    // for the three getters below. A band without controls gives null.
    buildBandControls(band);
    return m_freqEditMap.value(band);
}

Slider* WidgetCurveConfig::frequencySlider(int band)
{
    buildBandControls(band);
    return m_freqSliderMap.value(band);
}

LineEditNum* WidgetCurveConfig::qEdit(int band)
{
    buildBandControls(band);
    return m_qEditMap.value(band);
}

Slider* WidgetCurveConfig::qSlider(int band)
{
    buildBandControls(band);
    return m_qSliderMap.value(band);
}

void WidgetCurveConfig::on_ConfigLightChanged(int num, bool)
{
    // Shows the controls of one band at a time. They have to be built before the lookup below, and
    // lighting the band that is already lit changes nothing.
    buildBandControls(num);
    LineEditNum* q = m_qEditMap.value(num);
    if (!q || m_litQEdit == q)
        return;
    // The pointers are null until a band is first lit, hence the check in the loop.
    for (QWidget* w : {static_cast<QWidget*>(m_litQEdit), static_cast<QWidget*>(m_litFreqEdit),
                       static_cast<QWidget*>(m_litFreqSlider), static_cast<QWidget*>(m_litQSlider)})
        if (w)
            w->hide();
    m_litQEdit = q;
    m_litFreqEdit = m_freqEditMap.value(num);
    m_litFreqSlider = m_freqSliderMap.value(num);
    m_litQSlider = m_qSliderMap.value(num);
    // A band can be lit many times; the unique connection keeps its slider from calling the slot
    // more than once.
    connect(m_litQSlider, &Slider::evt_itemActivate, this, &WidgetCurveConfig::On_SlideitemActivate,
            Qt::UniqueConnection);
    connect(m_litFreqSlider, &Slider::evt_itemActivate, this, &WidgetCurveConfig::On_SlideitemActivate,
            Qt::UniqueConnection);
    for (QWidget* w : {static_cast<QWidget*>(m_litQEdit), static_cast<QWidget*>(m_litFreqEdit),
                       static_cast<QWidget*>(m_litFreqSlider), static_cast<QWidget*>(m_litQSlider)})
        w->show();
    m_litFreqSlider->itemActivateArmed = true;
    m_litQSlider->itemActivateArmed = true;
    m_litBand = num;
    // With the row as context object, the delayed call is dropped if the row is deleted before the
    // 13 ms are over.
    if (WidgetCurveConfigItem* r = m_rowMap.value(num))
        QTimer::singleShot(13, r, &WidgetCurveConfigItem::focusGainEdit);
}

void WidgetCurveConfig::onCheckSwitchValueChanged(int index, int)
{
    const bool input = InputViewFlag;
    const int module = input ? MODULE_INPUT_BAND_SWITCH : MODULE_BAND_SWITCH;
    // Output indexes are sent counted from 0, so 3 becomes 2. For input the difference is cut to
    // one byte, so an index of 3 gives 0x83. The request carries the switches of the whole
    // channel, not just the one that changed.
    const quint8 code = static_cast<quint8>(input ? index - 0x80 : index - 1);
    emit evt_dataChanged(maskRequest(module, code, bandSwitchMask()));
}

void WidgetCurveConfig::on_valueReset2()
{
    emit evt_ShowLoadingDialog(true);
    const bool wasChecked = m_maskButton->property("isChecked").toBool();
    m_maskButton->setText(wasChecked ? QStringLiteral("ON") : QStringLiteral("OFF"));
    m_maskButton->setProperty("isChecked", !wasChecked);
    // Bit 31 is set in both masks, as in bandSwitchMask(); the 31 band bits below it are all 0
    // when the button was checked and all 1 when it was not.
    const uint32_t mask = wasChecked ? 0x80000000u : 0xFFFFFFFFu;
    if (InputViewFlag) {
        // The input view sends 24 requests, one per code from 0x80 to 0x97. The output view sends
        // code 0xFF first, then one for each code from 0 to 10.
        for (int code = 0x80; code <= 0x97; ++code)
            emit evt_dataChanged(maskRequest(MODULE_INPUT_BAND_SWITCH, static_cast<quint8>(code), mask));
    } else {
        emit evt_dataChanged(maskRequest(MODULE_BAND_SWITCH, 0xFF, mask));
        for (int code = 0x00; code <= 0x0A; ++code)
            emit evt_dataChanged(maskRequest(MODULE_BAND_SWITCH, static_cast<quint8>(code), mask));
    }
    // The view is looked up when the timer fires, so the read fits the view shown by then. With
    // this panel as context, nothing runs if it is deleted first.
    QTimer::singleShot(1000, this, [this]() { emitFullRead(InputViewFlag); });
}

void WidgetCurveConfig::setBandSwitches(uint32_t mask)
{
    // Band n is bit n - 1: mask 5 gives bands 1 and 3 the value 1 and the others 0. Bit 31 is not
    // used.
    for (int n = 1; n <= 31; ++n)
        if (WidgetCurveConfigItem* r = m_rowMap.value(n))
            r->setBandSwitch(static_cast<uint8_t>((mask >> (n - 1)) & 1u));
}

uint32_t WidgetCurveConfig::bandSwitchMask() const
{
    // The starting 1 is shifted 31 times and ends up in bit 31, while band 1 ends up in bit 0.
    // With just bands 1 and 3 on, the result is 0x80000005. A band without a row counts as off.
    uint32_t mask = 1;
    for (int n = 31; n >= 1; --n) {
        const WidgetCurveConfigItem* r = m_rowMap.value(n);
        mask = (mask << 1) | ((r && r->bandSwitchValue() != 0) ? 1u : 0u);
    }
    return mask;
}

void WidgetCurveConfig::setChannelGain(float dB)
{
    // Edit and slider are set together so that they agree; channelGain() reads the edit.
    m_gainEdit->on_updateUi(dB);
    m_gainSlider->on_updateUi(dB);
}

float WidgetCurveConfig::channelGain() const
{
    return m_gainEdit->value();
}

int WidgetCurveConfig::eqPassValue() const
{
    return m_eqPassSwitch->value();
}

void WidgetCurveConfig::setEqPass(int value)
{
    qDebug() << "----------------------------";
    // Shows a state and has the curve redrawn without building a request, unlike writeEqPass().
    // Any value but 0 turns the switch on, and the signal passes the value on unchanged.
    if (value != 0)
        m_eqPassSwitch->setOn();
    else
        m_eqPassSwitch->setOff();
    emit evt_PEQPASSChanged(value);
    emit evt_drawOnPainting();
}

void WidgetCurveConfig::setBandEditsDisabled(bool disabled)
{
    // The flag is kept because bands whose controls are not built yet are missing from the maps
    // and are skipped by the loop.
    m_bandEditsDisabled = disabled;
    for (int n = 1; n <= m_bandCount; ++n) {
        for (QWidget* w : {static_cast<QWidget*>(m_qEditMap.value(n)),
                           static_cast<QWidget*>(m_freqEditMap.value(n)),
                           static_cast<QWidget*>(m_freqSliderMap.value(n)),
                           static_cast<QWidget*>(m_qSliderMap.value(n))})
            if (w)
                w->setEnabled(!disabled);
    }
}

void WidgetCurveConfig::refreshFromCurveData()
{
    // Every band is reported, even one without a row; the redraw is asked for once, after the
    // loop.
    for (int n = 1; n <= m_bandCount; ++n) {
        if (WidgetCurveConfigItem* r = m_rowMap.value(n))
            r->on_CurveChanged(false);
        emit evt_ConfigChanged(n);
    }
    emit evt_drawOnPainting();
}

CurveInfo WidgetCurveConfig::deviceBand(const EqBandEntry& e, bool* ok)
{
    // A frequency that is no number is never converted; it counts as an error.
    double f = e.frequency;
    // Rounds to whole hertz, halves upwards: 1000.5 becomes 1001, and 19.6 becomes 20 and still
    // counts as valid.
    if (std::isfinite(f))
        f = std::trunc(f + 0.5);
    *ok = std::isfinite(f) && f >= 20 && f <= 20600;
    if (std::isinf(f))
        f = f > 0 ? 20000 : 20;
    // The result is not needed, since the frequency was judged above with the wider limit of
    // 20600: 20300 is brought down to 20000 without an error, 21000 with one. NaN ends up at 20.
    clampBand(f, 20, 20000);
    // Codes are tenths: 7 is 0.7, while 2 is raised to 0.4 and counts as an error. The clamp
    // stands before the && so that it also runs when an earlier value has failed.
    double q = e.qCode / 10.0;
    *ok = clampBand(q, 0.4, 15) && *ok;
    // Code 0 is -12 dB, 120 is 0 dB and 240 is +12 dB; 250 would be 13 dB, which is cut to 12 and
    // counts as an error.
    double gain = (int(e.gainCode) - 120) / 10.0;
    *ok = clampBand(gain, -12, 12) && *ok;
    CurveInfo info;
    info.filterType = EQ_PEAK;
    info.q = static_cast<float>(q);
    info.gain = static_cast<float>(gain);
    info.freq = static_cast<float>(f);
    // The on state is not taken from the record but derived from the gain.
    info.enabled = WidgetCurveConfigItem::gainIsOn(gain) ? 1 : 0;
    return info;
}

void WidgetCurveConfig::applyDeviceBands(const EqBandEntry* entries, bool eqPass)
{
    CurveDataManager* manager = CurveDataManager::instance();
    for (int n = 1; n <= m_bandCount; ++n) {
        EqBandEntry e;
        // Copied bytewise, so the entries need not be aligned; the caller must supply m_bandCount
        // of them.
        std::memcpy(&e, reinterpret_cast<const char*>(entries) + (n - 1) * sizeof(EqBandEntry), sizeof e);
        bool ok = true;
        const CurveInfo info = deviceBand(e, &ok);
        // One bad band is enough to set the flag, and the loop does not clear it. The band is
        // still used with its clamped values.
        if (!ok)
            m_dataError = true;
        qDebug() << "CH " << m_channel << "ID " << n << " ferq : " << info.freq << " Q " << info.q << " Gain "
                 << info.gain;
        // Stored before the row and the listeners are told, so that they find the new band in the
        // manager.
        manager->updateBand(m_channel, n, info);
        if (WidgetCurveConfigItem* r = m_rowMap.value(n))
            r->on_CurveChanged(false);
        emit evt_ConfigChanged(n);
        emit evt_drawOnPainting();
    }
    // Shown only: a record's EQ pass is not the user's switch, so it is not
    // reported on as one (the window greys this channel's rows itself).
    if (eqPass)
        m_eqPassSwitch->setOn();
    else
        m_eqPassSwitch->setOff();
    // Both switches show the same state, and the signal reports the value read back from this one.
    m_bypassSwitch->setValue(eqPass ? 1 : 0);
    emit evt_PEQPASSChanged(m_bypassSwitch->value());
    emit evt_ConfigChanged(kNoBand);
}

void WidgetCurveConfig::applyBandRecords14(const uint8_t* entries, bool flag)
{
    CurveDataManager* manager = CurveDataManager::instance();
    for (int n = 1; n <= m_bandCount; ++n) {
        // A record has 14 bytes, with frequency, gain and Q as floats at 2, 6 and 10; the first
        // two bytes are not read. Band 3 starts at byte 28, its frequency at byte 30.
        const uint8_t* e = entries + (n - 1) * 14;
        float f, gain, q;
        std::memcpy(&f, e + 2, 4);
        std::memcpy(&gain, e + 6, 4);
        std::memcpy(&q, e + 10, 4);
        CurveInfo info;
        info.filterType = EQ_PEAK;
        info.q = q;
        info.gain = gain;
        info.freq = f;
        info.enabled = WidgetCurveConfigItem::gainIsOn(gain) ? 1 : 0;
        manager->updateBand(m_channel, n, info);
        if (WidgetCurveConfigItem* r = m_rowMap.value(n))
            r->on_CurveChanged(false);
        emit evt_ConfigChanged(n);
        emit evt_drawOnPainting();
    }
    // Only the bypass switch follows the flag here; m_eqPassSwitch keeps its state.
    m_bypassSwitch->setValue(flag ? 1 : 0);
    emit evt_ConfigChanged(kNoBand);
}

void WidgetCurveConfig::applyBandRecords6(const EqBandEntry* entries, bool eqPass)
{
    CurveDataManager* manager = CurveDataManager::instance();
    for (int n = 1; n <= m_bandCount; ++n) {
        EqBandEntry e;
        std::memcpy(&e, reinterpret_cast<const char*>(entries) + (n - 1) * sizeof(EqBandEntry), sizeof e);
        CurveInfo info;
        info.filterType = EQ_PEAK;
        // The entry's own conversions are used here instead of deviceBand(), so m_dataError is not
        // touched.
        info.q = e.q();
        info.gain = e.gainDb();
        info.freq = e.frequency;
        info.enabled = WidgetCurveConfigItem::gainIsOn(info.gain) ? 1 : 0;
        manager->updateBand(m_channel, n, info);
        if (WidgetCurveConfigItem* r = m_rowMap.value(n))
            r->on_CurveChanged(false);
        emit evt_ConfigChanged(n);
        emit evt_drawOnPainting();
    }
    if (eqPass)
        m_eqPassSwitch->setOn();
    else
        m_eqPassSwitch->setOff();
    m_bypassSwitch->setValue(eqPass ? 1 : 0);
    emit evt_PEQPASSChanged(m_bypassSwitch->value());
    emit evt_ConfigChanged(kNoBand);
}

void WidgetCurveConfig::clearGainFocus()
{
    for (WidgetCurveConfigItem* r : qAsConst(m_rows))
        r->gainEdit()->clearFocus();
}

void WidgetCurveConfig::on_clearFocus()
{
    clearGainFocus();
}

void WidgetCurveConfig::emitLoadingNotice()
{
    auto* notice = new SystemData();
    notice->tag = 0;
    notice->type = RESULT_SHOW_LOADING;
    notice->value = 5;
    emit evt_tUI(notice);
}

void WidgetCurveConfig::emitFullRead(bool inputView)
{
    // The view comes as an argument, so the caller decides whether it is the one at the click or
    // the one when a timer fires.
    auto* read = new SystemData();
    read->tag = 2;
    read->type = inputView ? SYSTEM_READ_PASS_SETTING : SYSTEM_READ_ALL_MODULES;
    emit evt_systemFunc(read, false);
}

// The delayed steps build their records when they run, so that nothing is
// held (or lost) if the panel goes first.
void WidgetCurveConfig::on_resetCurrent()
{
    clearGainFocus();
    // Taken at the click and captured below, so a change of channel or view in the meantime does
    // not redirect the delayed steps.
    const quint8 code = static_cast<quint8>(channelCode());
    qDebug() << "重置当前 = " << code;
    emitLoadingNotice();
    // The order is set by the delays: notice at once, reset at 500 ms, a read of the channel at
    // 700 ms and a read with code 0 at 880 ms. A read ahead of the reset would bring back the old
    // bands.
    QTimer::singleShot(500, this, [this, code]() {
        emit evt_dataChanged(byteRequest(MODULE_EQ_RESET, CMD_WRITE, code));
    });
    // The link groups are dropped right away, before the reset is sent.
    CurveDataManager::instance()->clearLinkGroups();
    QTimer::singleShot(700, this, [this, code]() {
        emit evt_dataChanged(byteRequest(MODULE_CHANNEL_DATA, CMD_READ, code));
    });
    QTimer::singleShot(880, this, [this]() {
        emit evt_dataChanged(byteRequest(MODULE_CHANNEL_DATA, CMD_READ, 0));
    });
}

void WidgetCurveConfig::on_resetAll()
{
    clearGainFocus();
    qDebug() << "重置通道 = " << 255;
    // Captured now, so that the read at 880 ms is for the view in which the reset was asked for.
    const bool inputView = InputViewFlag;
    // Here the notice follows the write by 20 ms, where on_resetCurrent() gives it at once; code
    // 0xFF takes the place of a single channel.
    QTimer::singleShot(700, this, [this]() {
        emit evt_dataChanged(byteRequest(MODULE_EQ_RESET, CMD_WRITE, 0xFF));
    });
    QTimer::singleShot(720, this, [this]() { emitLoadingNotice(); });
    QTimer::singleShot(880, this, [this, inputView]() { emitFullRead(inputView); });
}

void WidgetCurveConfig::setInputAndOutput(bool inputView)
{
    // Only rows from the eleventh on depend on the view; the first ten are left alone.
    for (int i = 10; i < m_rows.size(); ++i) {
        WidgetCurveConfigItem* r = m_rows.at(i);
        // Back in the output view, graphic mode must not free frequency and Q, which
        // setGraphicEqMode() has locked, so the rows are enabled without touching those two.
        if (m_graphicMode) {
            if (inputView)
                r->setRowDisabled(true);
            else
                r->setRowDisabledKeepFreqQ(false);
        } else {
            r->setRowDisabled(inputView);
        }
    }
}

void WidgetCurveConfig::setGraphicEqMode(bool on)
{
    // Kept for setInputAndOutput(), which enables the later rows differently in graphic mode.
    m_graphicMode = on;
    // Leaving graphic mode in the input view frees frequency and Q in the first ten rows only,
    // because setInputAndOutput() keeps the later rows disabled in that view.
    if (on || !InputViewFlag) {
        for (WidgetCurveConfigItem* r : qAsConst(m_rows))
            r->setFrequencyQDisabled(on);
    } else {
        for (int i = 0; i < m_rows.size() && i < 10; ++i)
            m_rows.at(i)->setFrequencyQDisabled(false);
    }
}
