/*
 * Runs a three-band tone control with presets and a pass switch. The state is m_codes, one number
 * per band holding ten times the gain in dB plus kFlatCode; the controls show it and the requests
 * carry it. A move on a slider or edit updates one code, sends that band and looks up the matching
 * preset, while choosing a preset fills all three codes, then shows and sends them. The pass
 * switch parks the codes in m_savedCodes and sends flat ones until it is released. setBandCode
 * stores and shows a code without sending it.
 */
#include "pages/channels/WidgetSoundSource.h"

#include "app/NumericAttr.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "widgets/Combobox.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/Slider.h"

#include <QDebug>
#include <cstring>

namespace {
const float kBandHz[WidgetSoundSource::kBandCount] = {80.3f, 1000.0f, 12000.0f};
constexpr quint8 kQCode = 10;
// Each band is written once per group, so one band move makes four requests and a preset twelve.
constexpr int kToneGroups = 4;
// Band gains in dB of presets 1..6.
const int kPresets[6][WidgetSoundSource::kBandCount] = {{3, 1, 1},   {2, 1, -1}, {4, 2, 1},
                                                        {-2, -1, 1}, {5, 1, 3},  {-3, 1, 3}};
const char* const kBandNames[WidgetSoundSource::kBandCount] = {"低音", "中音", "高音"};
// Columns of the three bands: the treble's slider and edit sit 2 px closer
// to its label than the other two.
struct BandColumn {
    int label, slider, edit;
};
const BandColumn kBandColumns[WidgetSoundSource::kBandCount] = {{30, 36, 31}, {84, 90, 85}, {140, 144, 139}};

QString sheet(const char* name)
{
    return StyleSheetMap[QString::fromLatin1(name)];
}

// The division is done in integers, so the result is whole dB cut toward zero: 37 above flat gives
// 3, 37 below gives -3. This suits controls without decimals, and codes made from whole dB lose
// nothing.
float codeDb(int code)
{
    return float((code - WidgetSoundSource::kFlatCode) / 10);
}
}  // namespace

WidgetSoundSource::WidgetSoundSource(QWidget* parent) : Widget(parent)
{
    m_title = new Label(this);
    Label::setup(m_title, tr("输入音源调节"), 12, 5, 90, 16, sheet("WidgetSoundSourceLabel"));
    m_next = new PushButtonSystem(this);
    PushButtonSystem::setup(m_next, QString(), 141, 188, 28, 20, sheet("WidgetSoundSourcePass_R"));
    connect(m_next, &QPushButton::clicked, this, &WidgetSoundSource::on_rightClick);
    m_pass = new PushButtonSwitchText(this);
    // The switch gets request id 0 because it has no setting of its own on the amplifier;
    // on_PassChanged achieves its effect by rewriting the bands.
    PushButtonSwitchText::setup(m_pass, QString(), QString(), 32, 156, 137, 20, sheet("WidgetSoundSourcePhase_ON"),
                                sheet("WidgetSoundSourcePhase_OFF"), 1, 0, SwitchInit{false, 0, PAYLOAD_U8});
    connect(m_pass, &PushButtonSwitchText::evt_valueChanged, this, &WidgetSoundSource::on_PassChanged);
    for (int band = 0; band < kBandCount; ++band)
        buildBand(band);
    m_presets = new Combobox(this);
    Combobox::setup(m_presets, QString(), 33, 188, 100, 20, sheet("Combox"), presetTexts());
    connect(m_presets, &Combobox::evt_indexChanged, this, &WidgetSoundSource::on_currentIndex);
    resize(180, 220);
}

// The order is binding: index 0 is the custom mode, and index n from 1 to 6 belongs to row n - 1
// of kPresets.
QStringList WidgetSoundSource::presetTexts()
{
    return {tr("自定义模式"), tr("爵士模式"), tr("摇滚模式"), tr("流行模式"),
            tr("古典模式"),   tr("DJ模式"),   tr("亮丽模式")};
}

void WidgetSoundSource::buildBand(int band)
{
    NumericAttr attr;
    attr.unit = QStringLiteral("dB");
    attr.maximum = 12;
    attr.minimum = -12;
    attr.initial = 0;
    attr.step = 1;
    attr.decimals = 0;
    attr.deviceScale = 1;
    attr.requestId = MODULE_TONE;
    attr.requestKind = PAYLOAD_TONE_BAND;
    Band& b = m_bands[band];
    b.slider = new Slider(this);
    b.slider->setOrientation(Qt::Vertical);
    const BandColumn& at = kBandColumns[band];
    Slider::setup(b.slider, at.slider, 45, 20, 83, sheet("WidgetSoundSourceSlider"), attr,
                  sheet("WidgetSoundSourceSlider_ON"));
    b.edit = new LineEditNum(this);
    LineEditNum::setup(b.edit, at.edit, 131, 30, 17, sheet("WidgetSoundSourceLineEdit"), attr);
    b.label = new Label(this);
    Label::setup(b.label, tr(kBandNames[band]), at.label, 23, 30, 16, sheet("WidgetSoundSourceLabel"));
    b.label->setAlignment(Qt::AlignCenter);

    // One handler is picked per band and shared by slider and edit, so both ways of changing a
    // band end in bandChanged.
    void (WidgetSoundSource::*slot)(double) = band == 0   ? &WidgetSoundSource::on_LineEditChanged_1
                                              : band == 1 ? &WidgetSoundSource::on_LineEditChanged_2
                                                          : &WidgetSoundSource::on_LineEditChanged_3;
    connect(b.slider, &Slider::evt_valueChanged, this, [this, slot](float v) { (this->*slot)(double(v)); });
    // Each control also updates its partner. The handler was connected first, so the new code is
    // stored and sent before the partner is redrawn.
    connect(b.slider, &Slider::evt_valueChanged, b.edit, &LineEditNum::on_updateUi);
    connect(b.edit, &LineEdit::evt_valueChanged, this, [this, slot](float v) { (this->*slot)(double(v)); });
    connect(b.edit, &LineEdit::evt_valueChanged, b.slider, &Slider::on_updateUi);
}

Slider* WidgetSoundSource::bandSlider(int band) const
{
    return band >= 0 && band < kBandCount ? m_bands[band].slider : nullptr;
}

LineEditNum* WidgetSoundSource::bandEdit(int band) const
{
    return band >= 0 && band < kBandCount ? m_bands[band].edit : nullptr;
}

void WidgetSoundSource::sendBand(int band)
{
    if (band == 0)
        qDebug() << "on_sliderBass temp= " << m_codes[0];
    else if (band == 1)
        qDebug() << "on_sliderMid temp= " << m_codes[1];
    for (int g = 0; g < kToneGroups; ++g) {
        // Every emission gets its own request object, since the signal passes on a bare pointer
        // and nothing here deletes it.
        auto* r = new RequestData();
        r->payloadType = PAYLOAD_TONE_BAND;
        r->moduleId = toneModuleId(g, band);
        r->command = CMD_WRITE;
        const float hz = kBandHz[band];
        // Bytes 0 to 3 hold the frequency as a raw float in host byte order, byte 4 the gain code
        // and byte 5 the fixed kQCode. The code must fit one byte: with gains of ±12 dB it runs
        // 120 either side of kFlatCode, which therefore has to lie between 120 and 135.
        std::memcpy(r->payload, &hz, sizeof hz);
        r->payload[4] = quint8(m_codes[band]);
        r->payload[5] = kQCode;
        emit evt_dataChanged(r);
    }
}

void WidgetSoundSource::sendToneBands()
{
    for (int b = 0; b < kBandCount; ++b)
        sendBand(b);
}

void WidgetSoundSource::bandChanged(int band, double value)
{
    // Rounds to whole dB by way of text: 2.6 becomes "3" and then 30 above flat, and -0.4 becomes
    // "-0", which reads as 0. The code is stored first because both calls below work from m_codes.
    m_codes[band] = QString::number(value, 'f', 0).toInt() * 10 + kFlatCode;
    if (band < 2)
        qDebug() << "value" << value;
    sendBand(band);
    presetIndexFromBands();
}

void WidgetSoundSource::on_LineEditChanged_1(double value)
{
    bandChanged(0, value);
}

void WidgetSoundSource::on_LineEditChanged_2(double value)
{
    bandChanged(1, value);
}

void WidgetSoundSource::on_LineEditChanged_3(double value)
{
    bandChanged(2, value);
}

void WidgetSoundSource::on_SliderChanged(double) {}

// Turns the codes back into dB and looks for an equal row. Gains 3, 1, 1 match the first row and
// select index 1; 3, 1, 2 match none, so the box falls to 0, the custom mode.
void WidgetSoundSource::presetIndexFromBands()
{
    const int b = (m_codes[0] - kFlatCode) / 10;
    const int m = (m_codes[1] - kFlatCode) / 10;
    const int t = (m_codes[2] - kFlatCode) / 10;
    int index = 0;
    for (int p = 0; p < 6 && index == 0; ++p)
        if (kPresets[p][0] == b && kPresets[p][1] == m && kPresets[p][2] == t)
            index = p + 1;
    m_presets->setCurrentIndex(index);
}

void WidgetSoundSource::showBands()
{
    for (int b = 0; b < kBandCount; ++b) {
        const float dB = codeDb(m_codes[b]);
        m_bands[b].slider->on_updateUi(dB);
        m_bands[b].edit->on_updateUi(dB);
    }
}

void WidgetSoundSource::on_currentIndex(int value)
{
    qDebug() << "on_currentIndex" << value;
    // Custom mode has no gains of its own, so the bands stay as the user set them and nothing is
    // sent.
    if (value == 0)
        return;
    // Index 4 takes row 3, giving codes 20 below, 10 below and 10 above flat.
    if (value >= 1 && value <= 6)
        for (int b = 0; b < kBandCount; ++b)
            m_codes[b] = kPresets[value - 1][b] * 10 + kFlatCode;
    showBands();
    sendToneBands();
}

// Moves just the box; codes and requests follow in on_currentIndex, which is connected to its
// index signal. With seven entries, index 6 leads to 7, which equals the count and wraps to 1, so
// stepping skips the custom mode.
void WidgetSoundSource::on_rightClick()
{
    const int next = m_presets->currentIndex() + 1;
    if (next >= 0 && next < m_presets->count())
        m_presets->setCurrentIndex(next);
    else if (next == m_presets->count())
        m_presets->setCurrentIndex(1);
}

void WidgetSoundSource::on_PassChanged()
{
    const bool passOn = m_pass->value() != 0;
    if (!passOn) {
        std::memcpy(m_codes, m_savedCodes, sizeof m_codes);
    } else {
        // Saving must come before flattening. It also relies on the switch alternating: a second
        // "on" without an "off" between would save the flat codes over the user's.
        std::memcpy(m_savedCodes, m_codes, sizeof m_codes);
        for (int& c : m_codes)
            c = kFlatCode;
    }
    // With the presets locked too, the box keeps naming the preset that belongs to the saved
    // codes.
    m_presets->setEnabled(!passOn);
    m_next->setEnabled(!passOn);
    // While the bands are held flat a band move would be undone on release.
    for (Band& b : m_bands) {
        b.slider->setEnabled(!passOn);
        b.edit->setEnabled(!passOn);
    }
    showBands();
    sendToneBands();
}

void WidgetSoundSource::setBandCode(int band, int code)
{
    if (band < 0 || band >= kBandCount)
        return;
    // The code is kept exactly as given, even where the controls can show it only in whole dB; a
    // band outside the range is ignored.
    m_codes[band] = code;
    m_bands[band].slider->setDeviceValue(codeDb(code));
    m_bands[band].edit->setDeviceValue(codeDb(code));
}

int WidgetSoundSource::bandCode(int band) const
{
    return band >= 0 && band < kBandCount ? m_codes[band] : 0;
}

void WidgetSoundSource::retranslate()
{
    const QStringList texts = presetTexts();
    // Texts are replaced by position, so a translation must keep the order that ties each index to
    // its preset row.
    for (int i = 0; i < texts.size() && i < m_presets->count(); ++i)
        m_presets->setItemText(i, texts.at(i));
    m_pass->setValue(uint8_t(m_pass->value()));
    m_title->setText(tr("输入音源调节"));
    for (int b = 0; b < kBandCount; ++b)
        m_bands[b].label->setText(tr(kBandNames[b]));
}
