/*
 * Builds a page of ten output rows with delay, name, mute, solo, polarity and link-group controls
 * beside a car picture, and turns user actions into write requests and signals. The constructor
 * creates the widgets, connects them and then starts on row 0 in ms. Slots find their row from the
 * sender's place in a widget list, update the state kept here and emit a write request, a channel
 * signal or both. The row in m_New_Channel is what the top controls and the large polarity button
 * act on. The mute, solo and polarity setters take channels 1 to 10 and emit nothing themselves. A
 * resize scales the child widgets by factors relative to 1190 by 550.
 */
#include "pages/delayroute/DialogDelay.h"

#include "app/NumericAttr.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/DelayConversions.h"
#include "pages/delayroute/DelayUnit.h"
#include "pages/delayroute/Label_2.h"
#include "pages/delayroute/Link_Delay.h"
#include "pages/delayroute/PageRequest.h"
#include "pages/delayroute/TimeAlignment.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PictureLabel.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"
#include "widgets/TruncateToInt.h"
#include "widgets/SheetChange.h"

#include <QDebug>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <iterator>

namespace {
const char* const kDefaultNames[DialogDelay::kRows] = {
    "Front L High", "Front R High", "Front L Mid", "Front R Mid", "Front L Low",
    "Front R Low",  "Rear L Full",  "Rear R Full", "Subwoofer 1", "Subwoofer 2"};

// Positions are for the unscaled page of 1190 by 550, in row order. The resize handler multiplies
// the button positions by its own factors.
const QPoint kCarButtonAt[DialogDelay::kRows] = {{185, 148}, {446, 148}, {170, 248}, {461, 248}, {185, 348},
                                                 {446, 348}, {177, 348}, {454, 348}, {187, 438}, {444, 438}};
const QPoint kCarEditAt[DialogDelay::kRows] = {{76, 156}, {524, 156}, {55, 256}, {545, 256}, {76, 356},
                                               {524, 356}, {59, 361}, {541, 361}, {76, 452}, {524, 452}};
const QPoint kCarButtonFirstAt[8] = {{206, 88}, {425, 88}, {187, 161}, {444, 161},
                                     {170, 258}, {461, 258}, {177, 348}, {454, 348}};

const char* const kSliderStyle =
    "Slider::groove{border-image:url(:/res/img/K64_PC/car_scale.png);}Slider::handle{image:url(:/res/img/K64_PC/car_slider2.png);}"
    "Slider::handle:pressed{image:url(:/res/img/K64_PC/car_slider_click2.png);}";
const char* const kTopEditStyle =
    "QLineEdit{font-size:12px;}QLineEdit{color: #FFFFFF;}QLineEdit{background-color: transparent;border: 2px solid transparent;}"
    "QLineEdit{border-image:url(:/res/img/K64_PC/car_scale_lineEdit2.png);}";
const char* const kUnitOnStyle =
    "QPushButton{border-image:url(:/res/img/K64_PC/btn_cm_click2.png);color:rgba(255, 255, 255, 1);font-size:13px;}";
const char* const kUnitOffStyle = "QPushButton{background-color: transparent;color:rgba(255, 255, 255, 1);font-size:13px;}";
// The polarity switch's text grows with the page, as the page's sheets do.
QString polarityStyle(bool on, double scale)
{
    // The font size is cut to whole pixels: a scale of 1.5 gives 19.5, so 19px.
    return QStringLiteral("QPushButton{border-image:url(:/res/img/K64_PC/%1.png);color:rgba(255, 255, 255, 1);"
                          "font-weight:bold;font-size:%2px;}")
        .arg(on ? QStringLiteral("Polarity_but_click2") : QStringLiteral("Polarity_but2"))
        .arg(truncToInt(13 * scale));
}
const char* const kSelectOnStyle =
    "QPushButton{border-image:url(:/res/img/K64_PC/select_but_click2.png);color:rgba(255, 255, 255, 1);}";
const char* const kSelectOffStyle =
    "QPushButton{border-image:url(:/res/img/K64_PC/select_but2.png);color:rgba(255, 255, 255, 1);}";
const char* const kRowEditStyle =
    "QLineEdit{background-color: transparent;border: 2px solid transparent;font-size:10px;}QLineEdit{color:#BFC0BF;}";
const char* const kCarEditStyle =
    "QLineEdit{border-image:url(:/res/img/K64_PC/CH_but1.png);}QLineEdit{color:#BFC0BF;font-size:10px;}";
const char* const kNameStyle = "QLabel{font-size:11px;background-color:transparent;}QLabel{color:#BFC0BF;}";
const char* const kCarButtonOnStyle = "QPushButton{border:none;image:url(:/res/img/K64_PC/m_but_click_73px.png); }";
const char* const kCarButtonOffStyle = "QPushButton{border:none;image:url(:/res/img/K64_PC/m_but_73px.png); }";
const char* const kPhaseOnStyle =
    "PushButtonSwitchText{background-color: transparent;color:rgba(102, 188, 70, 1);font-weight:bold;font-size:13px;}";
const char* const kPhaseOffStyle =
    "PushButtonSwitchText{background-color: transparent;color:rgba(255, 255, 255, 1);font-weight:bold;font-size:13px;}";

// Range, step and decimals of an edit for one DelayUnit. A unit that is neither cm nor inch gets
// the ms limits.
NumericAttr unitAttr(int unit, const QString& suffix)
{
    NumericAttr a;
    a.unit = suffix;
    a.minimum = 0;
    a.deviceScale = 1;
    switch (unit) {
    case DELAY_UNIT_CM:
        a.maximum = float(TimeAlignment::kMaxCm);
        a.step = float(TimeAlignment::kStepCm);
        a.decimals = 2;
        break;
    case DELAY_UNIT_INCH:
        a.maximum = float(TimeAlignment::kMaxInch);
        a.step = float(TimeAlignment::kStepInch);
        a.decimals = 2;
        break;
    default:
        a.maximum = float(TimeAlignment::kMaxMs);
        a.step = float(TimeAlignment::kStepMs);
        a.decimals = 3;
        break;
    }
    return a;
}

NumericAttr sliderAttr(int unit)
{
    NumericAttr a = unitAttr(unit, QString());
    // The cm slider runs to 680, a little past the edit's 678.6.
    if (unit == DELAY_UNIT_CM)
        a.maximum = 680;
    return a;
}

// A template because the rows' widgets sit in lists of different pointer types. A null sender, as
// when a slot is called directly, matches no widget and gives -1.
template <typename T>
int indexOfSender(const QList<T*>& list, QObject* sender)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i] == sender)
            return i;
    return -1;
}
}  // namespace

DialogDelay::DialogDelay(QWidget* parent) : Widget(parent)
{
    resize(1190, 550);
    move(6, 120);
    // Building comes before connecting, so nothing the setup calls do to the widgets can reach the
    // page's slots while the lists are still being filled.
    buildWidgets();
    connectWidgets();

    m_carButtons[0]->setOn();
    m_selectButtons[0]->setOn();
    m_unit = DELAY_UNIT_MS;
    m_unitButtons[DELAY_UNIT_MS]->setOn();
    m_unitButtons[DELAY_UNIT_CM]->setOff();
    m_unitButtons[DELAY_UNIT_INCH]->setOff();
    // The three top edits lie on one another, and so do the three sliders. Only the ms pair stays
    // visible, to match the unit set above.
    m_editCm->hide();
    m_sliderCm->hide();
    m_editInch->hide();
    m_sliderInch->hide();
    m_sliderCm->on_updateUi(m_rowEdits[0]->value());
    m_editCm->on_updateUi(m_rowEdits[0]->value());
    m_polarityButton->setValue(m_channel_polarity[0]);
    m_currentEdit = m_rowEdits[0];
    for (int i = 0; i < kRows; ++i)
        m_msValues[i] = m_cmValues[i] = m_inchValues[i] = 0;
}

DialogDelay::~DialogDelay()
{
    // Clearing the lists drops the pointers without deleting the widgets. They were created with
    // the page as parent, so Qt deletes them with it.
    m_linkDelays.clear();
    m_carButtons.clear();
    m_unitButtons.clear();
    m_phaseButtons.clear();
    m_selectButtons.clear();
    m_muteButtons.clear();
    m_soloButtons.clear();
    m_channelNames.clear();
    m_rowEdits.clear();
    m_carEdits.clear();
}

void DialogDelay::buildWidgets()
{
    m_background = new PictureLabel(QStringLiteral(":/res/img/K64_PC/delay_img.png"), this);
    m_background->setGeometry(0, 0, 1190, 550);
    m_carPicture = new PictureLabel(QStringLiteral(":/res/img/K64_PC/car_img3.png"), this);
    m_carPicture->setText(QStringLiteral(" "));
    m_carPicture->setGeometry(109, 35, 453, 453);

    // The order must follow DelayUnit (cm, ms, inch), because the loop index is also passed as the
    // unit that picks each control's limits and suffix.
    Slider** sliders[] = {&m_sliderCm, &m_sliderMs, &m_sliderInch};
    for (int u = 0; u < 3; ++u) {
        auto* s = new Slider(this);
        s->setOrientation(Qt::Horizontal);
        Slider::setup(s, 635, 80, 176, 32, kSliderStyle, sliderAttr(u), " ");
        *sliders[u] = s;
    }
    LineEditNum** edits[] = {&m_editCm, &m_editMs, &m_editInch};
    for (int u = 0; u < 3; ++u) {
        auto* e = new LineEditNum(this);
        LineEditNum::setup(e, 815, 80, 115, 33, kTopEditStyle, unitAttr(u, unitSuffix(u)));
        e->setAlignment(Qt::AlignCenter);
        *edits[u] = e;
    }
    m_groupLabel = new Label(this);
    Label::setup(m_groupLabel, "Delay group", 1022, 120, 120, 26,
                 "QLabel{font-size:12px;background-color: transparent;}QLabel{color:#BFC0BF;}");
    m_groupLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_unitBackground = new Label(this);
    Label::setup(m_unitBackground, " ", 635, 120, 297, 25,
                 "QLabel{border-image:url(:/res/img/K64_PC/btn_cm_background.png);}");
    const char* const unitTexts[] = {" cm", " ms", " in"};
    const int unitX[] = {635, 734, 832};
    for (int u = 0; u < 3; ++u) {
        auto* b = new PushButtonSwitch(this);
        // The buttons are appended in DelayUnit order, so the unit value is the index into
        // m_unitButtons everywhere else.
        PushButtonSwitch::setup(b, unitTexts[u], unitX[u], 120, 98, 25, kUnitOnStyle, kUnitOffStyle, 1, 0, SwitchInit{});
        m_unitButtons.append(b);
    }
    m_polarityButton = new PushButtonSwitchText(this);
    PushButtonSwitchText::setup(m_polarityButton, " Phase 0°", " Phase 180°", 785, 458, 144, 33,
                                polarityStyle(true, 1), polarityStyle(false, 1), 1, 0, SwitchInit{});

    // Rows are 50 pixels apart, so row 2 starts at 155 + 100 = 255. The select button spans most
    // of its row and is created first, which keeps the mute, edit, name, solo and phase widgets
    // made later on top of it.
    for (int i = 0; i < kRows; ++i) {
        auto* b = new PushButtonSwitch(this);
        PushButtonSwitch::setup(b, QString(), 635, 155 + 50 * i, 296, 28, kSelectOnStyle, kSelectOffStyle, 1, 0,
                                SwitchInit{false, quint16(i + 1), 0});
        m_selectButtons.append(b);
    }
    for (int i = 0; i < kRows; ++i) {
        auto* b = new PushButtonSwitch(this);
        PushButtonSwitch::setup(b, QString(), 908, 164 + 50 * i, 10, 10, StyleSheetMap["WidgetChannelMute"],
                                StyleSheetMap["WidgetChannelMute_OFF"], 1, 0, SwitchInit{});
        m_muteButtons.append(b);
    }
    for (int i = 0; i < kRows; ++i) {
        auto* e = new LineEditNum(this);
        // Ends short of the row's phase switch.
        LineEditNum::setup(e, 755, 156 + 50 * i, 75, 26, kRowEditStyle, unitAttr(DELAY_UNIT_CM, unitSuffix(DELAY_UNIT_CM)));
        e->ignoreFocusOut = true;
        m_rowEdits.append(e);
    }
    for (int i = 0; i < kRows; ++i) {
        auto* e = new LineEditNum(this);
        LineEditNum::setup(e, kCarEditAt[i].x(), kCarEditAt[i].y(), 77, 28, kCarEditStyle,
                           unitAttr(DELAY_UNIT_MS, unitSuffix(DELAY_UNIT_MS)));
        // The boxes on the car picture only show values: they cannot be typed in, and mouse events
        // pass through to what lies beneath.
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
        e->ignoreFocusOut = true;
        m_carEdits.append(e);
    }
    for (int i = 0; i < kRows; ++i) {
        auto* l = new Label_2(this);
        // Ends short of the row's delay edit; a longer name is cut there.
        Label::setup(l, QString(), 643, 155 + 50 * i, 108, 28, kNameStyle);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The name lets the mouse through, so that a click on it reaches the select button
        // underneath. That button is therefore also the widget given for the tooltip.
        l->setToolTipWidget(m_selectButtons[i]);
        l->setName(QString::fromLatin1(kDefaultNames[i]));
        m_channelNames.append(l);
    }
    for (int i = 0; i < kRows; ++i) {
        auto* b = new PushButtonSwitch(this);
        PushButtonSwitch::setup(b, QString(), kCarButtonAt[i].x(), kCarButtonAt[i].y(), 46, 46, kCarButtonOnStyle,
                                kCarButtonOffStyle, 1, 0, SwitchInit{false, quint16(i + 1), 0});
        m_carButtons.append(b);
    }
    for (int i = 0; i < kRows; ++i) {
        auto* b = new PushButtonSwitch(this);
        PushButtonSwitch::setup(b, QString(), 880, 159 + 50 * i, 20, 20, StyleSheetMap["WidgetChannelSwitchSolo_ON"],
                                StyleSheetMap["WidgetChannelSwitchSolo_OFF"], 1, 0, SwitchInit{});
        m_soloButtons.append(b);
    }
    for (int i = 0; i < kRows; ++i) {
        auto* b = new PushButtonSwitchText(this);
        PushButtonSwitchText::setup(b, "  0°", "  180°", 832, 158 + 50 * i, 42, 20, kPhaseOnStyle, kPhaseOffStyle, 1, 0,
                                    SwitchInit{});
        m_phaseButtons.append(b);
    }
    for (int i = 0; i < kRows; ++i) {
        auto* l = new Link_Delay(this);
        l->move(955, 155 + 50 * i);
        m_linkDelays.append(l);
    }
}

// Rows share one slot per kind of control and the slot asks sender() which row it was. Unit,
// select and polarity buttons are connected through clicked, which is why other methods can drive
// them by emitting that signal themselves.
void DialogDelay::connectWidgets()
{
    connect(m_sliderCm, &Slider::evt_valueChanged, this, &DialogDelay::on_delayvalueChanged);
    connect(m_editCm, &LineEdit::evt_valueChanged, this, &DialogDelay::on_delayvalueChanged);
    connect(m_sliderInch, &Slider::evt_valueChanged, this, &DialogDelay::on_delayvalueChanged_in);
    connect(m_editInch, &LineEdit::evt_valueChanged, this, &DialogDelay::on_delayvalueChanged_in);
    connect(m_sliderMs, &Slider::evt_valueChanged, this, &DialogDelay::on_delayvalueChanged_ms);
    connect(m_editMs, &LineEdit::evt_valueChanged, this, &DialogDelay::on_delayvalueChanged_ms);
    for (PushButtonSwitch* b : m_unitButtons)
        connect(b, &QAbstractButton::clicked, this, &DialogDelay::on_SwitchDelayUnit);
    connect(m_polarityButton, &QAbstractButton::clicked, this, &DialogDelay::on_deal_polarity);
    for (int i = 0; i < kRows; ++i) {
        connect(m_carEdits[i], &LineEdit::evt_valueChanged, this, &DialogDelay::On_datachanng);
        connect(m_rowEdits[i], &LineEdit::evt_valueChanged, this, &DialogDelay::On_datachanng);
        connect(m_selectButtons[i], &QAbstractButton::clicked, this, &DialogDelay::on_deal_chbtnpress);
        connect(m_muteButtons[i], &PushButtonSwitch::evt_valueChanged, this, &DialogDelay::on_deal_mute);
        connect(m_carButtons[i], &PushButtonSwitch::evt_valueChanged, this, &DialogDelay::on_deal_radbtnpress);
        connect(m_soloButtons[i], &PushButtonSwitch::evt_valueChanged, this, &DialogDelay::on_SoloChanged);
        connect(m_phaseButtons[i], &QAbstractButton::clicked, this, &DialogDelay::on_deal_btn_Phase);
        connect(m_linkDelays[i], &Link_Delay::evt_Channel_Delay_Link, this, &DialogDelay::on_Channel_Delay_Link);
    }
}

QString DialogDelay::unitSuffix(int unit) const
{
    // Language 0 is English and 2 is Russian; another value gives an empty suffix. The leading
    // space belongs to the suffix, as it is placed directly after the number.
    if (m_language == 0)
        return unit == DELAY_UNIT_CM ? " cm" : unit == DELAY_UNIT_MS ? " ms" : " in";
    if (m_language == 2)
        return unit == DELAY_UNIT_CM ? QString::fromUtf8(" c\u043C") : unit == DELAY_UNIT_MS ? QString::fromUtf8(" мс")
                                                                                          : QString::fromUtf8(" дюйм");
    return QString();
}

// ---- selection, mute, solo, polarity ----

void DialogDelay::showOnTopControls(float value)
{
    // The same number goes to all three pairs without conversion. It counts in the unit currently
    // shown, and the pairs of the other units are hidden.
    m_sliderCm->on_updateUi(value);
    m_editCm->on_updateUi(value);
    m_sliderMs->on_updateUi(value);
    m_editMs->on_updateUi(value);
    m_sliderInch->on_updateUi(value);
    m_editInch->on_updateUi(value);
}

void DialogDelay::showPolarityOf(int row)
{
    if (row < 0 || row >= kRows)
        return;
    // The stored polarity is the source here, not the row's button, and a nonzero value is shown
    // as 1.
    m_polarityButton->setValue(m_channel_polarity[row] != 0 ? 1 : 0);
}

// The one place that moves the highlight and the edit channel together. An index outside 0 to 9
// changes nothing, so the previous selection stays whole.
void DialogDelay::selectRow(int row)
{
    if (row < 0 || row >= kRows)
        return;
    for (int i = 0; i < kRows; ++i) {
        if (i == row) {
            m_selectButtons[i]->setOn();
            m_carButtons[i]->setOn();
        } else {
            m_selectButtons[i]->setOff();
            m_carButtons[i]->setOff();
        }
    }
    // The row and its edit must change together: m_New_Channel decides which channel is written,
    // while m_currentEdit is the row edit that follows the top controls.
    m_New_Channel = row;
    m_currentEdit = m_rowEdits[row];
    showOnTopControls(m_rowEdits[row]->value());
    showPolarityOf(row);
}

void DialogDelay::on_deal_chbtnpress()
{
    const int row = indexOfSender(m_selectButtons, sender());
    if (row >= 0)
        selectRow(row);
}

void DialogDelay::on_deal_radbtnpress()
{
    const int row = indexOfSender(m_carButtons, sender());
    if (row >= 0)
        selectRow(row);
}

void DialogDelay::showEvent(QShowEvent* event)
{
    Widget::showEvent(event);
    // sendChannelDelay moves m_New_Channel without touching the highlight, and this catches up
    // with it. When the row's button is already on, the top controls are left as they are.
    if (m_New_Channel >= 0 && m_New_Channel < kRows && !m_selectButtons[m_New_Channel]->isOn())
        selectRow(m_New_Channel);
}

void DialogDelay::on_deal_mute()
{
    const int row = indexOfSender(m_muteButtons, sender());
    if (row < 0)
        return;
    const uint8_t v = uint8_t(m_muteButtons[row]->value());
    // Rows count from 0 and module ids from channel 1, so the button of row 3 writes the mute of
    // channel 4. The second signal carries the same channel and value to listeners in the program.
    emit evt_dataChanged(PageRequest::writeU8(channelModuleId(row + 1, CH_MUTE), v));
    emit evt_mutechangel(uint8_t(row + 1), v);
}

// Makes solo exclusive. A change on one row clears the solo of the others, and a value of 1
// disables the mute buttons of all ten rows, its own included; any other value enables them again.
void DialogDelay::on_SoloChanged()
{
    QObject* from = sender();
    for (int i = 0; i < kRows; ++i) {
        m_soloButtons[i]->setEnabled(false);
        // The solo buttons stay disabled for 1.5 seconds after a change. The timer is bound to the
        // page and so does not fire once the page is gone, and the guarded pointer covers a button
        // deleted before that.
        QPointer<PushButtonSwitch> solo = m_soloButtons[i];
        QTimer::singleShot(1500, this, [solo]() {
            if (solo)
                solo->setEnabled(true);
        });
    }
    const int row = indexOfSender(m_soloButtons, from);
    // Without a matching sender row is -1 and v is 0: every solo is cleared, the mutes are enabled
    // and no solo signal goes out.
    const int v = row >= 0 ? m_soloButtons[row]->value() : 0;
    for (int d = 0; d < kRows; ++d) {
        if (d == row)
            emit evt_SoloChange(d + 1, v);
        else
            m_soloButtons[d]->setValue(0);
        m_muteButtons[d]->setEnabled(v != 1);
    }
}

void DialogDelay::on_deal_polarity(bool)
{
    const int row = m_New_Channel;
    if (row < 0 || row >= kRows)
        return;
    // The value comes from the button, not from the click's argument. It is stored and copied to
    // the row's own phase button before it is sent, so both buttons and m_channel_polarity agree
    // when listeners react.
    const uint8_t v = uint8_t(m_polarityButton->value());
    m_channel_polarity[row] = v;
    m_phaseButtons[row]->setValue(v);
    emit evt_dataChanged(PageRequest::writeU8(channelModuleId(row + 1, CH_PHASE), v));
    // The channel's other pages show what was sent, as for a row's own toggle.
    emit evt_PhaseChannel(row + 1, v);
}

// Counterpart of on_deal_polarity for the small buttons in the rows. It refreshes the stored
// polarity of all rows from their buttons but sends only the row that was clicked.
void DialogDelay::on_deal_btn_Phase(bool)
{
    qDebug() << "::on_deal_btn_Phase";
    int p = indexOfSender(m_phaseButtons, sender());
    // A sender that is not in the list counts as row 0, which keeps the index valid for the write
    // below.
    if (p < 0)
        p = 0;
    qDebug() << " num is ---" << p;
    for (int i = 0; i < kRows; ++i) {
        m_channel_polarity[i] = uint8_t(m_phaseButtons[i]->value());
        qDebug() << " channel_polarity--" << (m_channel_polarity[i] != 0 ? "true" : "false")
                 << " m_channel_polarity ****" << m_channel_polarity[i];
    }
    // The large button keeps showing the selected row. With row 0 selected, a click on row 3 sends
    // channel 4 and leaves the large button on the polarity of row 0.
    if (m_New_Channel >= 0 && m_New_Channel < kRows)
        m_polarityButton->setValue(uint8_t(m_phaseButtons[m_New_Channel]->value()));
    emit evt_dataChanged(PageRequest::writeU8(channelModuleId(p + 1, CH_PHASE), m_channel_polarity[p]));
    emit evt_PhaseChannel(p + 1, m_channel_polarity[p]);
}

void DialogDelay::setChannelPolarity(uint8_t ch, uint8_t value)
{
    // Channel 0 has to be refused as well, since it would become row -1.
    if (ch < 1 || ch > kRows)
        return;
    const int row = ch - 1;
    m_phaseButtons[row]->setValue(value);
    m_channel_polarity[row] = value;
    // The big button follows the selected channel, whichever of its edits was used last.
    if (row == m_New_Channel)
        showPolarityOf(row);
}

int DialogDelay::channelPolarity(int ch) const
{
    return (ch >= 1 && ch <= kRows) ? m_channel_polarity[ch - 1] : 0;
}

void DialogDelay::setChannelMute(uint8_t ch, uint8_t value)
{
    if (ch >= 1 && ch <= kRows)
        m_muteButtons[ch - 1]->setValue(value);
}

void DialogDelay::setChannelSolo(uint8_t ch, uint8_t value)
{
    if (ch >= 1 && ch <= kRows)
        m_soloButtons[ch - 1]->setValue(value);
}

void DialogDelay::sendChannelDelay(int ch, float ms)
{
    if (ch < 1 || ch > kRows)
        return;
    const int row = ch - 1;
    // Taken in ms on the edit channel; the unit buttons stay as they are,
    // the page switches to ms whenever it is opened.
    m_unit = DELAY_UNIT_MS;
    // on_delaySend_ms is given no channel, so the edit channel has to be moved before it is
    // called. The highlight is not moved here; showEvent does that when the page is next shown.
    m_New_Channel = row;
    // Read before the row leaves its group, because the click on button 0 changes it. For group 3
    // the sequence is button 0, the write, then button 3.
    const int group = m_linkDelays[row]->group();
    qDebug() << "Current_ID--------------" << group;
    if (group == 0) {
        on_delaySend_ms(ms);
        return;
    }
    // Out of the group for the one write, so the linked rows keep their delays.
    emit m_linkDelays[row]->button(0)->clicked(false);
    on_delaySend_ms(ms);
    if (PushButtonSwitch* back = m_linkDelays[row]->button(group))
        emit back->clicked(false);
}

void DialogDelay::selectChannel(int ch)
{
    // QList::value gives null for an index outside the list, so channel 0 or 11 does nothing.
    // Emitting clicked keeps the button as sender(), and on_deal_chbtnpress then finds the row as
    // for a real click.
    if (PushButtonSwitch* b = m_selectButtons.value(ch - 1))
        emit b->clicked(false);
}

void DialogDelay::switchUnit(int unit)
{
    // The unit is the list index; one outside 0 to 2 yields null and is ignored.
    if (PushButtonSwitch* b = m_unitButtons.value(unit))
        emit b->clicked(false);
}

void DialogDelay::setMuteButtonsEnabled(bool enabled)
{
    for (PushButtonSwitch* b : qAsConst(m_muteButtons))
        b->setEnabled(enabled);
}

void DialogDelay::clearDistances()
{
    // Only the stored cm and inch values are reset. The delays in ms and the numbers standing in
    // the edits are not touched.
    std::fill(std::begin(m_cmValues), std::end(m_cmValues), 0.0f);
    std::fill(std::begin(m_inchValues), std::end(m_inchValues), 0.0f);
}

void DialogDelay::setChannelName(int index, const QString& name)
{
    // Takes a row index from 0 to 9, unlike the mute, solo and polarity setters, which take a
    // channel from 1 to 10.
    if (index < 0 || index >= kRows)
        return;
    m_channelNames[index]->setName(name);
}

QString DialogDelay::defaultName(int index)
{
    return (index >= 0 && index < kRows) ? QString::fromLatin1(kDefaultNames[index]) : QString();
}

QString DialogDelay::channelName(int index) const
{
    return (index >= 0 && index < kRows) ? m_channelNames[index]->name() : QString();
}

// Hides rows 8 and 9, or rows 6 to 9 when there are only six channels. It never shows a row, so a
// later call with true does not bring back rows 6 and 7. Hidden rows still exist and still take
// part in the loops over all rows.
void DialogDelay::limitVisibleChannels(bool eightChannels)
{
    const int first = eightChannels ? 8 : 6;
    for (int i = first; i < kRows; ++i) {
        m_linkDelays[i]->hide();
        m_phaseButtons[i]->hide();
        m_soloButtons[i]->hide();
        m_carEdits[i]->hide();
        m_rowEdits[i]->hide();
        m_channelNames[i]->hide();
        m_muteButtons[i]->hide();
        m_selectButtons[i]->hide();
        m_carButtons[i]->hide();
    }
}

void DialogDelay::retranslate(int language)
{
    // Stored before anything else because unitSuffix reads it. For a language other than 0 and 2
    // the texts already on the page stay.
    m_language = language;
    if (language != 0 && language != 2)
        return;
    const bool ru = language == 2;
    m_groupLabel->setText(ru ? QString::fromUtf8("Выбрать группу") : QStringLiteral("Delay group"));
    m_unitButtons[DELAY_UNIT_CM]->setText(unitSuffix(DELAY_UNIT_CM));
    m_unitButtons[DELAY_UNIT_MS]->setText(unitSuffix(DELAY_UNIT_MS));
    m_unitButtons[DELAY_UNIT_INCH]->setText(unitSuffix(DELAY_UNIT_INCH));
    if (ru)
        PushButtonSwitchText::setTexts(m_polarityButton, tr(" Фаза 0°"), tr(" Фаза 180°"));
    else
        PushButtonSwitchText::setTexts(m_polarityButton, tr(" Phase 0°"), tr(" Phase 180°"));
    // Sets the state again after the two texts were exchanged, so the button shows the new text
    // for the selected row's polarity.
    showPolarityOf(m_New_Channel);
    LineEditNum* tops[] = {m_editCm, m_editMs, m_editInch};
    for (int u = 0; u < 3; ++u) {
        LineEditNum::setUnit(tops[u], unitSuffix(u));
        // Each edit is given its own value again, so the number is written out with the new
        // suffix.
        tops[u]->on_updateUi(tops[u]->value());
    }
    // The unit is taken from the button that is on, not from m_unit: sendChannelDelay sets m_unit
    // to ms while the buttons and the row numbers may still be in cm or inches.
    const int rowUnit = m_unitButtons[DELAY_UNIT_MS]->isOn()     ? DELAY_UNIT_MS
                        : m_unitButtons[DELAY_UNIT_INCH]->isOn() ? DELAY_UNIT_INCH
                                                                 : DELAY_UNIT_CM;
    for (LineEditNum* e : m_rowEdits) {
        LineEditNum::setUnit(e, unitSuffix(rowUnit));
        e->on_updateUi(e->value());
    }
    // The read-outs on the car picture are in ms whichever unit the rows show.
    for (LineEditNum* e : m_carEdits) {
        LineEditNum::setUnit(e, unitSuffix(DELAY_UNIT_MS));
        e->on_updateUi(e->value());
    }
}

// Scales the page from its design size. The factors are relative to 1190 by 550 but are applied to
// the children's current geometry, so this relies on the children still standing where
// buildWidgets put them.
void DialogDelay::resizeEvent(QResizeEvent* event)
{
    // The resize call below can raise another resize event; without this guard the children would
    // be scaled twice.
    if (m_resizing)
        return;
    m_resizing = true;
    m_scaleX = float(event->size().width()) / 1190.0f;
    m_scaleY = float(event->size().height()) / 550.0f;
    const double sx = m_scaleX;
    const double sy = m_scaleY;
    // At 1785 by 825 both factors are 1.5. A select button at x 635 and y 205 then moves to 952
    // and 307, as fractions are cut off.
    resize(truncToInt(1190 * sx), truncToInt(550 * sy));
    for (QWidget* w : findChildren<QWidget*>()) {
        // The search also finds widgets deeper down. One that is a window of its own is placed in
        // screen coordinates, so page factors do not apply to it.
        if (w->isWindow())
            continue;
        const QRect g = w->geometry();
        w->setGeometry(truncToInt(sx * g.x()), truncToInt(sy * g.y()), truncToInt(sx * g.width()),
                       truncToInt(sy * g.height()));
    }
    for (LineEditNum* e : {m_editCm, m_editMs, m_editInch})
        setStyleSheetIfChanged(e, StyleSheetMap["WidgetDelayCM_Edit"]);
    for (LineEditNum* e : m_carEdits)
        setStyleSheetIfChanged(e, StyleSheetMap["WidgetDelayCarEdit"]);
    for (LineEditNum* e : m_rowEdits)
        setStyleSheetIfChanged(e, StyleSheetMap["WidgetDelayEditChannel"]);
    for (Label_2* l : m_channelNames)
        setStyleSheetIfChanged(l, StyleSheetMap["WidgetDelayLabelChannel"]);
    for (PushButtonSwitchText* b : m_phaseButtons) {
        // The value is read before the sheets are exchanged and set again afterwards, so the
        // button keeps its state and shows it in the new style. The large polarity and unit
        // buttons below are handled the same way.
        const int v = b->value();
        PushButtonSwitchText::setStyles(StyleSheetMap["WidgetDelayPhase_ON"], StyleSheetMap["WidgetDelayPhase_OFF"], b);
        b->setValue(uint8_t(v));
    }
    {
        const int v = m_polarityButton->value();
        m_polarityButton->setStyles(polarityStyle(true, sx), polarityStyle(false, sx));
        m_polarityButton->setValue(uint8_t(v));
    }
    for (PushButtonSwitch* b : m_unitButtons) {
        const int v = b->value();
        PushButtonSwitch::setStyles(b, StyleSheetMap["WidgetDelayCM_ON"], StyleSheetMap["WidgetDelayCM_OFF"]);
        b->setValue(uint8_t(v));
    }
    setStyleSheetIfChanged(m_groupLabel, StyleSheetMap["WidgetDelayGroupLabel"]);
    // Both sides use the width factor, which keeps the car buttons of rows 0 to 7 square even when
    // the page is stretched unevenly.
    const int side = truncToInt(46 * sx);
    for (int i = 0; i < 8; ++i) {
        m_carButtons[i]->move(truncToInt(kCarButtonFirstAt[i].x() * sx), truncToInt(kCarButtonFirstAt[i].y() * sy));
        m_carButtons[i]->resize(side, side);
    }
    // Must follow the loop above: it places rows 0 to 5 again from the other table, so the
    // positions set there last only for rows 6 and 7.
    for (int i = 0; i < 6; ++i)
        m_carButtons[i]->move(truncToInt(kCarButtonAt[i].x() * sx), truncToInt(kCarButtonAt[i].y() * sy));
    // The link rows get the factors themselves, after the general pass has already scaled them and
    // the widgets inside them.
    for (Link_Delay* l : m_linkDelays) {
        l->layoutButtons(m_scaleX, m_scaleY);
        l->updateItemStyles();
    }
    m_resizing = false;
    Widget::resizeEvent(event);
}

// ---- slots that nothing connects ----

void DialogDelay::on_deal_slider(int) {}

void DialogDelay::on_deal_slider_edit()
{
    bool ok = false;
    // The suffix has to go before the text can be read as a number. Text that still is not one
    // leaves slider and row edit unchanged, and a number past the cm limit is clamped to it.
    float v = m_editCm->text().remove(m_editCm->unit()).toFloat(&ok);
    if (!ok)
        return;
    v = sanitizeDelay(v, float(TimeAlignment::kMaxCm));
    m_sliderCm->on_updateUi(v);
    if (!m_currentEdit)
        m_currentEdit = m_rowEdits[0];
    m_currentEdit->on_updateUi(v);
}

// Moves only m_currentEdit; the edit channel and the highlight stay.
void DialogDelay::on_deal_editnum()
{
    const int row = indexOfSender(m_rowEdits, sender());
    if (row >= 0)
        m_currentEdit = m_rowEdits[row];
}

void DialogDelay::on_cure_edit(int value)
{
    if (!m_currentEdit)
        return;
    // The value counts in hundredths: 1234 is written as 12.340, without a suffix.
    m_currentEdit->setText(QString::number(value / 100.0, 'f', 3));
    m_currentEdit->clearFocus();
}

void DialogDelay::on_deal_edit()
{
    const int row = indexOfSender(m_rowEdits, sender());
    if (row >= 0)
        (void)m_rowEdits[row]->text();
}

void DialogDelay::Label_focusIn()
{
    qDebug() << "DialogDelay::In(void) ";
}

void DialogDelay::Label_focusOut()
{
    qDebug() << "DialogDelay::Label_focusOut(void) ";
}
