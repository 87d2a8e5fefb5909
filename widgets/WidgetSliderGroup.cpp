/*
 * Keeps a slider and a numeric edit on one value and reports it through the edit. setupFrequency
 * places the parts and wires them: a slider move goes to the edit, and the edit's change signal
 * goes both back to the slider and out as the group's own. Values and limits set from outside go
 * to both halves, while deviceValue reads the edit alone. Separately, on_valueChanged packs a
 * value into a write request under the id and kind that setupFrequency or setAttributes stored.
 */
#include "widgets/WidgetSliderGroup.h"

#include "app/NumericAttr.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "config/StyleSheetMap.h"
#include "widgets/FrequencyIndex.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/Slider.h"
#include "widgets/TruncateToInt.h"

#include <QDebug>
#include <QSignalBlocker>
#include <cstring>

WidgetSliderGroup::WidgetSliderGroup(QWidget* parent) : Widget(parent)
{
    m_label = new Label(this);
    m_edit = new LineEditNum(this);
    m_slider = new Slider(this);
    m_slider->setOrientation(Qt::Horizontal);
    // The slider leaves stepping to the edit: its add and subtract signals make the edit step, and
    // the slider follows once the halves are joined.
    m_slider->setSelfStepping(false);
    connect(m_slider, &Slider::evt_addValue, m_edit, &LineEditNum::addValue);
    connect(m_slider, &Slider::evt_subValue, m_edit, &LineEditNum::subValue);
}

void WidgetSliderGroup::setupFrequency(WidgetSliderGroup* group, const QString& text, int x, int y,
                                       int w, int h, const QString& sliderStyle,
                                       const QString& editStyle, const NumericAttr& attr,
                                       const QString& sliderActiveStyle)
{
    group->m_requestId = attr.requestId;
    group->m_requestKind = attr.requestKind;
    group->move(x, y);
    group->resize(w, h);

    Label::setup(group->m_label, text, 2, 28, 80, 14, StyleSheetMap["WidgetPassLabelText"]);
    // A pixel short of the group's foot, so that rounding at 1.5x keeps it inside.
    LineEditNum::setup(group->m_edit, 175, 21, 70, 28, editStyle, attr);

    // The slider runs on whole index steps from 0 to kMaxIndex, not on hertz, so it gets
    // attributes of its own, with only the initial value derived from attr.
    NumericAttr indexAttr;
    indexAttr.maximum = FrequencyIndex::kMaxIndex;
    indexAttr.minimum = 0;
    indexAttr.initial = static_cast<float>(FrequencyIndex::exactIndex(attr.initial));
    indexAttr.step = 1;
    indexAttr.decimals = 0;
    indexAttr.deviceOffset = 0;
    indexAttr.deviceScale = 1;
    Slider::setup(group->m_slider, 60, 20, 110, 29, sliderStyle, indexAttr, sliderActiveStyle);

    // Unique connections let setup run again on the same group without delivering each change
    // twice. The group's own signal is wired to the edit alone, so listeners get the edit's value,
    // not the slider's index.
    connect(group->m_slider, &Slider::evt_valueChanged, group->m_edit, &LineEditNum::setCurrentValue1,
            Qt::UniqueConnection);
    connect(group->m_edit, &LineEdit::evt_valueChanged, group->m_slider, &Slider::on_updateUi1,
            Qt::UniqueConnection);
    connect(group->m_edit, &LineEdit::evt_valueChanged, group, &WidgetSliderGroup::evt_valueChanged,
            Qt::UniqueConnection);
    connect(group->m_slider, &Slider::evt_itemActivate, group,
            &WidgetSliderGroup::on_itemSliderActivate, Qt::UniqueConnection);
    connect(group->m_edit, &LineEditNum::evt_itemActivate, group,
            &WidgetSliderGroup::on_itemEditActivate, Qt::UniqueConnection);
}

void WidgetSliderGroup::connectSilentFollow()
{
    // Joins the halves only to each other: unlike setupFrequency, it adds no link to the group's
    // own signal.
    connect(m_slider, &Slider::evt_valueChanged, m_edit, &LineEditNum::on_updateUi1,
            Qt::UniqueConnection);
    connect(m_edit, &LineEdit::evt_valueChanged, m_slider, &Slider::on_updateUi1,
            Qt::UniqueConnection);
}

// Leaves the stored request id and kind alone, unlike setAttributes.
void WidgetSliderGroup::setSplitAttributes(WidgetSliderGroup* group, const NumericAttr& editAttr,
                                           const NumericAttr& sliderAttr)
{
    LineEditNum::setAttributes(group->m_edit, editAttr);
    {
        // Re-applying a step mode moves nothing: the slider's range reset must
        // not pass a value through the edit to the group's listeners.
        const QSignalBlocker quiet(group->m_slider);
        Slider::setAttributes(group->m_slider, sliderAttr);
    }
    group->connectSilentFollow();
}

void WidgetSliderGroup::setAttributes(WidgetSliderGroup* group, const NumericAttr& attr)
{
    group->m_requestId = attr.requestId;
    group->m_requestKind = attr.requestKind;
    LineEditNum::setAttributes(group->m_edit, attr);
    Slider::setAttributes(group->m_slider, attr);
}

void WidgetSliderGroup::setTitle(const QString& text)
{
    m_label->setText(text);
}

float WidgetSliderGroup::deviceValue() const
{
    return m_edit->deviceValue();
}

// Both halves are given hertz; the slider has frequency calls of its own because it runs on the
// index.
void WidgetSliderGroup::setFrequency(float hz)
{
    m_slider->setFrequencyDeviceValue(hz);
    m_edit->setDeviceValue(hz);
}

void WidgetSliderGroup::setFrequencyLowerLimit(float hz)
{
    m_slider->setFrequencyLowerLimit(hz);
    m_edit->setLowerLimit(hz);
}

void WidgetSliderGroup::setFrequencyUpperLimit(float hz)
{
    m_slider->setFrequencyUpperLimit(hz);
    m_edit->setUpperLimit(hz);
}

void WidgetSliderGroup::storeFrequencyLowerLimit(float hz)
{
    m_slider->storeFrequencyLowerLimit(hz);
    m_edit->storeLowerLimit(hz);
}

// The same numbers go to both halves, so the two must share one unit; for a group on the frequency
// index the frequency limit calls apply.
void WidgetSliderGroup::setLimits(float lower, float upper)
{
    m_slider->setLimits(lower, upper);
    m_edit->setLimits(lower, upper);
}

void WidgetSliderGroup::storeUpperLimit(float upper)
{
    m_slider->storeUpperLimit(upper);
    m_edit->storeUpperLimit(upper);
}

void WidgetSliderGroup::setLimitsEnabled(bool on)
{
    m_edit->setLimitsEnabled(on);
}

void WidgetSliderGroup::appendEditTo(QList<QWidget*>* list) const
{
    list->append(m_edit);
}

void WidgetSliderGroup::on_curveChanged(float hz)
{
    m_slider->on_updateUi1(hz);
    m_edit->on_updateUi(hz);
}

void WidgetSliderGroup::on_itemSliderActivate()
{
    // Set before the focus call, which can deliver focus events before it returns.
    m_edit->skipNextFocusOut = true;
    m_edit->setFocus(Qt::OtherFocusReason);
}

void WidgetSliderGroup::on_itemEQButtonActivate()
{
    on_itemSliderActivate();
}

void WidgetSliderGroup::on_itemEditActivate(bool flag)
{
    m_slider->setActiveStyle(flag);
    emit evt_ConfigLightChanged(flag);
}

void WidgetSliderGroup::on_valueChanged(float value)
{
    qDebug() << "WidgetSliderGroup::on_valueChanged" << value;
    // The record is not deleted here: after the emit it is left to whoever receives
    // evt_dataChanged.
    auto* data = new RequestData();
    data->payloadType = m_requestKind;
    data->moduleId = m_requestId;
    data->command = CMD_WRITE;
    // Huge floats saturate and NaN becomes 0 before the cast keeps the low 16 bits. 300 is 0x012C
    // and is stored as 2C 01, low byte first; -1 becomes FF FF.
    const uint16_t word = static_cast<uint16_t>(truncToInt(value));
    data->payload[0] = static_cast<quint8>(word & 0xFF);
    data->payload[1] = static_cast<quint8>(word >> 8);
    switch (m_requestKind) {
    case PAYLOAD_U8:
        break;  // one byte: the low byte, already in place
    case PAYLOAD_FLOAT:
        // The float's own bytes, in the host's order, replace the word written above.
        std::memcpy(data->payload, &value, sizeof value);
        break;
    case PAYLOAD_DOUBLE: {
        const double d = value;
        std::memcpy(data->payload, &d, sizeof d);
        break;
    }
    // These kinds keep the 16-bit word as packed above.
    case PAYLOAD_U16:
    case PAYLOAD_RAW:
    case PAYLOAD_CODE_8:
        break;
    default:
        data->payload[0] = 0;
        break;
    }
    emit evt_dataChanged(data);
}
