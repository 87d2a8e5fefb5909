// Construction, layout, texts and the reset dialogs of the band panel.
#include "pages/eq/WidgetCurveConfig.h"

#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"

#include "app/NumericAttr.h"
#include "config/DialogFormSheets.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "widgets/SheetChange.h"
#include "widgets/Dialog.h"
#include "widgets/DialogReset.h"
#include "widgets/FrequencyIndex.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/Slider.h"

#include <QDebug>
#include <QTimer>
#include <QVariant>


namespace {
// Indexed by band minus one, so the order and the length of 31 must match the range check in
// defaultFrequency(). Changing a value moves both a row's start frequency and the start of its
// later built controls.
const float kIsoFrequencies[31] = {20, 25, 31.5f, 40, 50, 63, 80, 100, 125, 160, 200,
                                   250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000,
                                   2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Used in three ways: set whole on the gain slider, scoped by name into the panel's sheet, and
// parsed for the band sliders' handle pictures. The "Slider::" selectors have to suit all three.
const char* const kSliderStyle =
    "Slider::groove{border-image:url(:/res/img/K64_PC/scale.png);}"
    "Slider::handle{image:url(:/res/img/K64_PC/car_slider2.png);}"
    "Slider::handle:pressed{image:url(:/res/img/K64_PC/car_slider_click2.png);}"
    "Slider::handle:disabled{image:url(:/res/img/K64_PC/car_slider_disabled.png);}"
    "Slider::groove:disabled{border-image:url(:/res/img/K64_PC/222.png)}";
// Worn by the gain edit. The band edits get their look from the "WidgetPassEdit" sheet, which
// panelSheet() scopes to their name.
const char* const kEditStyle =
    "QLineEdit{color: rgba(255,255,255,1);font-size:10px;}"
    "QLineEdit{border-image:url(:/res/img/K64_PC/lineEdit_pass2.png);}";
// Names the panel's sheet addresses each band's frequency and Q controls by.
const char* const kBandSliderName = "bandPanelSlider";
// The name must be set on each control in buildBandControls() and be the same in the "#" selector
// of panelSheet(); if they differ, the control loses its look without any error.
const char* const kBandEditName = "bandPanelEdit";
const char* const kSwitchOnStyle =
    "QPushButton{border-image:url(:/res/img/K64_PC/btn_click333.png);color:rgba(255, 255, 255, 1);font-size:12px;}"
    "QPushButton:hover{border-image:url(:/res/img/K64_PC/btn_click333.png);font-size:12px;}"
    "QPushButton:pressed{border-image:url(:/res/img/K64_PC/btn_click333.png);color:rgba(255, 255, 255, 1);font-size:12px;}";
// Also the first look of the EQ reset button, which has no on state. The first resize replaces it,
// and both looks of the EQ pass switch, with sheets from StyleSheetMap.
const char* const kSwitchOffStyle =
    "QPushButton{border-image:url(:/res/img/K64_PC/btn_PEQ.png);color:rgba(255, 255, 255, 1);font-size:12px;}"
    "QPushButton:hover{border-image:url(:/res/img/K64_PC/btn_PEQ_move.png);font-size:12px;}"
    "QPushButton:pressed{border-image:url(:/res/img/K64_PC/btn_PEQ.png);color:rgba(255, 255, 255, 1);font-size:12px;}";

// The maximum comes before the minimum. For example numeric(0, -60, 0, 0.1f, 1) is a gain from -60
// to 0 that starts at 0 and moves by 0.1 with one decimal. Offset 0 and scale 1 leave the value
// unconverted.
NumericAttr numeric(float max, float min, float initial, float step, int decimals)
{
    NumericAttr a;
    a.maximum = max;
    a.minimum = min;
    a.initial = initial;
    a.step = step;
    a.decimals = decimals;
    a.deviceOffset = 0;
    a.deviceScale = 1;
    return a;
}

SwitchInit switchOff()
{
    SwitchInit init;
    init.requestKind = 2;
    return init;
}
}  // namespace

// Bands count from 1, so band 18 reads index 17 and gives 1000 Hz. A band outside 1 to 31 also
// gives 1000 Hz instead of reading past the table, so a panel with more than 31 bands still
// builds.
float WidgetCurveConfig::defaultFrequency(int band)
{
    return band >= 1 && band <= 31 ? kIsoFrequencies[band - 1] : 1000.0f;
}

WidgetCurveConfig::WidgetCurveConfig(int panelId, int channel, int bandCount, Widget* parent)
    : Widget(parent), m_channel(channel), m_panelId(panelId), m_bandCount(bandCount)
{
    resize(kDesignWidth, kDesignHeight);
    // Before the children: a sheet set on a filled panel restyles every child again.
    m_sheetFonts = SheetFontSplit::kept(panelSheet());
    setStyleSheet(m_sheetFonts.sheet());
    const float q = g_xmlConfiguration.GetUIConfigureAttributes("64").Q31;
    // The division is guarded against a band count of 0. With 31 bands it gives 792 / 31 = 25,
    // plus 3 makes a step of 28: the last row stands at 43 + 30 * 28 = 883 and, being 34 wide,
    // ends at 917, inside the design width of 925.
    const int step = (bandCount > 0 ? 792 / bandCount : 0) + 3;
    int x = 43;
    for (int n = 1; n <= bandCount; ++n) {
        buildBand(n, x, q);
        x += step;
    }
    buildControls();

    // Rows hand over their focus widgets in band order, and the flag marks the last row. The
    // commit follows once, after all rows, and files the group under the channel.
    for (int i = 0; i < m_rows.size(); ++i)
        UIGlobalConfig::instance()->appendFocusColumns(*m_rows.at(i)->focusWidgets(),
                                                       i == m_rows.size() - 1);
    UIGlobalConfig::instance()->commitFocusGroup(channel);
}

WidgetCurveConfig::~WidgetCurveConfig() = default;

void WidgetCurveConfig::buildBand(int n, int x, float q)
{
    // The row's id continues from the panel id: with panel id 100, band 3 gets 102. The maps of
    // the panel use the band number n itself, not this id.
    auto* row = new WidgetCurveConfigItem(m_panelId + n - 1, m_channel, this);
    // Sized before their texts are set: each is laid out once.
    m_sheetFonts.applyBeneath(row);
    const float f = defaultFrequency(n);
    m_rowMap.insert(n, row);
    m_rows.append(row);
    // The band is entered in the channel's curve data before setup() gives the row its frequency
    // and Q.
    CurveDataManager::instance()->curveData(m_channel)->addBand(n, BAND_KIND_EQ);
    WidgetCurveConfigItem::setup(row, n, f, q, x, 0, 34, 178);
    // Until a band's controls are built, what its row shows them is held.
    connect(row, &WidgetCurveConfigItem::evt_QvaleChanged, this, [this, n](float value) {
        // Only the latest value is kept. Once the edit is in the map, the row is wired straight to
        // the controls and nothing more is held. These connections come after setup(), so its own
        // start values are not held; the controls begin from the same defaults anyway.
        if (!m_qEditMap.contains(n))
            m_heldQ.insert(n, value);
    });
    connect(row, &WidgetCurveConfigItem::evt_FreqChanged, this, [this, n](float hz) {
        if (!m_freqEditMap.contains(n))
            m_heldFrequency.insert(n, hz);
    });
    // Band 1 cannot wait until it is lit: its set serves as the lit one from the start, and it is
    // the pattern from which later sets take their place and size.
    if (n == 1)
        buildBandControls(n);

    connect(row, &WidgetCurveConfigItem::evt_drawOnPainting, this, &WidgetCurveConfig::evt_drawOnPainting);
    connect(row, &WidgetCurveConfigItem::evt_ConfigChanged, this, &WidgetCurveConfig::evt_ConfigChanged);
    connect(row, &WidgetCurveConfigItem::evt_ConfigLightChanged, this,
            &WidgetCurveConfig::evt_ConfigLightChanged);
    connect(row, &WidgetCurveConfigItem::evt_deal_Gain_Before, this,
            &WidgetCurveConfig::evt_deal_Gain_Before);
    // Qt runs slots in the order they were connected, so the panel's listeners hear of the light
    // change through the relay above before the panel's own slot runs.
    connect(row, &WidgetCurveConfigItem::evt_ConfigLightChanged, this,
            &WidgetCurveConfig::on_ConfigLightChanged);
    connect(row, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(row, &WidgetCurveConfigItem::evt_checkSwitchValueChanged, this,
            &WidgetCurveConfig::onCheckSwitchValueChanged);
}

// A band's frequency and Q controls, built the first time the band is lit
// (or they are asked for): of the 31 bands' sets only the lit one is shown,
// and a set nobody sees would be polished and restyled with every resize.
void WidgetCurveConfig::buildBandControls(int n)
{
    // A band without a row returns here with nothing built. The frequency edit map doubles as the
    // mark that a band is built, so a second call changes nothing.
    WidgetCurveConfigItem* row = m_rowMap.value(n);
    if (!row || m_freqEditMap.contains(n))
        return;
    const float f = defaultFrequency(n);
    const float q = g_xmlConfiguration.GetUIConfigureAttributes("64").Q31;

    // The band's controls take their looks from the panel's sheet.
    auto* freqSlider = new Slider(this);
    freqSlider->setObjectName(kBandSliderName);
    freqSlider->setOrientation(Qt::Horizontal);
    // The frequency slider runs over index positions from 0 to kMaxIndex, not over hertz, so its
    // start value is the index of f. The edit beside it works in hertz, from 20 to 20000.
    Slider::setup(freqSlider, 355, 200, 111, 25, QString(),
                  numeric(FrequencyIndex::kMaxIndex, 0,
                          static_cast<float>(FrequencyIndex::exactIndex(f)), 1, 0),
                  " ");
    // The slider got an empty sheet of its own in setup(), so the handle pictures are taken from
    // the style text and handed over directly.
    freqSlider->setHandlePictures(ScaledSlider::handlePicturesIn(QString::fromLatin1(kSliderStyle)));
    auto* freqEdit = new LineEditNum(this);
    freqEdit->setObjectName(kBandEditName);
    m_sheetFonts.applyTo(freqEdit);
    NumericAttr freqAttr = numeric(20000, 20, f, 1, 0);
    freqAttr.integerDisplay = true;
    LineEditNum::setup(freqEdit, 473, 200, 56, 25, QString(), freqAttr);
    auto* qSlider = new Slider(this);
    qSlider->setObjectName(kBandSliderName);
    qSlider->setOrientation(Qt::Horizontal);
    // Slider and edit share the same Q range, 0.4 to 15 in steps of 0.1, so a value passes between
    // them without conversion. Keep both calls alike when changing a limit.
    Slider::setup(qSlider, 550, 200, 111, 25, QString(), numeric(15, 0.4f, q, 0.1f, 1), " ");
    qSlider->setHandlePictures(ScaledSlider::handlePicturesIn(QString::fromLatin1(kSliderStyle)));
    auto* qEdit = new LineEditNum(this);
    qEdit->setObjectName(kBandEditName);
    m_sheetFonts.applyTo(qEdit);
    LineEditNum::setup(qEdit, 667, 200, 56, 25, QString(), numeric(15, 0.4f, q, 0.1f, 1));

    // From here the band counts as built: the check at the top returns early and the lambdas of
    // buildBand() stop holding values. The held values are therefore taken over further down, in
    // this same call.
    m_qSliderMap.insert(n, qSlider);
    m_freqSliderMap.insert(n, freqSlider);
    m_qEditMap.insert(n, qEdit);
    m_freqEditMap.insert(n, freqEdit);
    // Lets the lit band accessors return real controls before any band has been lit. The null
    // check limits this to the first build, and the unique connections keep a repeated connect of
    // the same pair from activating twice.
    if (n == 1 && !m_litQEdit) {
        m_litQSlider = qSlider;
        m_litFreqSlider = freqSlider;
        m_litQEdit = qEdit;
        m_litFreqEdit = freqEdit;
        connect(qSlider, &Slider::evt_itemActivate, this, &WidgetCurveConfig::On_SlideitemActivate,
                Qt::UniqueConnection);
        connect(freqSlider, &Slider::evt_itemActivate, this,
                &WidgetCurveConfig::On_SlideitemActivate, Qt::UniqueConnection);
    }
    // With self stepping off, a step on the slider goes to the edit, which counts in hertz,
    // instead of moving the slider by one index. The edit's change signal then brings the slider
    // along.
    freqSlider->setSelfStepping(false);
    connect(freqSlider, &Slider::evt_addValue, freqEdit, &LineEditNum::addValue);
    connect(freqSlider, &Slider::evt_subValue, freqEdit, &LineEditNum::subValue);
    // The frequency pair uses on_updateUi1 because the value crosses between index and hertz. The
    // Q pair below has one unit and uses on_updateUi.
    connect(freqSlider, &Slider::evt_valueChanged, freqEdit, &LineEditNum::on_updateUi1);
    connect(freqEdit, &LineEdit::evt_valueChanged, freqSlider, &Slider::on_updateUi1);
    connect(qSlider, &Slider::evt_valueChanged, qEdit, &LineEditNum::on_updateUi);
    connect(qEdit, &LineEdit::evt_valueChanged, qSlider, &Slider::on_updateUi);

    // The row needs two frequency slots, one for the slider's index and one for the edit's hertz.
    // Q is the same number from either control, so both share one slot.
    connect(freqSlider, &Slider::evt_valueChanged, row, &WidgetCurveConfigItem::on_panelFreqIndexChanged);
    connect(freqEdit, &LineEdit::evt_valueChanged, row, &WidgetCurveConfigItem::on_panelFreqChanged);
    connect(qSlider, &Slider::evt_valueChanged, row, &WidgetCurveConfigItem::on_panelQChanged);
    connect(qEdit, &LineEdit::evt_valueChanged, row, &WidgetCurveConfigItem::on_panelQChanged);
    connect(freqEdit, &LineEditNum::evt_itemActivate, row, &WidgetCurveConfigItem::on_itemEditActivate);
    connect(qEdit, &LineEditNum::evt_itemActivate, row, &WidgetCurveConfigItem::on_itemEditActivate);
    connect(row, &WidgetCurveConfigItem::evt_QvaleChanged, qSlider, &Slider::on_updateUi);
    connect(row, &WidgetCurveConfigItem::evt_QvaleChanged, qEdit, &LineEditNum::on_updateUi);
    // The row reports hertz, so the slider again takes it through on_updateUi1, while the edit can
    // show it directly through on_updateUi.
    connect(row, &WidgetCurveConfigItem::evt_FreqChanged, freqSlider, &Slider::on_updateUi1);
    connect(row, &WidgetCurveConfigItem::evt_FreqChanged, freqEdit, &LineEditNum::on_updateUi);

    // What the row showed them before they were there, quietly.
    if (m_heldFrequency.contains(n)) {
        // take() also removes the entry, so a held value is used once. If band 5 was set to 60 Hz
        // before it was built, its controls start at the default 50 and are moved to 60 here.
        const float hz = m_heldFrequency.take(n);
        freqSlider->on_updateUi1(hz);
        freqEdit->on_updateUi(hz);
    }
    if (m_heldQ.contains(n)) {
        const float value = m_heldQ.take(n);
        qSlider->on_updateUi(value);
        qEdit->on_updateUi(value);
    }
    // Both arrays must list the controls in the same order, since the loop pairs them by index. A
    // missing first set gives null pointers, and the control then keeps the place setup() gave it.
    const QWidget* firstSet[] = {m_freqSliderMap.value(1), m_freqEditMap.value(1), m_qSliderMap.value(1),
                                 m_qEditMap.value(1)};
    QWidget* set[] = {freqSlider, freqEdit, qSlider, qEdit};
    for (int i = 0; i < 4; ++i) {
        // setBandEditsDisabled() may have been called before this set existed, so the stored state
        // is applied now.
        set[i]->setEnabled(!m_bandEditsDisabled);
        // Every band's set stands where the first band's does, at any size.
        if (n != 1 && firstSet[i]) {
            // The coordinates given to setup() belong to the design size. A set built after a
            // resize therefore copies the layout record of the first set and computes its geometry
            // from those ratios.
            recordChildLike(set[i], firstSet[i]);
            if (const RadioUSerData* r = layoutRecord(set[i]))
                set[i]->setGeometry(scaledGeometry(r->xRatio, r->yRatio, r->widthRatio, r->heightRatio));
        }
        // All sets stand on the same spot, so every set but the lit one is hidden. The explicit
        // hide also keeps it hidden when the panel itself is shown later.
        if (qEdit != m_litQEdit)
            set[i]->hide();
    }
}

void WidgetCurveConfig::buildControls()
{
    const NumericAttr gainAttr = numeric(0, -60, 0, 0.1f, 1);
    m_gainSlider = new Slider(this);
    m_gainSlider->setOrientation(Qt::Horizontal);
    Slider::setup(m_gainSlider, 124, 200, 111, 25, kSliderStyle, gainAttr, " ");
    m_gainEdit = new LineEditNum(this);
    LineEditNum::setup(m_gainEdit, 239, 200, 47, 25, kEditStyle, gainAttr);
    connect(m_gainSlider, &Slider::evt_valueChanged, m_gainEdit, &LineEditNum::on_updateUi);
    connect(m_gainEdit, &LineEdit::evt_valueChanged, m_gainSlider, &Slider::on_updateUi);
    // Slider and edit report to the same slot, so a gain change is handled alike whichever control
    // it came from.
    connect(m_gainSlider, &Slider::evt_valueChanged, this, &WidgetCurveConfig::On_ChannlGainChanged);
    connect(m_gainEdit, &LineEdit::evt_valueChanged, this, &WidgetCurveConfig::On_ChannlGainChanged);

    m_gainTimer = new QTimer(this);
    m_gainTimer->setInterval(500);
    m_gainTimer->setSingleShot(true);  // started by a gain edit, so an idle page never wakes
    connect(m_gainTimer, &QTimer::timeout, this, &WidgetCurveConfig::on_timerout);

    m_eqPassSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_eqPassSwitch, tr(" EQ pass"), 25, 200, 88, 25, kSwitchOnStyle,
                            kSwitchOffStyle, 1, 0, switchOff());
    // Connected after setup(), so a value set during setup cannot reach the slot as if the user
    // had switched it. The other wired switches follow the same order.
    connect(m_eqPassSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetCurveConfig::on_deal_btn_Pass);
    m_peqSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_peqSwitch, tr(" PEQ"), 135, 200, 88, 25, kSwitchOnStyle, kSwitchOffStyle,
                            1, 0, switchOff());
    connect(m_peqSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetCurveConfig::on_deal_btn_PEQ);
    // The PEQ switch covers x 135 to 223 and the EQ reset button 122 to 210 in the same line, so
    // they cannot both be shown at these positions.
    m_peqSwitch->hide();
    m_eqResetButton = new PushButtonSystem(this);
    PushButtonSystem::setup(m_eqResetButton, tr(" EQ reset"), 122, 200, 88, 25, kSwitchOffStyle);
    connect(m_eqResetButton, &QPushButton::clicked, this, &WidgetCurveConfig::on_deal_btn_Reset);
    m_lrLinkSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_lrLinkSwitch, tr(" LR Link"), 1100, 200, 88, 25, kSwitchOnStyle,
                            kSwitchOffStyle, 1, 0, switchOff());
    m_lrLinkSwitch->hide();
    m_bypassSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_bypassSwitch, tr("直通"), 1, 83, 37, 25, StyleSheetMap["WidgetNQGFPass_ON"],
                            StyleSheetMap["WidgetNQGFPass_OFF"], 1, 0, switchOff());
    connect(m_bypassSwitch, &PushButtonSwitch::evt_valueChanged, this,
            &WidgetCurveConfig::on_valuePEQPASSChanged);
    // Hidden but still required: retranslate() sets its text without a null check, as it does for
    // the reset button and the captions.
    m_bypassSwitch->hide();
    m_resetButton = new PushButtonSystem(this);
    PushButtonSystem::setup(m_resetButton, tr("重置"), 1, 120, 37, 25, StyleSheetMap["WidgetNQGFReset"]);
    connect(m_resetButton, &QPushButton::clicked, this, &WidgetCurveConfig::on_valueReset);
    m_resetButton->hide();
    m_maskButton = new PushButtonSystem(this);
    PushButtonSystem::setup(m_maskButton, tr("ON"), 1, 150, 37, 25, StyleSheetMap["WidgetNQGFReset"]);
    connect(m_maskButton, &QPushButton::clicked, this, &WidgetCurveConfig::on_valueReset2);
    // Set before any click, so code that reads the property finds false rather than an invalid
    // QVariant.
    m_maskButton->setProperty("isChecked", false);
    m_maskButton->hide();

    const QString labelStyle = StyleSheetMap["WidgetNQGFLabel"];
    m_qCaption = new Label(this);
    Label::setup(m_qCaption, tr("Q值"), 517, 200, 30, 25, labelStyle);
    m_gainCaption = new Label(this);
    Label::setup(m_gainCaption, tr("增益"), 25, 200, 85, 25, labelStyle);
    m_freqCaption = new Label(this);
    Label::setup(m_freqCaption, tr("频率"), 300, 200, 50, 25, labelStyle);
    // Right alignment puts each text next to its control: the frequency caption ends at 350 and
    // its slider starts at 355, the Q caption ends at 547 and its slider starts at 550.
    for (Label* l : {m_qCaption, m_gainCaption, m_freqCaption})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_numberCaption = new Label(this);
    m_numberCaption->setText(tr("标号"));
    m_numberCaption->hide();
    // The gain controls share their space with the EQ pass switch and the EQ reset button; the
    // slider starts at 124, the button at 122. They stay wired while hidden and can be reached
    // through the accessors.
    m_gainCaption->hide();
    m_gainSlider->hide();
    m_gainEdit->hide();
}

void WidgetCurveConfig::resizeEvent(QResizeEvent* event)
{
    // Setting sheets and laying out children can raise another resize of this panel. That nested
    // call returns here, without the base class handling either, so the sheets are not applied
    // recursively.
    if (m_resizeGuard)
        return;
    m_resizeGuard = true;
    // One sheet for every band's controls, the same at every width; their
    // font sizes of the day follow below, once they stand at the new size.
    m_sheetFonts = SheetFontSplit::kept(panelSheet());
    setStyleSheetIfChanged(this, m_sheetFonts.sheet());
    const QString labelStyle = StyleSheetMap["WidgetNQGFLabel"];
    for (Label* l : {m_qCaption, m_gainCaption, m_freqCaption})
        SheetFontSplit::setOwnSheet(l, labelStyle);
    // The names are crossed: on keeps the lit look, off the plain one.
    const int pass = m_eqPassSwitch->value();
    PushButtonSwitch::setStyles(m_eqPassSwitch, StyleSheetMap["WidgetNQGFEQPass_OFF"],
                                StyleSheetMap["WidgetNQGFEQPass_ON"]);
    m_eqPassSwitch->setValue(static_cast<uint8_t>(pass));
    SheetFontSplit::setOwnSheet(m_eqResetButton, StyleSheetMap["WidgetNQGFEQPass_ON"]);
    // Any width other than 925 counts as scaled, and the height plays no part. At 1000 the flag is
    // true, and on_deal_btn_Reset() then doubles its dialog, whatever the real ratio is.
    m_scaled = width() / double(kDesignWidth) != 1.0;
    Widget::resizeEvent(event);
    // After the rows' own resize: a lit frequency edit has given back its look.
    m_sheetFonts.applyBeneath(this);
    m_resizeGuard = false;
}

// The slider and edit parts are scoped to the band controls' names, so they leave the gain slider
// and gain edit alone, which carry their own sheets. The constructor and resizeEvent() both build
// the sheet here, so a resize finds it unchanged unless the style map has changed.
QString WidgetCurveConfig::panelSheet()
{
    const QString slider = QLatin1Char('#') + QLatin1String(kBandSliderName);
    const QString edit = QLatin1Char('#') + QLatin1String(kBandEditName);
    return StyleSheetMap.value("WidgetCurveConfig") + WidgetCurveConfigItem::rowSheet()
           + scopedStyleSheet(kSliderStyle, slider) + scopedStyleSheet(StyleSheetMap.value("WidgetPassEdit"), edit);
}

void WidgetCurveConfig::retranslate(int language)
{
    m_bypassSwitch->setText(tr("直通"));
    m_resetButton->setText(tr("重置"));
    m_numberCaption->setText(tr("标号"));
    m_qCaption->setText(tr("Q值"));
    m_gainCaption->setText(tr("增益"));
    m_freqCaption->setText(tr("频率"));
    // Only codes 0 and 2 have texts for these two buttons; another code leaves them as they were.
    // The code is stored in any case, because on_deal_btn_Reset() picks its texts by it when it
    // opens.
    if (language == 0) {
        m_eqPassSwitch->setText(QStringLiteral(" EQ pass"));
        m_eqResetButton->setText(QStringLiteral(" EQ reset"));
    } else if (language == 2) {
        m_eqPassSwitch->setText(QString::fromUtf8(" Байпас EQ"));
        m_eqResetButton->setText(QString::fromUtf8(" Сброс EQ"));
    }
    m_language = language;
}

void WidgetCurveConfig::on_deal_btn_Reset()
{
    auto* dialog = new DialogReset(this);
    auto* all = new PushButtonSystem(dialog);
    auto* current = new PushButtonSystem(dialog);
    auto* cancel = new PushButtonSystem(dialog);
    auto* message = new Label(dialog);
    message->setAlignment(Qt::Alignment(132));
    message->setWordWrap(true);
    all->setObjectName(QStringLiteral("resetAll"));
    current->setObjectName(QStringLiteral("resetCurrent"));
    cancel->setObjectName(QStringLiteral("resetCancel"));
    connect(all, SIGNAL(clicked()), dialog, SLOT(accept()));
    connect(current, SIGNAL(clicked()), dialog, SLOT(accept()));
    connect(cancel, SIGNAL(clicked()), dialog, SLOT(reject()));
    // Each choice closes the dialog and starts its reset from the same click. accept() was
    // connected first, so the dialog is already closed when the reset slot runs, and exec()
    // returns only after that slot is done.
    connect(all, SIGNAL(clicked()), this, SLOT(on_resetAll()));
    connect(current, SIGNAL(clicked()), this, SLOT(on_resetCurrent()));

    QString a, c, x, title, text;
    if (m_language == 0) {
        a = QStringLiteral("All");
        c = QStringLiteral("Current");
        x = QStringLiteral("Cancel");
        title = QStringLiteral("  EQ reset");
        text = QStringLiteral("Do you want to apply default settings for all channels or just for the current channel?");
    } else if (m_language == 2) {
        a = QString::fromUtf8("Все");
        c = QString::fromUtf8("Выбранный");
        x = QString::fromUtf8("Отмена");
        title = QString::fromUtf8(" Сброс EQ");
        text = tr("Вы хотите сбросить настройки эквалайзера для всех каналов или только для выбранного?");
    }
    // Each coordinate of the children is multiplied by k: the cancel button goes from x 202 and
    // width 84 to 404 and 168. setupPanel() instead takes the plain 315 by 194 together with the
    // flag, so do not multiply those.
    const int k = m_scaled ? 2 : 1;
    DialogFormSheets form(m_scaled);  // the doubled form wears doubled sheets
    const QString buttonStyle = StyleSheetMap["WidgetDlgButton"];
    PushButtonSystem::setup(all, a, 28 * k, 130 * k, 84 * k, 26 * k, buttonStyle);
    PushButtonSystem::setup(current, c, 115 * k, 130 * k, 84 * k, 26 * k, buttonStyle);
    PushButtonSystem::setup(cancel, x, 202 * k, 130 * k, 84 * k, 26 * k, buttonStyle);
    DialogReset::setupPanel(dialog, title, 315, 194, m_scaled);
    Label::setup(message, text, 1 * k, 50 * k, 313 * k, 65 * k, StyleSheetMap["WidgetDlgResetLabel"]);
    // The sheets of this dialog are looked up between the creation of the form and this call. It
    // has to end before exec(), whose event loop can run other handlers that read StyleSheetMap,
    // such as resizeEvent().
    form.end();
    // The result is 1 for both All and Current, so it cannot tell them apart. It is only logged;
    // the reset has been started by the button's own slot.
    const int result = dialog->exec();
    qDebug() << (result == 1 ? "确定" : "取消");
    all->deleteLater();
    cancel->deleteLater();
    message->deleteLater();
    // The dialog is a child of the panel and would otherwise live as long as the panel. Deleting
    // it also deletes its remaining children, among them the Current button, which is not listed
    // above.
    dialog->deleteLater();
}

// Opens the same choice of all, current or cancel as on_deal_btn_Reset(), with the same two reset
// slots, but takes its texts from tr() and keeps a fixed size, whatever m_scaled says.
void WidgetCurveConfig::on_valueReset()
{
    qDebug() << "重置";
    auto* dialog = new DialogReset(this);
    auto* all = new PushButtonSystem(dialog);
    auto* current = new PushButtonSystem(dialog);
    auto* cancel = new PushButtonSystem(dialog);
    const QString buttonStyle = StyleSheetMap["WidgetDlgButton"];
    PushButtonSystem::setup(all, tr("所有"), 28, 130, 84, 26, buttonStyle);
    PushButtonSystem::setup(current, tr("当前"), 115, 130, 84, 26, buttonStyle);
    PushButtonSystem::setup(cancel, tr("取消"), 202, 130, 84, 26, buttonStyle);
    all->setObjectName(QStringLiteral("resetAll"));
    current->setObjectName(QStringLiteral("resetCurrent"));
    cancel->setObjectName(QStringLiteral("resetCancel"));
    connect(all, SIGNAL(clicked()), dialog, SLOT(accept()));
    connect(current, SIGNAL(clicked()), dialog, SLOT(accept()));
    connect(cancel, SIGNAL(clicked()), dialog, SLOT(reject()));
    connect(all, SIGNAL(clicked()), this, SLOT(on_resetAll()));
    connect(current, SIGNAL(clicked()), this, SLOT(on_resetCurrent()));
    DialogReset::setup(dialog, tr("  提示"), 354, 166, 315, 194);
    auto* message = new Label(dialog);
    // The label takes its width from the dialog, so it must come after DialogReset::setup() has
    // been given the size.
    Label::setup(message, tr("重置所有或当前均衡"), 0, 90, dialog->width(), 15,
                 StyleSheetMap["WidgetDlgResetLabel"]);
    message->setAlignment(Qt::AlignCenter);
    const int result = dialog->exec();
    qDebug() << (result == 1 ? "确定" : "取消");
    dialog->deleteLater();
}
