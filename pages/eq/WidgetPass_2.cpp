// Construction, layout, texts, restyling and the frequency step mode of the
// crossover panel.
#include "pages/eq/WidgetPass_2.h"

#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"

#include "app/NumericAttr.h"
#include "config/StyleSheetMap.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "widgets/Combobox.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PictureLabel.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/ScaledSlider.h"
#include "widgets/Slider.h"
#include "widgets/WidgetSliderGroup.h"
#include "widgets/SheetChange.h"
#include "widgets/SheetFontSplit.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <cmath>

namespace {
// The bypass switches wear these two looks only as built: resizeEvent replaces them with the
// WidgetPassBtn sheets from StyleSheetMap.
const char* const kBypassOffStyle =
    "QPushButton{color: rgba(255,255,255,1);font-size:11px;}"
    "QPushButton{border-image:url(:/res/img/K64_PC/btn_but.png);}";
const char* const kBypassOnStyle =
    "QPushButton{color: rgba(255,255,255,1);font-size:11px;}"
    "QPushButton{border-image:url(:/res/img/K64_PC/btn_but_click_pass.png);}";
const char* const kGroupSliderStyle =
    "Slider::groove{border-image:url(:/res/img/K64_PC/EQ_slider_pass.png);}"
    "Slider::handle{image:url(:/res/img/K64_PC/car_slider2.png);}"
    "Slider::handle:pressed{image:url(:/res/img/K64_PC/car_slider_click2.png);}"
    "Slider::handle:disabled{image:url(:/res/img/K64_PC/car_slider_click2.png);}";
// The same pictures as the group style above, but selected by QSlider, because the step sliders
// carry this sheet themselves and the groups pass theirs to a Slider.
const char* const kQSliderStyle =
    "QSlider::groove{border-image:url(:/res/img/K64_PC/EQ_slider_pass.png);}"
    "QSlider::handle{image:url(:/res/img/K64_PC/car_slider2.png);}"
    "QSlider::handle:pressed{image:url(:/res/img/K64_PC/car_slider_click2.png);}"
    "QSlider::handle:disabled{image:url(:/res/img/K64_PC/car_slider_click2.png);}";

// Both filters share the range of 20 to 20000 Hz, but each starts at the end where it cuts least:
// the high-pass at 20, the low-pass at 20000. Only that end gets a limit text here.
// setFrequencyStepMode starts from these values and then overrides the step, decimals, unit and
// texts.
NumericAttr frequencyAttr(bool high)
{
    NumericAttr a;
    a.unit = QStringLiteral(" Hz");
    a.maximum = 20000;
    a.minimum = 20;
    a.initial = high ? 20 : 20000;
    a.step = 1;
    a.decimals = 0;
    a.deviceOffset = 0;
    a.deviceScale = 1;
    if (high)
        a.textAtMin = QStringLiteral("20 Hz");
    else
        a.textAtMax = QStringLiteral("20000 Hz");
    a.altLimits = true;
    a.altMaximum = 20000;
    a.altMinimum = 20;
    return a;
}

// The position is an index into a text list, so max must be the last index of that list: 2 for the
// three types, 8 for the nine slopes. The value is set before the caller connects any slot, so the
// starting position is not taken for an edit.
QSlider* stepSlider(QWidget* parent, int x, int y, int max, int value)
{
    auto* s = new ScaledSlider(Qt::Horizontal, parent);
    s->setGeometry(x, y, 110, 29);
    s->setStyleSheet(kQSliderStyle);
    s->setRange(0, max);
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setValue(value);
    return s;
}

// The read-outs and captions take their looks from the panel's one sheet, by
// name: it holds their rules less the sizes, which go to them as fonts.
const char* const kReadoutName = "passReadout";
const char* const kCaptionName = "passCaption";

// Each map sheet is narrowed to one object name, so a widget gets these rules only if it is named
// kReadoutName or kCaptionName. A new read-out or caption needs that name, and also a place in the
// lists of restyleTexts to be given its font.
SheetFontSplit sharedSplit()
{
    const auto byName = [](const char* sheet, const char* name) {
        return scopedStyleSheet(StyleSheetMap.value(QLatin1String(sheet)), QLatin1Char('#') + QLatin1String(name));
    };
    return SheetFontSplit::kept(byName("WidgetPassEdit", kReadoutName) + byName("WidgetPassLabelText", kCaptionName));
}

// For widgets that something else has built, such as the edit and caption inside a slider group.
// Their own sheet is emptied because in Qt a widget's own sheet wins over that of its parent, and
// the panel's rules would otherwise lose to it.
void takeSharedLook(QWidget* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    w->setStyleSheet(QString());
}

LineEditNum* textBox(QWidget* parent, int x, int y)
{
    auto* e = new LineEditNum(parent);
    e->setObjectName(QLatin1String(kReadoutName));
    e->setGeometry(x, y, 70, 29);
    e->setAlignment(Qt::AlignCenter);
    e->setReadOnly(true);
    e->setEnabled(false);
    return e;
}

// The sheet handed to setup is empty on purpose: the look comes from the panel's sheet through the
// object name.
Label* label(QWidget* parent, const QString& text, int x, int y, int w, int h)
{
    auto* l = new Label(parent);
    l->setObjectName(QLatin1String(kCaptionName));
    Label::setup(l, text, x, y, w, h, QString());
    return l;
}

// The value is read before the styles change and put back after, so a restyle keeps the switch's
// state and the button shows it in the new look.
void restyleSwitch(PushButtonSwitch* s, const QString& on, const QString& off)
{
    const int v = s->value();
    PushButtonSwitch::setStyles(s, on, off);
    s->setValue(static_cast<uint8_t>(v));
}
}  // namespace

// The state both filters begin with, which has to agree with the controls made in
// buildFilterBlocks. Slope 4 is the 24 dB/oct entry of m_slopeList and the start of the slope
// sliders; Bessel is entry 1 of m_typeList and the start of the type sliders; 20 and 20000 are the
// initial values in frequencyAttr.
CurveInfo WidgetPass_2::startFilter(bool high)
{
    CurveInfo info;
    info.filterType = high ? EQ_HPF_24 : EQ_LPF_24;
    info.q = 0.64f;
    info.freq = high ? 20 : 20000;
    info.crossoverType = CROSSOVER_BESSEL;
    info.crossoverSlope = 4;
    return info;
}

// The order matters: the sheet comes first, then the two bands in the curve data, the filter
// controls, the timer and the channel controls. restyleTexts follows because it uses the filter
// controls without null tests. m_building is cleared last, once the children exist and have their
// looks.
WidgetPass_2::WidgetPass_2(int hpfModuleId, int channel, QWidget* parent)
    : Widget(parent), m_channel(channel), m_hpfModuleId(hpfModuleId), m_requestKind(13)
{
    // Before the children: a sheet set on a filled panel restyles them all again.
    setStyleSheet(sharedSplit().sheet());
    m_curveManager = CurveDataManager::instance();
    // The bands are added before updateBand fills them with the start filters. A channel without
    // curve data gets no bands, while the updateBand calls below are made either way.
    if (CurveData* cd = m_curveManager->curveData(channel)) {
        cd->addBand(BAND_KEY_LPF, BAND_KIND_LPF);
        cd->addBand(BAND_KEY_HPF, BAND_KIND_HPF);
    }
    m_curveManager->updateBand(channel, BAND_KEY_HPF, startFilter(true));
    m_curveManager->updateBand(channel, BAND_KEY_LPF, startFilter(false));
    emit evt_ConfigPFChanged(BAND_KEY_HPF);
    emit evt_ConfigPFChanged(BAND_KEY_LPF);
    emit evt_drawOnPainting();

    buildFilterBlocks();
    emit evt_drawOnPainting();
    resize(kDesignWidth, kDesignHeight);

    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    m_timer->setSingleShot(true);  // started by an edit, so an idle page never wakes
    connect(m_timer, &QTimer::timeout, this, &WidgetPass_2::on_timeout);

    m_requestPending[0] = m_requestPending[1] = false;
    m_PushButton_H_Pass->setOff();
    m_PushButton_L_Pass->setOff();

    buildChannelControls();
    // The looks each resize gives them, from the start: the first show then
    // restyles nothing.
    restyleTexts();
    m_building = false;
    // The button is the context object of the timer. As a child of this panel it dies with it, so
    // a panel deleted within the 80 ms cancels the call and the lambda never uses a dead pointer.
    QTimer::singleShot(80, m_PushButton_H_Pass, [this]() { m_PushButton_H_Pass->setFocus(Qt::OtherFocusReason); });
}

WidgetPass_2::~WidgetPass_2() = default;

// Builds the high-pass controls in the upper half and the low-pass controls in the lower half, in
// matching pairs. Each pair of sliders, switches and text boxes shares its slots, so those slots
// have to find out which of the two filters was touched; the frequency groups and the lists have a
// slot for each filter.
void WidgetPass_2::buildFilterBlocks()
{
    const QStringList families = {tr("宁克"), tr("贝塞尔"), tr("巴特沃斯")};
    // This list has no OFF entry, unlike m_slopeList, so the two are one apart: 24dB is index 3
    // here, while 24 dB/oct is position 4 of the slope slider.
    const QStringList slopes = {"6dB", "12dB", "18dB", "24dB", "30dB", "36dB", "42dB", "48dB"};
    m_highTypeList = new Combobox(this);
    Combobox::setup(m_highTypeList, QString(), 39, 53, 90, 20, QString(), families);
    m_lowTypeList = new Combobox(this);
    Combobox::setup(m_lowTypeList, QString(), 39, 267, 90, 20, QString(), families);
    m_highSlopeList = new Combobox(this);
    Combobox::setup(m_highSlopeList, QString(), 39, 158, 90, 20, QString(), slopes);
    m_lowSlopeList = new Combobox(this);
    Combobox::setup(m_lowSlopeList, QString(), 39, 372, 90, 20, QString(), slopes);
    // The lists are never shown by this code. They still hold an index, which the on_leftClick and
    // on_rightClick slots move, and their evt_indexChanged drives the slots connected at the end
    // of this method.
    for (Combobox* c : {m_highTypeList, m_lowTypeList, m_highSlopeList, m_lowSlopeList})
        c->hide();

    m_PushButton_H_Pass = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_PushButton_H_Pass, QStringLiteral(" Bypass"), 90, 16, 56, 29,
                            kBypassOnStyle, kBypassOffStyle, 1, 0, {});
    m_PushButton_L_Pass = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_PushButton_L_Pass, QStringLiteral(" Bypass"), 90, 202, 56, 29,
                            kBypassOnStyle, kBypassOffStyle, 1, 0, {});
    connect(m_PushButton_H_Pass, &QPushButton::clicked, this, &WidgetPass_2::on_deal_H_L_ByPass);
    connect(m_PushButton_L_Pass, &QPushButton::clicked, this, &WidgetPass_2::on_deal_H_L_ByPass);

    m_highHzGroup = new WidgetSliderGroup(this);
    WidgetSliderGroup::setupFrequency(m_highHzGroup, tr("频率:"), 16, 42, 260, 50, kGroupSliderStyle,
                                      QString(), frequencyAttr(true), kGroupSliderStyle);
    m_lowHzGroup = new WidgetSliderGroup(this);
    WidgetSliderGroup::setupFrequency(m_lowHzGroup, tr("频率:"), 16, 228, 260, 50, kGroupSliderStyle,
                                      QString(), frequencyAttr(false), kGroupSliderStyle);
    for (WidgetSliderGroup* g : {m_highHzGroup, m_lowHzGroup}) {
        takeSharedLook(g->edit(), kReadoutName);
        takeSharedLook(g->label(), kCaptionName);
    }
    connect(m_highHzGroup, &WidgetSliderGroup::evt_ConfigLightChanged, this,
            &WidgetPass_2::on_highConfigLightChanged);
    connect(m_lowHzGroup, &WidgetSliderGroup::evt_ConfigLightChanged, this,
            &WidgetPass_2::on_lowConfigLightChanged);
    connect(m_highHzGroup, &WidgetSliderGroup::evt_valueChanged, this, &WidgetPass_2::on_HzChanged_1);
    connect(m_lowHzGroup, &WidgetSliderGroup::evt_valueChanged, this, &WidgetPass_2::on_HzChanged_2);

    m_highTypeSlider = stepSlider(this, 77, 102, 2, 1);
    m_lowTypeSlider = stepSlider(this, 77, 284, 2, 1);
    connect(m_highTypeSlider, &QSlider::valueChanged, this, &WidgetPass_2::on_text_QSldier);
    connect(m_lowTypeSlider, &QSlider::valueChanged, this, &WidgetPass_2::on_text_QSldier);
    m_typeList = QStringList{tr("Linkwitz"), tr("Bessel"), tr("Butterworth")};

    m_highSlopeSlider = stepSlider(this, 77, 135, 8, 4);
    m_lowSlopeSlider = stepSlider(this, 77, 318, 8, 4);
    connect(m_highSlopeSlider, &QSlider::valueChanged, this, &WidgetPass_2::on__text_QSldier_Slpoe);
    connect(m_lowSlopeSlider, &QSlider::valueChanged, this, &WidgetPass_2::on__text_QSldier_Slpoe);
    // The snap waits for the release, since valueChanged also fires for the positions passed
    // during a drag. QSlider does not send sliderReleased for key steps or setValue, so those do
    // not come through here.
    connect(m_highSlopeSlider, &QSlider::sliderReleased, this, [this]() { snapLinkwitzSlope(true); });
    connect(m_lowSlopeSlider, &QSlider::sliderReleased, this, [this]() { snapLinkwitzSlope(false); });
    // The index times six is the slope in dB per octave, with 0 meaning OFF: position 4 gives 24,
    // position 8 gives 48. Retranslated lists must keep this order and length, as the slider
    // position is used directly as the index.
    m_slopeList = QStringList{"OFF", "6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct",
                              "30 dB/oct", "36 dB/oct", "42 dB/oct", "48 dB/oct"};

    m_highTypeText = textBox(this, 191, 102);
    m_lowTypeText = textBox(this, 191, 284);
    m_highSlopeText = textBox(this, 191, 135);
    m_lowSlopeText = textBox(this, 191, 318);
    m_highSlopeText->setReadOnly(false);
    m_lowSlopeText->setReadOnly(false);
    for (LineEditNum* t : {m_highTypeText, m_lowTypeText})
        connect(t, &LineEdit::evt_valueChanged, this, &WidgetPass_2::on_deal_H_L_Type_edit_float);
    for (LineEditNum* t : {m_highSlopeText, m_lowSlopeText}) {
        connect(t, &LineEdit::evt_valueChanged, this, &WidgetPass_2::on_deal_H_L_Slope_edit_float);
        connect(t, &QLineEdit::returnPressed, this, &WidgetPass_2::on_deal_H_L_Slope_edit);
    }
    m_highTypeText->setText(m_typeList.at(0));
    m_lowTypeText->setText(m_typeList.at(0));
    m_highSlopeText->setText(m_slopeList.at(0));
    m_lowSlopeText->setText(m_slopeList.at(0));

    m_highLabel = label(this, tr("高通:"), 17, 26, 40, 14);
    m_lowLabel = label(this, tr("低通:"), 17, 210, 40, 14);
    m_highTypeLabel = label(this, tr("类型:"), 16, 109, 33, 14);
    m_lowTypeLabel = label(this, tr("类型:"), 16, 292, 33, 14);
    m_highSlopeLabel = label(this, tr("斜率:"), 16, 142, 37, 14);
    m_lowSlopeLabel = label(this, tr("斜率:"), 16, 325, 37, 14);

    connect(m_highTypeList, &Combobox::evt_indexChanged, this, [this](int i) { on_currentIndex_2(i); });
    connect(m_lowTypeList, &Combobox::evt_indexChanged, this, [this](int i) { on_currentIndex_4(i); });
    connect(m_highSlopeList, &Combobox::evt_indexChanged, this, [this](int i) { on_highDBChanged(i); });
    connect(m_lowSlopeList, &Combobox::evt_indexChanged, this, [this](int i) { on_lowDBChanged(i); });
}

// Adds gain, delay and phase below the two filters. Gain couples its slider and edit directly,
// while the delay slider passes through a slot of this panel, because its positions and the steps
// of the delay edit have different sizes.
void WidgetPass_2::buildChannelControls()
{
    const QString sliderStyle =
        "Slider::groove{border-image:url(:/res/img/K64_PC/scale.png);}"
        "Slider::handle{image:url(:/res/img/K64_PC/car_slider2.png);}"
        "Slider::handle:pressed{image:url(:/res/img/K64_PC/car_slider_click2.png);}"
        "Slider::groove:disabled{border-image:url(:/res/img/K64_PC/222.png)}";
    m_gainLabel = label(this, tr("Channel gain"), 0, 395, 76, 14);
    NumericAttr gain;
    gain.maximum = 0;
    gain.minimum = -60;
    gain.initial = 0;
    gain.step = 0.1f;
    gain.decimals = 1;
    gain.deviceOffset = 0;
    gain.deviceScale = 1;
    m_gainSlider = new Slider(this);
    m_gainSlider->setOrientation(Qt::Horizontal);
    Slider::setup(m_gainSlider, 77, 390, 111, 25, sliderStyle, gain, sliderStyle);
    m_gainEdit = new LineEditNum(this);
    m_gainEdit->setObjectName(QLatin1String(kReadoutName));
    LineEditNum::setup(m_gainEdit, 192, 390, 70, 26, QString(), gain);
    // Slider and edit update each other, and either one reports to on_Gain_Channel. This holds
    // only as long as on_updateUi does not report a value that has not changed; otherwise the two
    // would call each other without end.
    connect(m_gainSlider, &Slider::evt_valueChanged, m_gainEdit, &LineEditNum::on_updateUi);
    connect(m_gainEdit, &LineEdit::evt_valueChanged, m_gainSlider, &Slider::on_updateUi);
    connect(m_gainSlider, &Slider::evt_valueChanged, this, &WidgetPass_2::on_Gain_Channel);
    connect(m_gainEdit, &LineEdit::evt_valueChanged, this, &WidgetPass_2::on_Gain_Channel);

    m_delayLabel = label(this, tr("Delay"), 0, 420, 76, 26);
    m_delayFrame = new PictureLabel(QStringLiteral(":/res/img/K64_PC/lineEdit_pass2.png"), this);
    m_delayFrame->setGeometry(169, 420, 93, 30);
    // The edit draws its own box: a frame behind it would show as a second one.
    m_delayFrame->hide();
    NumericAttr delay;
    delay.unit = QStringLiteral(" ms");
    delay.maximum = 20.01f;
    delay.minimum = 0;
    delay.initial = 0;
    // The maximum is a whole number of steps: 870 times 0.023 is 20.01. Change one of the two and
    // the last step may no longer land on the limit.
    delay.step = 0.023f;
    delay.decimals = 3;
    delay.deviceOffset = 1;
    delay.deviceScale = 1;
    m_delaySlider = new Slider(this);
    m_delaySlider->setOrientation(Qt::Horizontal);
    Slider::setup(m_delaySlider, 62, 420, 101, 25, sliderStyle, delay, sliderStyle);
    m_delayEdit = new LineEditNum(this);
    // A read-out as the gain edit above is: edit and phase switch side by
    // side, as high as the gain edit and ending where it ends.
    m_delayEdit->setObjectName(QLatin1String(kReadoutName));
    // The widths add up to the gain edit's right end: 163 + 69 is 232, then a gap of 2, and the
    // phase switch runs from 234 to 262, which is also 192 + 70. Move one and the others have to
    // follow.
    LineEditNum::setup(m_delayEdit, 163, 420, 69, 26, QString(), delay);
    connect(m_delaySlider, &Slider::evt_valueChanged, this, &WidgetPass_2::on_Delay_Channel_Slider);
    // A key or wheel step is one delay step: the slider's positions are 0.01 ms.
    m_delaySlider->setSelfStepping(false);
    // The steps go to the edit rather than to the slider, so they count in units of 0.023 ms. The
    // edit's value change is what reaches the panel, through on_Delay_Channel_Edit.
    connect(m_delaySlider, &Slider::evt_addValue, m_delayEdit, &LineEditNum::addValue);
    connect(m_delaySlider, &Slider::evt_subValue, m_delayEdit, &LineEditNum::subValue);
    connect(m_delayEdit, &LineEdit::evt_valueChanged, this, &WidgetPass_2::on_Delay_Channel_Edit);

    m_phaseButton = new PushButtonSwitchText(this);
    PushButtonSwitchText::setup(m_phaseButton, tr("0°"), tr("180°"), 234, 420, 28, 26,
                                StyleSheetMap["WidgetDelayPhase_ON"], StyleSheetMap["WidgetDelayPhase_OFF"],
                                1, 0, {});
    connect(m_phaseButton, &QPushButton::clicked, this, &WidgetPass_2::on_deal_btn_Phase);
}

QList<QWidget*> WidgetPass_2::focusWidgets() const
{
    return {m_highTypeList, m_highHzGroup->edit(), m_lowTypeList, m_lowHzGroup->edit()};
}

void WidgetPass_2::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    // Restyling can change sizes and bring on another resize event. The nested call then stops
    // here, after the base class has done its part, instead of restyling again inside the first
    // one.
    if (m_inResize)
        return;
    m_inResize = true;
    // The exact comparison works because a number divided by itself is exactly 1.0, so only a
    // width other than kDesignWidth counts as scaled.
    m_scaled = width() / double(kDesignWidth) != 1.0;
    restyleTexts();
    restyleSwitch(m_PushButton_H_Pass, StyleSheetMap["WidgetPassBtn_ON"], StyleSheetMap["WidgetPassBtn_OFF"]);
    restyleSwitch(m_PushButton_L_Pass, StyleSheetMap["WidgetPassBtn_ON"], StyleSheetMap["WidgetPassBtn_OFF"]);
    if (m_phaseButton) {
        // The same save and restore as in restyleSwitch, which takes a PushButtonSwitch and sets
        // its styles through a static call.
        const int v = m_phaseButton->value();
        m_phaseButton->setStyles(StyleSheetMap["WidgetDelayPhase_ON"], StyleSheetMap["WidgetDelayPhase_OFF"]);
        m_phaseButton->setValue(static_cast<uint8_t>(v));
    }
    m_inResize = false;
}

// The read-outs and captions: their rules are the panel's sheet's, so a new
// width changes their fonts and leaves their style alone.
void WidgetPass_2::restyleTexts()
{
    // Fetched anew on each call, from the constructor and from resizeEvent, so the fonts follow
    // what StyleSheetMap yields at that moment.
    const SheetFontSplit split = sharedSplit();
    // The same text at every width: only a sheet changed otherwise restyles.
    setStyleSheetIfChanged(this, split.sheet());
    // The casts give the list one element type; without them the loop could not deduce it from the
    // mixed pointers. The widgets listed here come from buildFilterBlocks and must exist before
    // the first call.
    for (QWidget* w : {static_cast<QWidget*>(m_highTypeText), static_cast<QWidget*>(m_lowTypeText),
                       static_cast<QWidget*>(m_highSlopeText), static_cast<QWidget*>(m_lowSlopeText),
                       static_cast<QWidget*>(m_highHzGroup->edit()), static_cast<QWidget*>(m_lowHzGroup->edit()),
                       static_cast<QWidget*>(m_highTypeLabel), static_cast<QWidget*>(m_lowTypeLabel),
                       static_cast<QWidget*>(m_highLabel), static_cast<QWidget*>(m_lowLabel),
                       static_cast<QWidget*>(m_highSlopeLabel), static_cast<QWidget*>(m_lowSlopeLabel),
                       static_cast<QWidget*>(m_highHzGroup->label()), static_cast<QWidget*>(m_lowHzGroup->label())})
        split.applyTo(w);
    // These four come from buildChannelControls, which runs after the constructor's resize, so
    // they are tested for null, as m_phaseButton is in resizeEvent.
    for (QWidget* w : {static_cast<QWidget*>(m_gainEdit), static_cast<QWidget*>(m_gainLabel),
                       static_cast<QWidget*>(m_delayLabel), static_cast<QWidget*>(m_delayEdit)}) {
        if (w)
            split.applyTo(w);
    }
}

void WidgetPass_2::showFilterTexts()
{
    // Without the blockers, a box that reports its new text would run the edit slots as if the
    // user had typed it.
    const QSignalBlocker b1(m_highTypeText), b2(m_lowTypeText), b3(m_highSlopeText), b4(m_lowSlopeText);
    // The slider positions are the source and the boxes only mirror them. QStringList::value gives
    // an empty string for an index outside the list, where at would assert.
    m_highTypeText->setText(m_typeList.value(m_highTypeSlider->value()));
    m_lowTypeText->setText(m_typeList.value(m_lowTypeSlider->value()));
    m_highSlopeText->setText(m_slopeList.value(m_highSlopeSlider->value()));
    m_lowSlopeText->setText(m_slopeList.value(m_lowSlopeSlider->value()));
    for (LineEditNum* t : {m_highTypeText, m_lowTypeText, m_highSlopeText, m_lowSlopeText})
        t->setAlignment(Qt::AlignCenter);
}

// Works in two stages. Titles, captions and type names go through tr for any language; the
// remaining texts are written out here for English (0) and Russian (2) only. With any other code
// the method returns early, and the step lists, units, limit texts, gain and delay captions keep
// what they last held.
void WidgetPass_2::retranslate(int language)
{
    m_language = language;
    m_highHzGroup->setTitle(tr("频率:"));
    m_lowHzGroup->setTitle(tr("频率:"));
    m_highLabel->setText(tr("高通:"));
    m_lowLabel->setText(tr("低通:"));
    const QStringList families = {tr("宁克"), tr("贝塞尔"), tr("巴特沃斯")};
    // Items are renamed in place rather than refilled, which keeps the current index and so does
    // not look like a new choice. Both bounds are tested in case a list holds fewer entries than
    // there are names.
    for (Combobox* c : {m_highTypeList, m_lowTypeList})
        for (int i = 0; i < families.size() && i < c->count(); ++i)
            c->setItemText(i, families.at(i));
    m_highTypeLabel->setText(tr("类型:"));
    m_lowTypeLabel->setText(tr("类型:"));
    m_highSlopeLabel->setText(tr("斜率:"));
    m_lowSlopeLabel->setText(tr("斜率:"));
    if (language != 0 && language != 2)
        return;

    const bool en = language == 0;
    if (en) {
        m_typeList = QStringList{tr("Linkwitz"), tr("Bessel"), tr("Butterworth")};
        m_slopeList = QStringList{"OFF", "6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct",
                                  "30 dB/oct", "36 dB/oct", "42 dB/oct", "48 dB/oct"};
    } else {
        m_typeList = QStringList{tr("Линквиц"), tr("Бессель"), tr("Баттерворт")};
        m_slopeList = QStringList{QString::fromUtf8("ВЫКЛ"), QString::fromUtf8("6 дБ/окт"),
                                  QString::fromUtf8("12 дБ/окт"), QString::fromUtf8("18 дБ/окт"),
                                  QString::fromUtf8("24 дБ/окт"), QString::fromUtf8("30 дБ/окт"),
                                  QString::fromUtf8("36 дБ/окт"), QString::fromUtf8("42 дБ/окт"),
                                  QString::fromUtf8("48 дБ/окт")};
    }
    // Must come after both lists have been replaced: it looks up the words for the present slider
    // positions in them.
    showFilterTexts();
    const QString bypass = en ? QStringLiteral(" Bypass") : QString::fromUtf8(" Байпас");
    m_PushButton_H_Pass->setText(bypass);
    m_PushButton_L_Pass->setText(bypass);
    const QString hz = en ? QStringLiteral(" Hz") : QString::fromUtf8(" Гц");
    NumericAttr limits;
    limits.unit = hz;
    LineEditNum::setUnit(m_highHzGroup->edit(), hz);
    LineEditNum::setUnit(m_lowHzGroup->edit(), hz);
    // setFrequencyStepMode may have switched the edit to tenths, and the limit text has to match
    // the other values: "20.0 Hz" then, "20 Hz" with whole hertz. The high-pass edit speaks for
    // both, since that method gives the two the same decimals.
    const bool tenths = m_highHzGroup->edit()->decimals() > 0;
    limits.textAtMin = QStringLiteral("20") + (tenths ? ".0" : "") + hz;
    LineEditNum::setLimitText(m_highHzGroup->edit(), limits, false);
    // The same struct now serves the low-pass, whose text sits at the maximum, so the high-pass
    // text is taken out first.
    limits.textAtMin.clear();
    limits.textAtMax = QStringLiteral("20000") + (tenths ? ".0" : "") + hz;
    LineEditNum::setLimitText(m_lowHzGroup->edit(), limits, true);
    // Feeding an edit its own value leaves the number alone and writes it again with the new unit
    // and limit text.
    m_highHzGroup->edit()->on_updateUi(m_highHzGroup->edit()->value());
    m_lowHzGroup->edit()->on_updateUi(m_lowHzGroup->edit()->value());

    m_gainLabel->setText(en ? QStringLiteral("Channel gain") : QString::fromUtf8("Ур. канала"));
    m_delayLabel->setText(en ? QStringLiteral("Delay") : QString::fromUtf8("Задержка"));
    // Written as the Delays page writes it.
    LineEditNum::setUnit(m_delayEdit, en ? QStringLiteral(" ms") : QString::fromUtf8(" мс"));
    m_delayEdit->on_updateUi(m_delayEdit->value());
}

// Switches both frequency groups between steps of 1 Hz and 0.1 Hz by giving them new attributes,
// then shows the old frequency again. The groups' signals are blocked throughout, so
// on_HzChanged_1 and on_HzChanged_2 do not take the rewrite for a user's change.
void WidgetPass_2::setFrequencyStepMode(bool wholeHertz)
{
    const QSignalBlocker b1(m_highHzGroup), b2(m_lowHzGroup);
    const QString unit = m_language == 0 ? QStringLiteral(" Hz")
                         : m_language == 2 ? QString::fromUtf8(" Гц") : QString();
    const QString tail = wholeHertz ? QString() : QStringLiteral(".0");
    for (bool high : {true, false}) {
        WidgetSliderGroup* g = high ? m_highHzGroup : m_lowHzGroup;
        // The fraction is dropped in either direction, not only when going to whole hertz: 123.7
        // becomes 123.
        const float shown = std::trunc(g->deviceValue());
        // The edit's limits belong to the channel (its frequency type and the
        // other filter), not to the step mode: they outlive the new records.
        const float lower = g->edit()->lowerLimit();
        const float upper = g->edit()->upperLimit();
        NumericAttr edit = frequencyAttr(high);
        edit.initial = shown;
        edit.step = wholeHertz ? 1 : 0.1f;
        edit.decimals = wholeHertz ? 0 : 1;
        edit.unit = unit;
        edit.textAtMin.clear();
        edit.textAtMax.clear();
        // A reference into the attributes, so the assignment below fills the one end that has a
        // special text: the minimum for the high-pass, the maximum for the low-pass. In tenths and
        // English these read "20.0 Hz" and "20000.0 Hz"; language 1 shows OFF instead.
        QString& limitText = high ? edit.textAtMin : edit.textAtMax;
        limitText = m_language == 1 ? QStringLiteral("OFF")
                                    : (high ? QStringLiteral("20") : QStringLiteral("20000")) + tail + unit;
        // The group takes two sets of attributes: the edit's are in hertz, while this one has a
        // range of its own, 0 to 360 in tenths, which makes 3600 steps.
        NumericAttr index;
        index.maximum = 360;
        index.minimum = 0;
        index.step = 0.1f;
        index.decimals = 1;
        index.deviceScale = 1;
        WidgetSliderGroup::setSplitAttributes(g, edit, index);
        // The saved limits go back after the new attributes, which carry the full 20 to 20000, and
        // before setFrequency, so the value is set with the channel's own limits in place.
        g->edit()->storeLowerLimit(lower);
        g->edit()->storeUpperLimit(upper);
        g->setFrequency(shown);
    }
}

// This pair steps the high-pass type. The new index reaches on_currentIndex_2 through
// evt_indexChanged. At index 0, or at -1 when nothing is chosen, the test fails and nothing
// happens.
void WidgetPass_2::on_leftClick_1()
{
    if (m_highTypeList->currentIndex() - 1 >= 0)
        m_highTypeList->setCurrentIndex(m_highTypeList->currentIndex() - 1);
}

void WidgetPass_2::on_rightClick_1()
{
    // Stops at the last entry without wrapping: with three types, index 2 gives 3 < 3 and stays.
    // An empty list has index -1 and count 0, so 0 < 0 fails too.
    if (m_highTypeList->currentIndex() + 1 < m_highTypeList->count())
        m_highTypeList->setCurrentIndex(m_highTypeList->currentIndex() + 1);
}

// The low-pass type, which ends in on_currentIndex_4.
void WidgetPass_2::on_leftClick_2()
{
    if (m_lowTypeList->currentIndex() - 1 >= 0)
        m_lowTypeList->setCurrentIndex(m_lowTypeList->currentIndex() - 1);
}

void WidgetPass_2::on_rightClick_2()
{
    if (m_lowTypeList->currentIndex() + 1 < m_lowTypeList->count())
        m_lowTypeList->setCurrentIndex(m_lowTypeList->currentIndex() + 1);
}

// The high-pass slope, which ends in on_highDBChanged. Index 0 is 6dB here, so stepping left
// cannot reach OFF; only the slope slider has that position.
void WidgetPass_2::on_leftClick_3()
{
    if (m_highSlopeList->currentIndex() - 1 >= 0)
        m_highSlopeList->setCurrentIndex(m_highSlopeList->currentIndex() - 1);
}

void WidgetPass_2::on_rightClick_3()
{
    if (m_highSlopeList->currentIndex() + 1 < m_highSlopeList->count())
        m_highSlopeList->setCurrentIndex(m_highSlopeList->currentIndex() + 1);
}

// The low-pass slope, which ends in on_lowDBChanged.
void WidgetPass_2::on_leftClick_4()
{
    if (m_lowSlopeList->currentIndex() - 1 >= 0)
        m_lowSlopeList->setCurrentIndex(m_lowSlopeList->currentIndex() - 1);
}

void WidgetPass_2::on_rightClick_4()
{
    // The slopes have indexes 0 to 7, so at 48dB the test is 8 < 8 and the index stays.
    if (m_lowSlopeList->currentIndex() + 1 < m_lowSlopeList->count())
        m_lowSlopeList->setCurrentIndex(m_lowSlopeList->currentIndex() + 1);
}
