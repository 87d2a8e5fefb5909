/*
 * Builds one channel strip with a name button, gain slider, gain edit, mute switch and phase
 * switch. Slider and edit update each other, and both report through evt_valueChanged; gain is not
 * sent from here, so the owner can apply its link rules first. Mute and phase changes become byte
 * requests in the strip itself. The constructor creates the controls, and setup() must follow to
 * give them ranges, request ids and connections.
 */
#include "pages/channels/WidgetChannelItem.h"

#include "app/NumericAttr.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "pages/channels/ChannelRequests.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"

#include <QDebug>

namespace {
QString sheet(const char* name)
{
    return StyleSheetMap[QString::fromLatin1(name)];
}
}  // namespace

// Creates the controls as children of the strip, so Qt deletes them with it. The base id is kept
// for setup() to derive the request ids.
WidgetChannelItem::WidgetChannelItem(int baseId, QWidget* parent) : Widget(parent), m_baseId(baseId)
{
    m_nameButton = new PushButtonChannel(this);
    m_gainSlider = new Slider(this);
    m_muteSwitch = new PushButtonSwitchText(this);
    m_phaseSwitch = new PushButtonSwitchText(this);
    m_gainEdit = new LineEditNum(this);
    m_gainSlider->setOrientation(Qt::Vertical);
    m_gainSlider->setTickPosition(QSlider::TicksLeft);
}

// Configures and connects a strip; the string list is not used. Call it once per strip, since a
// second call would add the connections again and deliver each signal twice.
void WidgetChannelItem::setup(WidgetChannelItem* item, const QStringList&, int number, float gain, int x, int y,
                              int w, int h, const QString& sliderStyle, const QString& sliderActiveStyle)
{
    item->m_number = number;
    item->move(x, y);
    item->resize(w, h);
    const int base = item->m_baseId;

    // Slider and edit share this record, so both have the range -60 to 0 with a step of 0.1 and
    // one decimal.
    NumericAttr attr;
    attr.maximum = 0;
    attr.minimum = -60;
    attr.initial = gain;
    attr.step = 0.1f;
    attr.decimals = 1;
    attr.deviceScale = 1;
    attr.requestId = quint16(base + CH_GAIN);
    attr.requestKind = PAYLOAD_FLOAT;
    PushButtonChannel::setup(item->m_nameButton, QStringLiteral("CH") + QString::number(number), 0, 0, 87, 30,
                             sheet("WidgetChannelButton_ON"), sheet("WidgetChannelButton_OFF"),
                             sheet("WidgetChannelButton_LINK"), number);
    Slider::setup(item->m_gainSlider, 6, 40, 40, 120, sliderStyle, attr, sliderActiveStyle);
    LineEditNum::setup(item->m_gainEdit, 2, 168, 42, 22, sheet("WidgetChannelLineEdit"), attr);
    // The request id and payload kind are stored in the switch, and on_MuteSwitchChanged() reads
    // them back when it builds the write.
    PushButtonSwitchText::setup(item->m_muteSwitch, QString(), QString(), 52, 60, 20, 20, sheet("WidgetChannelMute"),
                                sheet("WidgetChannelMute_OFF"), 1, 0,
                                SwitchInit{false, quint16(base + CH_MUTE), PAYLOAD_U8});
    PushButtonSwitchText::setup(item->m_phaseSwitch, QStringLiteral("正相"), QStringLiteral("反相"), 46, 168, 36,
                                22, sheet("WidgetChannelButtondB_ON"), sheet("WidgetChannelButtondB_OFF"), 1, 0,
                                SwitchInit{false, quint16(base + CH_PHASE), PAYLOAD_U8});

    connect(item->m_nameButton, &PushButtonChannel::evt_click, item, &WidgetChannelItem::on_channelChecked);
    connect(item->m_muteSwitch, &PushButtonSwitchText::evt_valueChanged, item,
            &WidgetChannelItem::on_MuteSwitchChanged);
    connect(item->m_phaseSwitch, &PushButtonSwitchText::evt_valueChanged, item,
            &WidgetChannelItem::on_PhaselSwitchChanged);
    // Each control feeds the other's on_updateUi(), so a value dragged on the slider appears in
    // the edit and a typed value moves the slider.
    connect(item->m_gainSlider, &Slider::evt_valueChanged, item->m_gainEdit, &LineEditNum::on_updateUi);
    connect(item->m_gainEdit, &LineEdit::evt_valueChanged, item->m_gainSlider, &Slider::on_updateUi);
    // Both sources end in the same strip signal, so a listener does not see which control was
    // used.
    connect(item->m_gainSlider, &Slider::evt_valueChanged, item, &WidgetChannelItem::evt_valueChanged);
    connect(item->m_gainEdit, &LineEdit::evt_valueChanged, item, &WidgetChannelItem::evt_valueChanged);
    connect(item->m_gainSlider, &Slider::evt_itemActivate, item, &WidgetChannelItem::on_itemSliderActivate);
    connect(item->m_gainEdit, &LineEditNum::evt_itemActivate, item, &WidgetChannelItem::on_itemEditActivate);
}

// The mute switch was given empty texts, so only the phase switch is handled. It is set to the
// value it already has, which keeps the phase itself unchanged.
void WidgetChannelItem::retranslate()
{
    m_phaseSwitch->setValue(uint8_t(m_phaseSwitch->value()));
}

uint8_t WidgetChannelItem::mute() const
{
    return uint8_t(m_muteSwitch->value());
}

void WidgetChannelItem::setMute(uint8_t value)
{
    m_muteSwitch->setValue(value);
}

uint8_t WidgetChannelItem::phase() const
{
    return uint8_t(m_phaseSwitch->value());
}

void WidgetChannelItem::setPhase(uint8_t value)
{
    m_phaseSwitch->setValue(value);
}

// Boolean form of setMute(): true stores 1 and false stores 0.
void WidgetChannelItem::setMuted(bool muted)
{
    m_muteSwitch->setValue(muted ? 1 : 0);
}

// Read from the slider, not the edit; the two are kept in step by the connections made in setup().
// This is the device-side value, while currentGain() returns the slider's current value.
float WidgetChannelItem::gain() const
{
    return m_gainSlider->deviceValue();
}

float WidgetChannelItem::currentGain() const
{
    return m_gainSlider->currentValue();
}

// Sets both controls directly, so neither depends on the other's signal to show the new gain.
void WidgetChannelItem::setGain(float dB)
{
    m_gainSlider->setDeviceValue(dB);
    m_gainEdit->setDeviceValue(dB);
}

void WidgetChannelItem::setCheckedStyle()
{
    m_nameButton->setCheckedStyle();
}

void WidgetChannelItem::setUncheckedStyle()
{
    m_nameButton->setUncheckedStyle();
}

void WidgetChannelItem::setLinkedStyle()
{
    m_nameButton->setLinkedStyle();
}

void WidgetChannelItem::setNameEnabled(bool enabled)
{
    qDebug() << "WidgetChannelItem" << (enabled ? "true" : "false");
    m_nameButton->setEnabled(enabled);
}

void WidgetChannelItem::lockName()
{
    m_nameButton->lock();
}

void WidgetChannelItem::unlockName()
{
    m_nameButton->unlock();
}

bool WidgetChannelItem::isNameLocked() const
{
    return m_nameButton->isLocked();
}

void WidgetChannelItem::appendGainEdit(QList<QWidget*>& widgets) const
{
    widgets.append(m_gainEdit);
}

void WidgetChannelItem::on_LineEditChanged(double) {}

void WidgetChannelItem::on_SliderChanged(double) {}

// Sends the switch's new value with the id and kind given in setup(). The request leaves through
// evt_dataChanged, which WidgetChannel passes on unchanged.
void WidgetChannelItem::on_MuteSwitchChanged()
{
    const int v = m_muteSwitch->value();
    emit evt_dataChanged(ChannelRequests::byteWrite(m_muteSwitch->requestId(), quint8(v), m_muteSwitch->requestKind()));
    qDebug() << "on_MuteSwitchChanged 静音= " << v;
}

void WidgetChannelItem::on_PhaselSwitchChanged()
{
    const int v = m_phaseSwitch->value();
    emit evt_dataChanged(
        ChannelRequests::byteWrite(m_phaseSwitch->requestId(), quint8(v), m_phaseSwitch->requestKind()));
    qDebug() << "on_PhaselSwitchChanged 相位= " << v;
}

// Writes the chosen index to this channel's route id, computed from the base id because no control
// here stores it.
void WidgetChannelItem::on_ComboboxIndexChanged(int index)
{
    emit evt_dataChanged(ChannelRequests::byteWrite(m_baseId + CH_ROUTE, quint8(index)));
    qDebug() << "on_ComboboxIndexChanged 输入路由= " << index;
}

// While the edit is active the slider takes its active style, and the same flag goes out through
// evt_ConfigLightChanged.
void WidgetChannelItem::on_itemEditActivate(bool flag)
{
    qDebug() << "on_itemEditActivate";
    m_gainSlider->setActiveStyle(flag);
    emit evt_ConfigLightChanged(flag);
}

// Touching the slider hands the keyboard focus to the edit. The flag is raised before setFocus(),
// so it is already in place for focus events that the call triggers.
void WidgetChannelItem::on_itemSliderActivate()
{
    m_gainEdit->skipNextFocusOut = true;
    m_gainEdit->setFocus(Qt::OtherFocusReason);
}

// Reports the number stored in the clicked button; a call that does not come from a name button
// does nothing.
void WidgetChannelItem::on_channelChecked()
{
    if (auto* b = qobject_cast<PushButtonChannel*>(sender()))
        emit evt_channelChecked(b->data());
}

// Shows a value on both controls without building a request here. WidgetChannel uses it to make
// linked strips follow the one that was moved.
void WidgetChannelItem::on_updateUi(float value)
{
    m_gainSlider->on_updateUi(value);
    m_gainEdit->on_updateUi(value);
}
