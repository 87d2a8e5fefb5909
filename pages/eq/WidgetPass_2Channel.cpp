// Channel gain, delay and phase of the crossover panel.
#include "pages/eq/WidgetPass_2.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "device/protocol/ModuleId.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"
#include "widgets/SliderEditGrid.h"

#include <QDebug>
#include <cmath>
#include <cstring>

// Keeps gain, delay and phase in step between their controls and the rest of the program. User
// edits come in through the on_ slots, which bring the number to the grid it is shown on, update
// the controls and pass it on: gain and phase as a RequestData plus a signal, delay as a signal
// alone. The setters go the other way and only update the controls. No copy of the values is kept;
// the edit and the phase button hold them.
float WidgetPass_2::quantiseDelay(float ms)
{
    if (!std::isfinite(ms) || ms < 0)
        return 0;
    // Whole microseconds plus 15, cut down to a multiple of 23, so a remainder of 8 us or more
    // goes up: 0.032 ms gives 47, then 46, so 0.046 ms; 0.005 ms gives 20, then 0.
    const int n = static_cast<int>(static_cast<double>(ms) * 1000.0 + 15.0);
    return static_cast<float>((n / 23) * 23 / 1000.0);
}

void WidgetPass_2::on_Gain_Channel(float given)
{
    // Typed hundredths or a handle between tenths: the tenth shown is kept and sent.
    const float value = SliderEditGrid::onGrid(given, m_gainEdit->decimals());
    m_gainEdit->on_updateUi(value);
    m_gainSlider->on_updateUi(value);
    qDebug() << "WidgetPass_2::on_Gain_Channel------" << value << "m_channel-----------" << m_channel;
    auto* data = new RequestData();
    data->payloadType = PAYLOAD_FLOAT;
    // The id keeps its distance from the channel's high-pass id, so one formula serves whichever
    // channel the panel was built for.
    data->moduleId = m_hpfModuleId - CH_HPF + CH_GAIN;
    data->command = CMD_WRITE;
    std::memcpy(data->payload, &value, sizeof value);
    emit evt_dataChanged(data);
    emit evt_ChannelValueChannge(m_channel, value);
}

void WidgetPass_2::on_Delay_Channel_Slider(float value)
{
    const float q = quantiseDelay(value);
    // Positions nearer than a delay step: the delay kept stays, and is not written again.
    if (q == m_delayEdit->value())
        return;
    m_delayEdit->on_updateUi(q);
    emit evt_Channel_Dealys(m_channel, q);
}

void WidgetPass_2::on_Delay_Channel_Edit(float value)
{
    const float q = quantiseDelay(value);
    m_delaySlider->on_updateUi(q);
    m_delayEdit->on_updateUi(q);
    emit evt_Channel_Dealys(m_channel, q);
}

void WidgetPass_2::on_deal_btn_Phase(bool)
{
    const int v = m_phaseButton->value();
    auto* data = new RequestData();
    data->payloadType = PAYLOAD_U8;
    data->moduleId = m_hpfModuleId - CH_HPF + CH_PHASE;
    data->command = CMD_WRITE;
    data->payload[0] = static_cast<quint8>(v);
    emit evt_dataChanged(data);
    qDebug() << "WidgetPass_2::on_polarity 相位 = " << v;
    emit evt_Channel_Phase(m_channel, v);
}

void WidgetPass_2::setGainValue(float dB)
{
    m_gainEdit->on_updateUi(dB);
    m_gainSlider->on_updateUi(dB);
}

float WidgetPass_2::gainValue() const
{
    return m_gainEdit->value();
}

void WidgetPass_2::setDelayValue(float ms)
{
    m_delaySlider->on_updateUi(ms);
    m_delayEdit->on_updateUi(ms);
}

void WidgetPass_2::setPhaseState(uint8_t state)
{
    // Other values from a record are ignored and the button keeps its state.
    if (state == 0 || state == 1)
        m_phaseButton->setValue(state);
}

uint8_t WidgetPass_2::phaseState() const
{
    return static_cast<uint8_t>(m_phaseButton->value());
}
