/*
 * Builds the master volume control and carries its value to and from the amplifier. Slider and
 * edit share one set of limits and are bound together, so a change on either ends in
 * on_valueChanged, which counts it and emits a float write. In the other direction setVolume
 * filters a received value and puts it into both controls without emitting a request itself. The
 * mute switch has its own path to the same evt_dataChanged signal.
 */
#include "pages/channels/WidgetMainValume_2.h"
#include "widgets/SheetFontSplit.h"

#include "app/NumericAttr.h"
#include "communication/records/PayloadType.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "pages/channels/ChannelRequests.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/Slider.h"
#include "widgets/SliderEditGrid.h"

#include <QDebug>
#include <cmath>

namespace {
constexpr float kMaxDb = 6.0f;
constexpr float kMinDb = -60.0f;

QString sheet(const char* name)
{
    return StyleSheetMap[QString::fromLatin1(name)];
}
}  // namespace

WidgetMainValume_2::WidgetMainValume_2(QWidget* parent) : Widget(parent)
{
    m_caption = new Label(this);
    m_slider = new Slider(this);
    m_edit = new LineEditNum(this);
    m_mute = new PushButtonSwitch(this);
    m_linkLabel = new Label(this);

    NumericAttr attr;
    attr.maximum = kMaxDb;
    attr.minimum = kMinDb;
    attr.initial = -50.0f;
    attr.step = 0.1f;
    attr.decimals = 1;
    // Offset 0 and scale 1 make the device value the same number as the dB shown, so volume() and
    // setVolume() can work in dB directly.
    attr.deviceOffset = 0;
    attr.deviceScale = 1.0f;
    attr.requestId = MODULE_MASTER_VOLUME;
    attr.requestKind = PAYLOAD_FLOAT;

    // Within the part of the bar the window shows (it sits at x -22) and
    // right of where the Delays and Route pages begin (window x 5), so that
    // nothing of it peeks out beside them; clear of the band rows beside it.
    Label::setup(m_caption, tr("Master"), 27, 158, 48, 15, sheet("WidgetMainValumeLabelText"));
    m_caption->setAlignment(Qt::AlignCenter);
    // At y 214 this label lies below the widget's height of 200, so showing it would also take a
    // larger size.
    Label::setup(m_linkLabel, tr("输出联调>>"), 16, 214, 80, 15, sheet("WidgetMainValumeLabelText"));
    m_linkLabel->hide();
    // The switch shares its place with the caption, which covers x 27 to 75 and y 158 to 173;
    // showing both needs one of them moved.
    PushButtonSwitch::setup(m_mute, QString(), 39, 160, 20, 20, sheet("WidgetMainValumeMute"),
                            sheet("WidgetMainValumeMute_OFF"), 1, 0,
                            SwitchInit{false, quint16(MODULE_MASTER_MUTE), PAYLOAD_U8});
    m_mute->hide();
    LineEditNum::setup(m_edit, 35, 1, 33, 19,
                       QStringLiteral("QLineEdit {font-size:10px;background:transparent; color:rgba(255,255,255,1);"
                                      "border-image:url(:/res/img/K64_PC/scale_lineEdit.png); }"),
                       attr);
    m_slider->setOrientation(Qt::Vertical);
    const QString sliderStyle = sheet("WidgetMainValumeSlider");
    Slider::setup(m_slider, 35, 25, 28, 124, sliderStyle, attr, sliderStyle);

    SliderEditGrid::bind(m_slider, m_edit, this, [this](float dB) { on_valueChanged(dB); });
    // Activating the slider passes the keyboard focus to the edit, and activating the edit gives
    // the slider its active style, so the two light up as one control.
    connect(m_slider, &Slider::evt_itemActivate, this, &WidgetMainValume_2::on_itemSliderActivate);
    connect(m_edit, &LineEditNum::evt_itemActivate, m_slider, &Slider::setActiveStyle);
    connect(m_mute, &PushButtonSwitch::evt_valueChanged, this, &WidgetMainValume_2::on_MuteChanged);

    resize(75, 200);
}

void WidgetMainValume_2::on_itemSliderActivate()
{
    // The flag is raised before the focus moves, so that it already holds during the focus events
    // setFocus sets off.
    m_edit->skipNextFocusOut = true;
    m_edit->setFocus(Qt::OtherFocusReason);
}

void WidgetMainValume_2::on_valueChanged(float value)
{
    ++m_volumesSent;
    emit evt_dataChanged(ChannelRequests::floatWrite(MODULE_MASTER_VOLUME, value));
    qDebug() << "on_ComboboxIndexChanged 系统音量= " << value;
}

void WidgetMainValume_2::on_MuteChanged()
{
    // The state is read back from the switch, and the request's id and kind come from the
    // SwitchInit given in the constructor, so the target is set in one place.
    const int v = m_mute->value();
    emit evt_dataChanged(ChannelRequests::byteWrite(m_mute->requestId(), quint8(v), m_mute->requestKind()));
    qDebug() << "on_MuteSwitchChanged 系统静音= " << v;
}

// The flag works inverted: true disables the controls, false enables them.
void WidgetMainValume_2::setInputAndOutput(bool flag)
{
    m_caption->setEnabled(!flag);
    m_slider->setEnabled(!flag);
    m_edit->setEnabled(!flag);
    m_mute->setEnabled(!flag);
}

// 0 is English, 1 Chinese and 2 Russian; any other number leaves the texts as they are.
void WidgetMainValume_2::retranslate(int language)
{
    if (language == 0) {
        m_caption->setText(tr("Master"));
    } else if (language == 2) {
        m_caption->setText(tr("Мастер"));
    } else if (language == 1) {
        m_caption->setText(tr("总音量"));
        m_linkLabel->setText(tr("输出联调>>"));
    }
}

void WidgetMainValume_2::setMuteState(uint8_t value)
{
    m_mute->setValue(value);
}

uint8_t WidgetMainValume_2::muteState() const
{
    return uint8_t(m_mute->value());
}

float WidgetMainValume_2::volume() const
{
    return m_slider->deviceValue();
}

void WidgetMainValume_2::setVolume(float dB)
{
    // A value from the amplifier: non-finite ones carry nothing, others are
    // clamped once so that slider and edit show the same volume.
    if (!std::isfinite(dB))
        return;
    // 9.5 becomes 6 and -80 becomes -60. Without the finite check above, an infinite value would
    // be clamped to 6 dB and pass for a real volume.
    const float v = qBound(kMinDb, dB, kMaxDb);
    // Compares the clamped value, so a repeated 9.5 changes nothing once the edit shows 6.
    if (m_edit->deviceValue() == v)
        return;
    m_slider->setDeviceValue(v);
    m_edit->setDeviceValue(v);
}

void WidgetMainValume_2::appendFocusWidgets(QList<QWidget*>& widgets) const
{
    // The edit alone joins the focus order, since the slider hands its focus on to it.
    widgets.append(m_edit);
}

void WidgetMainValume_2::resizeEvent(QResizeEvent* event)
{
    // Split: a new width changes their fonts, not their style.
    SheetFontSplit::setOwnSheet(m_caption, sheet("WidgetMainValumeLabelText"));
    // This sheet differs from the literal one passed in the constructor, so a change to the edit's
    // look has to consider both places.
    SheetFontSplit::setOwnSheet(m_edit, sheet("WidgetMainValumeEdit"));
    Widget::resizeEvent(event);
}
