#include "pages/eq/WidgetCurveConfigItem.h"

#include "app/GlobalFlags.h"
#include "app/NumericAttr.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "config/StyleSheetMap.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "pages/eq/BandGrid.h"
#include "widgets/FrequencyIndex.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/SheetChange.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/Slider.h"
#include "widgets/StretchedImage.h"

#include <QDebug>
#include <QSignalBlocker>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
// Names the row sheet addresses the controls by.
const char* const kEditName = "bandRowEdit";
// A frequency edit with a look of its own leaves the row sheet's rules:
// its sheet then stands alone, as it did when every control had its own.
const char* const kOwnLookEditName = "bandRowEditOwnLook";
const char* const kGainEditName = "bandRowGainEdit";
// The row's own Q edit is never shown (the panel's lit band shows Q): no rule
// of the row sheet reaches it, so a resize of the panel does not lay its text
// out again in a font nobody sees.
const char* const kHiddenQEditName = "bandRowHiddenQ";
const char* const kSliderName = "bandRowSlider";
// The panel's pitch for 31 bands (28) and the border it shares with the next.
constexpr int kFrequencyEditWidth = 29;
const char* const kLabelName = "bandRowLabel";
const char* const kGainSliderStyle =
    // The groove's scale is drawn by the slider (bandGroove()): here it is
    // only placed.
    "Slider::groove{border:none;}"
    "Slider::handle{image:url(:/res/img/K64_PC/EQ_slider_route2.png);}"
    "Slider::handle:disabled{image:url(:/res/img/K64_PC/EQ_slider_disabled.png);}"
    "Slider::handle:pressed{image:url(:/res/img/K64_PC/EQ_slider_click_route2.png);}";

// One scale image for every band row alive, stretched once per size; the
// greyed one for the rows EQ pass disables.
std::shared_ptr<StretchedImage> bandGroove(bool disabled)
{
    static std::weak_ptr<StretchedImage> shared[2];
    std::shared_ptr<StretchedImage> image = shared[disabled].lock();
    if (!image) {
        image = std::make_shared<StretchedImage>(disabled ? QStringLiteral(":/res/img/K64_PC/chan_EQ_scale_disabled.png")
                                                          : QStringLiteral(":/res/img/K64_PC/chan_EQ_scale.png"));
        shared[disabled] = image;
    }
    return image;
}

NumericAttr attr(float max, float min, float initial, float step, int decimals, float offset,
                 float scale, int requestId)
{
    NumericAttr a;
    a.maximum = max;
    a.minimum = min;
    a.initial = initial;
    a.step = step;
    a.decimals = decimals;
    a.deviceOffset = offset;
    a.deviceScale = scale;
    a.requestId = static_cast<uint16_t>(requestId);
    a.requestKind = 12;
    return a;
}
}  // namespace

WidgetCurveConfigItem::WidgetCurveConfigItem(int moduleId, int channel, Widget* parent)
    : Widget(parent), m_moduleId(moduleId), m_channel(channel), m_payloadKind(PAYLOAD_EQ_BAND)
{
    m_gainSlider = new Slider(this);
    m_gainSlider->setOrientation(Qt::Vertical);
    m_gainSlider->setGrooveImage(bandGroove(false), bandGroove(true));
    m_gainEdit = new LineEditNum(this);
    m_freqEdit = new LineEditNum(this);
    // The Q edit, the number label and the band switch are never shown: they
    // hold the band's Q, number and on/off state. Kept out of the row's
    // widget tree, they are not polished with the page nor restyled with it;
    // the row owns them.
    m_qEdit = new LineEditNum;
    m_qEdit->hide();
    m_numberLabel = new Label;
    m_numberLabel->hide();
    m_qEdit->setObjectName(kHiddenQEditName);
    m_freqEdit->setObjectName(kEditName);
    m_gainEdit->setObjectName(kGainEditName);
    m_gainSlider->setObjectName(kSliderName);
    m_numberLabel->setObjectName(kLabelName);
    m_bandSwitch = new PushButtonSwitch;
    PushButtonSwitch::setup(m_bandSwitch, QString(), 0, 0, 1, 1, QString(), QString(), 1, 0, {});
    m_bandSwitch->hide();

    connect(m_qEdit, &LineEdit::evt_valueChanged, this, &WidgetCurveConfigItem::on_LineEditQChanged);
    connect(m_gainEdit, &LineEdit::evt_valueChanged, this,
            &WidgetCurveConfigItem::on_LineEditGainChanged);
    connect(m_freqEdit, &LineEdit::evt_valueChanged, this,
            &WidgetCurveConfigItem::on_LineEditHzChanged);
    connect(m_gainSlider, &Slider::evt_valueChanged, this, &WidgetCurveConfigItem::on_SliderChanged);
    // What the edits keep once the row has put a change on the band's steps.
    connect(m_qEdit, &LineEdit::evt_valueChanged, this, [this]() { emit evt_QvaleChanged(m_qEdit->value()); });
    connect(m_freqEdit, &LineEdit::evt_valueChanged, this,
            [this]() { emit evt_FreqChanged(m_freqEdit->value()); });
    for (LineEditNum* e : {m_qEdit, m_gainEdit, m_freqEdit})
        connect(e, &LineEditNum::evt_itemActivate, this, &WidgetCurveConfigItem::on_itemEditActivate);
    connect(m_gainSlider, &Slider::evt_itemActivate, this,
            &WidgetCurveConfigItem::on_itemSliderActivate);
    connect(m_bandSwitch, &PushButtonSwitch::evt_valueChanged, this,
            &WidgetCurveConfigItem::on_checkSwitchChangedV2);
}

WidgetCurveConfigItem::~WidgetCurveConfigItem()
{
    delete m_bandSwitch;
    delete m_numberLabel;
    delete m_qEdit;
}

QString WidgetCurveConfigItem::rowSheet()
{
    const auto byName = [](const QString& sheet, const char* name) {
        return scopedStyleSheet(sheet, QLatin1Char('#') + QLatin1String(name));
    };
    return byName(StyleSheetMap.value("WidgetNQGFLineEdit"), kEditName)
           + byName(StyleSheetMap.value("WidgetNQGFLineEditGain"), kGainEditName)
           + byName(kGainSliderStyle, kSliderName) + byName(StyleSheetMap.value("WidgetNQGFLabel"), kLabelName);
}

void WidgetCurveConfigItem::setup(WidgetCurveConfigItem* row, int band, float frequency, float q,
                                  int x, int y, int w, int h)
{
    row->m_settingUp = true;
    row->m_curveManager = CurveDataManager::instance();
    row->move(x, y);
    row->resize(w, h);
    row->m_band = band;

    // The looks come from the panel's sheet (rowSheet()).
    Label::setup(row->m_numberLabel, QString::number(band), 0, 0, 30, 12, QString());

    NumericAttr freq = attr(20000, 20, frequency, 1, 0, 0, 1, row->m_moduleId);
    freq.integerDisplay = true;
    // One cell of the row pitch wide, sharing its right border with the next
    // band's edit: the whole edit shows, so its number can stand centred
    // under the gain edit's, as the gain edits' numbers do.
    LineEditNum::setup(row->m_freqEdit, 0, 160, kFrequencyEditWidth, 18, QString(), freq);
    row->m_freqEdit->setAlignment(Qt::AlignCenter);
    // The line edit keeps 2 px inside its frame on each side; "20000" needs
    // them to stand whole in the cell.
    row->m_freqEdit->setTextMargins(-2, 0, -2, 0);
    LineEditNum::setup(row->m_qEdit, 0, 12, 30, 17, QString(), attr(15, 0.4f, q, 0.1f, 1, 0, 10, row->m_moduleId));
    const NumericAttr gain = attr(12, -12, 0, 0.1f, 1, 120, 10, row->m_moduleId);
    LineEditNum::setup(row->m_gainEdit, 0, 5, 26, 19, QString(), gain);
    Slider::setup(row->m_gainSlider, 0, 28, 26, 125, QString(), gain, QString());
    row->m_gainSlider->setHandlePictures(ScaledSlider::handlePicturesIn(QString::fromLatin1(kGainSliderStyle)));

    // The gain slider and edit mirror each other through the row's own slots,
    // which put the gain on its step first.
    // Reports 0 once: the band goes into the model with its initial values.
    row->m_gainSlider->setRangeValue(12, -12, 0);
    row->m_settingUp = false;
}

bool WidgetCurveConfigItem::gainIsOn(double gain)
{
    return std::trunc(gain * 1000.0) != 0.0;
}

float WidgetCurveConfigItem::roundedText(const LineEditNum* edit)
{
    const float v = edit->value();
    return QString::number(v, 'f', 1).toFloat();
}

void WidgetCurveConfigItem::writeBand(float q, float gain, float freq, bool notify)
{
    if (!m_curveManager)
        return;
    CurveInfo info;
    info.filterType = EQ_PEAK;
    info.q = q;
    info.gain = gain;
    info.freq = freq;
    info.enabled = bandSwitchValue() != 0 ? 1 : 0;
    m_curveManager->updateBand(m_channel, m_band, info);
    if (notify) {
        emit evt_ConfigChanged(m_band);
        emit evt_drawOnPainting();
    }
}

void WidgetCurveConfigItem::writeFromEdits()
{
    writeBand(m_qEdit->value(), m_gainEdit->value(), m_freqEdit->value());
}

void WidgetCurveConfigItem::showGain(float gain)
{
    m_gainEdit->on_updateUi(gain);
    m_gainSlider->on_updateUi(gain);
}

void WidgetCurveConfigItem::setSwitchFromGain(double gain)
{
    m_bandSwitch->setValue(gainIsOn(gain) ? 1 : 0);
}

int WidgetCurveConfigItem::bandSwitchValue() const
{
    return m_bandSwitch->value();
}

void WidgetCurveConfigItem::setBandSwitch(uint8_t value)
{
    m_bandSwitch->setValue(value);
}

void WidgetCurveConfigItem::sendBandRequest()
{
    const float freq = m_freqEdit->deviceValue();
    if (BulkLoadFlag || m_settingUp)
        return;
    auto* data = new RequestData();
    data->payloadType = m_payloadKind;
    data->moduleId = m_moduleId;
    data->command = CMD_WRITE;
    const float wholeHz = static_cast<float>(std::trunc(freq + 0.5f));
    std::memcpy(data->payload, &wholeHz, sizeof wholeHz);
    // The edits clamp their values, so both codes lie inside a byte.
    // The nearest codes: a gain of 3.4 is 153.99998 in single precision.
    data->payload[4] = BandGrid::gainCode(m_gainEdit->value());
    data->payload[5] = BandGrid::qCode(m_qEdit->value());
    emit evt_dataChanged(data);
}

bool WidgetCurveConfigItem::putOnGrid(LineEditNum* edit, float (*grid)(float))
{
    float v = grid(edit->value());
    if (v == edit->value())
        return false;
    edit->showValue(v);
    return true;
}

void WidgetCurveConfigItem::on_LineEditQChanged(double)
{
    qDebug() << " on_LineEditQChanged";
    putOnGrid(m_qEdit, BandGrid::q);
    if (!m_curveManager)
        return;
    writeFromEdits();
    sendBandRequest();
}

void WidgetCurveConfigItem::on_LineEditHzChanged(double)
{
    putOnGrid(m_freqEdit, BandGrid::frequency);
    if (!m_curveManager)
        return;
    writeFromEdits();
    sendBandRequest();
}

void WidgetCurveConfigItem::on_LineEditGainChanged(double typed)
{
    // Typed hundredths, or a step that left a float between tenths: the tenth
    // shown is the gain kept, drawn and sent.
    float onGrid = BandGrid::gain(static_cast<float>(typed));
    m_gainEdit->showValue(onGrid);
    const double value = onGrid;
    m_gainSlider->on_updateUi(static_cast<float>(value));
    qDebug() << "on_LineEditGainChanged " << value;
    m_lastGain = m_savedGain = value;
    setSwitchFromGain(value);
    if (!m_curveManager)
        return;
    writeBand(m_qEdit->value(), m_gainEdit->value(), m_freqEdit->value(), false);
    m_savedGain = m_gainEdit->value();
    emit evt_deal_Gain_Before(m_channel, m_band, m_gainEdit->value());
    emit evt_ConfigChanged(m_band);
    emit evt_drawOnPainting();
    sendBandRequest();
}

void WidgetCurveConfigItem::on_SliderChanged(double position)
{
    // Between two tenths the handle stands for the nearer one.
    const float value = BandGrid::gain(static_cast<float>(position));
    m_gainSlider->on_updateUi(value);
    m_lastGain = m_savedGain = value;
    m_gainEdit->on_updateUi(value);
    setSwitchFromGain(value);
    if (!m_curveManager)
        return;
    const float q = roundedText(m_qEdit);
    const float freq = roundedText(m_freqEdit);
    const float gain = roundedText(m_gainEdit);
    writeBand(q, gain, freq, false);
    m_savedGain = gain;
    emit evt_deal_Gain_Before(m_channel, m_band, gain);
    emit evt_ConfigChanged(m_band);
    emit evt_drawOnPainting();
    sendBandRequest();
}

void WidgetCurveConfigItem::on_panelFreqIndexChanged(float index)
{
    const float hz = BandGrid::frequency(FrequencyIndex::frequency(index));
    m_freqEdit->on_updateUi(hz);
    // The panel's slider and edit take the whole hertz kept here.
    emit evt_FreqChanged(hz);
    setFrequencyEditLook(m_scaled ? StyleSheetMap["WidgetNQGFLineEdit222"] : QString());
    m_freqEdit->setFocus(Qt::OtherFocusReason);
    if (!m_curveManager)
        return;
    writeFromEdits();
    sendBandRequest();
}

void WidgetCurveConfigItem::on_panelFreqChanged(float hz)
{
    m_freqEdit->on_updateUi(hz);
    if (putOnGrid(m_freqEdit, BandGrid::frequency))
        emit evt_FreqChanged(m_freqEdit->value());
    on_LineEditHzChanged(hz);
}

void WidgetCurveConfigItem::on_panelQChanged(float q)
{
    m_qEdit->on_updateUi(q);
    if (putOnGrid(m_qEdit, BandGrid::q))
        emit evt_QvaleChanged(m_qEdit->value());
    if (!m_curveManager)
        return;
    writeFromEdits();
    sendBandRequest();
}

void WidgetCurveConfigItem::on_CurveChanged(bool isSend)
{
    if (!m_curveManager)
        return;
    const CurveInfo* info = m_curveManager->bandInfo(m_channel, m_band);
    if (!info)
        return;
    CurveInfo band = *info;
    // A marker dragged on the graph leaves the band between the amplifier's
    // steps: the model takes the band on them before anything shows or sends it.
    if (isSend) {
        const CurveInfo onGrid = BandGrid::band(band);
        if (onGrid.gain != band.gain || onGrid.q != band.q || onGrid.freq != band.freq) {
            m_curveManager->updateBand(m_channel, m_band, onGrid);
            band = onGrid;
        }
    }
    showGain(band.gain);
    if (m_freqEdit->value() != band.freq) {
        m_freqEdit->on_updateUi(band.freq);
        emit evt_FreqChanged(band.freq);
    }
    if (m_qEdit->value() != band.q) {
        m_qEdit->on_updateUi(band.q);
        emit evt_QvaleChanged(band.q);
    }
    {
        const QSignalBlocker block(m_bandSwitch);
        m_bandSwitch->setValue(band.enabled);
    }
    setSwitchFromGain(band.gain);
    m_lastGain = m_savedGain = band.gain;
    if (isSend)
        sendBandRequest();
}

void WidgetCurveConfigItem::on_deal_EQPass_Change(float val)
{
    m_lastGain = val;
    showGain(val);
    if (gainIsOn(val)) {
        m_bandSwitch->setValue(1);
        m_savedGain = val;
    } else {
        m_bandSwitch->setValue(0);
    }
    if (!m_curveManager)
        return;
    const CurveInfo* info = m_curveManager->bandInfo(m_channel, m_band);
    if (!info)
        return;
    writeBand(info->q, roundedText(m_gainEdit), info->freq);
}

bool WidgetCurveConfigItem::showsEqPassGain(float val) const
{
    const CurveInfo* info = m_curveManager ? m_curveManager->bandInfo(m_channel, m_band) : nullptr;
    if (!info)
        return false;
    const bool on = gainIsOn(val);
    const uint8_t enabled = on ? 1 : 0;
    if (m_lastGain != double(val) || (on && m_savedGain != double(val)) || m_bandSwitch->value() != enabled
        || !m_gainEdit->showsValue(val) || !m_gainSlider->showsValue(val))
        return false;
    // The band as writeBand would leave it.
    return info->filterType == EQ_PEAK && info->gain == roundedText(m_gainEdit) && info->enabled == enabled
        && info->spare == 0 && info->crossoverType == 0 && info->crossoverSlope == 0;
}

void WidgetCurveConfigItem::on_itemEditActivate(bool flag)
{
    m_gainSlider->setActiveStyle(flag);
    emit evt_ConfigLightChanged(m_band, flag);
}

void WidgetCurveConfigItem::on_itemSliderActivate()
{
    m_gainEdit->skipNextFocusOut = true;
    m_gainEdit->setFocus(Qt::OtherFocusReason);
}

void WidgetCurveConfigItem::on_itemEQButtonActivate()
{
    on_itemSliderActivate();
}

void WidgetCurveConfigItem::on_checkSwitchChangedV2()
{
    if (m_bandSwitch->value() != 0) {
        if (!gainIsOn(m_savedGain)) {
            m_bandSwitch->setOff();
            return;
        }
        showGain(static_cast<float>(m_savedGain));
    } else {
        showGain(0);
    }
    if (!m_curveManager)
        return;
    writeBand(roundedText(m_qEdit), roundedText(m_gainEdit), roundedText(m_freqEdit));
}

void WidgetCurveConfigItem::on_LineEditHzChanged_2(QString val)
{
    const float hz = val.toFloat();
    if (!m_curveManager)
        return;
    writeBand(roundedText(m_qEdit), roundedText(m_gainEdit), hz);
    sendBandRequest();
    emit evt_Hz_Q_valueChanged(m_freqEdit->text(), m_qEdit->text());
}

void WidgetCurveConfigItem::on_LineEditQChanged_2(QString val)
{
    const float q = val.toFloat();
    if (!m_curveManager)
        return;
    writeBand(q, roundedText(m_gainEdit), roundedText(m_freqEdit));
    sendBandRequest();
    emit evt_Hz_Q_valueChanged(m_freqEdit->text(), m_qEdit->text());
}

void WidgetCurveConfigItem::on_checkSwitchChanged()
{
    if (!m_curveManager)
        return;
    if (m_bandSwitch->value() != 0) {
        m_curveManager->unfreezeBand(m_channel, m_band);
        writeFromEdits();
        sendBandRequest();
    } else {
        writeBand(m_qEdit->value(), 0, m_freqEdit->value());
        sendBandRequest();
        m_curveManager->freezeBand(m_channel, m_band);
    }
}

void WidgetCurveConfigItem::on_checkSwitchChanged2()
{
    if (!m_curveManager)
        return;
    if (m_bandSwitch->value() == 0) {
        showGain(static_cast<float>(m_lastGain));
        writeFromEdits();
    } else {
        m_lastGain = m_gainSlider->currentValue();
        showGain(0);
        writeBand(m_qEdit->value(), 0, m_freqEdit->value());
    }
    sendBandRequest();
}

QList<QWidget*>* WidgetCurveConfigItem::focusWidgets()
{
    m_focusList.append(m_qEdit);
    m_focusList.append(m_gainEdit);
    m_focusList.append(m_freqEdit);
    return &m_focusList;
}

void WidgetCurveConfigItem::focusGainEdit()
{
    m_gainEdit->setFocus(Qt::OtherFocusReason);
}

void WidgetCurveConfigItem::setFrequencyQDisabled(bool disabled)
{
    m_freqEdit->setEnabled(!disabled);
    m_qEdit->setEnabled(!disabled);
}

void WidgetCurveConfigItem::setRowDisabled(bool disabled)
{
    for (QWidget* w : {static_cast<QWidget*>(m_numberLabel), static_cast<QWidget*>(m_freqEdit),
                       static_cast<QWidget*>(m_gainEdit), static_cast<QWidget*>(m_qEdit),
                       static_cast<QWidget*>(m_gainSlider), static_cast<QWidget*>(m_bandSwitch)})
        w->setEnabled(!disabled);
}

void WidgetCurveConfigItem::setRowDisabledKeepFreqQ(bool disabled)
{
    setRowDisabled(disabled);
    m_freqEdit->setEnabled(false);
    m_qEdit->setEnabled(false);
}

void WidgetCurveConfigItem::setSliderActive(bool active)
{
    m_gainSlider->setActiveStyle(active);
}

void WidgetCurveConfigItem::setFrequencyEditLook(const QString& sheet)
{
    // The name first: the sheet change below restyles the edit under it.
    m_freqEdit->setObjectName(sheet.isEmpty() ? kEditName : kOwnLookEditName);
    setStyleSheetIfChanged(m_freqEdit, sheet);
}

void WidgetCurveConfigItem::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    if (m_styleGuard)
        return;
    m_styleGuard = true;
    m_scaled = width() / 34.0 != 1.0;
    // The lit look a moved panel slider gave the edit lasts until the next
    // resize; then the panel's sheet of the new size shows again. The first
    // sizing undoes nothing: a look given before it (graphic EQ reaching a
    // page built late) stays.
    if (event->oldSize().isValid())
        setFrequencyEditLook(QString());
    m_styleGuard = false;
}
