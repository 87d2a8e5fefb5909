/*
 * Builds and runs one channel strip, turning clicks and edits into device write requests or into
 * signals for the set that holds it. The constructor creates the children needed at once, and
 * setup must follow to place, style and wire them. The polarity toggle, band box, delay caption
 * and read-out come from accessors that build on first use, so until then their state lives in
 * members such as m_phase, m_freqType and m_extrasShown. Mute, polarity and band slots emit
 * evt_dataChanged with a finished request, while selection, gain, solo and link leave as plain
 * signals.
 */
#include "pages/channels/WidgetChannelItem_2.h"

#include "app/GlobalFlags.h"
#include "app/NumericAttr.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "pages/channels/ChannelRequests.h"
#include "pages/channels/FreqTypeTable.h"
#include "widgets/Combobox.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/SheetChange.h"
#include "widgets/SheetFontSplit.h"
#include "widgets/Slider.h"
#include "widgets/SliderEditGrid.h"

#include <QDebug>
#include <QGuiApplication>
#include <QInputMethod>

namespace {
QString sheet(const char* name)
{
    return StyleSheetMap[QString::fromLatin1(name)];
}

// Object names matched by the id selectors in sharedSplit; the constructor must give exactly
// these, or the parent's sheet misses the two widgets.
const char* const kGainEditName = "stripGainEdit";
const char* const kLinkLabelName = "stripLinkLabel";

// The shared rules as the sheets of the day give them, sizes and all.
SheetFontSplit sharedSplit()
{
    const auto byName = [](const char* sheetName, const char* name) {
        return scopedStyleSheet(sheet(sheetName), QLatin1Char('#') + QLatin1String(name));
    };
    // Each rule is scoped by its widget's name, so one sheet on the parent can carry both without
    // styling its other children. The font sizes are held apart, for applyTo to set on a widget.
    return SheetFontSplit::kept(byName("WidgetChannelLineEdit", kGainEditName)
                                + byName("WidgetChannelLabelText", kLinkLabelName));
}
}  // namespace

QString WidgetChannelItem_2::sharedSheet()
{
    return sharedSplit().sheet();
}

// Leaves the children without ranges, places or connections, so setup has to run before the strip
// is used. The late controls stay null here, and code that needs them has to test the pointer or
// go through the accessor.
WidgetChannelItem_2::WidgetChannelItem_2(int baseId, QWidget* parent)
    : Widget(parent), m_baseId(baseId)
{
    m_nameButton = new PushButtonChannel(this);
    m_gainSlider = new Slider(this);
    m_muteSwitch = new PushButtonSwitch(this);
    m_soloSwitch = new PushButtonSwitch(this);
    m_gainEdit = new LineEditNum(this);
    m_gainEdit->setObjectName(QLatin1String(kGainEditName));
    m_linkSwitch = new PushButtonSwitch(this);
    m_nameLabel = new Label(this);
    m_linkLabel = new Label(this);
    m_linkLabel->setObjectName(QLatin1String(kLinkLabelName));
    m_nameLabel->hide();

    m_gainSlider->holdSheetUntilShown();
    m_gainSlider->setOrientation(Qt::Vertical);
    m_gainSlider->setTickPosition(QSlider::TicksLeft);
    m_gainSlider->hide();
    m_gainEdit->hide();
}

// Call it once per strip: the connections at its end are plain ones, so a second call would run
// each slot twice for one click. The pixel places given to the children all belong to a strip of w
// by h.
void WidgetChannelItem_2::setup(WidgetChannelItem_2* item, const QStringList& freqTypeTexts,
                                int channel, float gain, int x, int y, int w, int h,
                                const QString& sliderStyle, const QString& sliderActiveStyle)
{
    item->move(x, y);
    item->resize(w, h);
    // Keeps the size that the fixed child coordinates refer to, since the strip may already be
    // scaled when placeLateChild needs it.
    item->m_designSize = QSize(w, h);
    item->m_channel = channel;
    const int base = item->m_baseId;

    // Looked up for its side effect only: the box keeps the kit's own style.
    (void)StyleSheetMap[QStringLiteral("WidgetChannelCombox")];
    // Taken now so that a control built much later gets the sheets of this moment; only the band
    // names are renewed afterwards, by retranslate.
    item->m_lateLooks.freqTypeTexts = freqTypeTexts;
    item->m_lateLooks.phaseOn = sheet("WidgetChannelButtondB_ON");
    item->m_lateLooks.phaseOff = sheet("WidgetChannelButtondB_OFF");
    // This is the caption's style sheet; the caption's text is m_delayCaption below.
    item->m_lateLooks.delayCaption = sheet("WidgetChannelLabelText2");
    item->m_lateLooks.readout = sheet("WidgetChannelButton");
    item->m_delayCaption = tr("延时");

    // Slider and edit share this one attribute, so both keep the range -60 to 0 in steps of 0.1
    // and name the same request, base plus CH_GAIN.
    NumericAttr attr;
    attr.maximum = 0;
    attr.minimum = -60;
    attr.initial = gain;
    attr.step = 0.1f;
    attr.decimals = 1;
    attr.deviceOffset = 0;
    attr.deviceScale = 1;
    attr.requestId = quint16(base + CH_GAIN);
    attr.requestKind = PAYLOAD_FLOAT;
    Slider::setup(item->m_gainSlider, 6, 50, 66, 84, sliderStyle, attr, sliderActiveStyle);
    LineEditNum::setup(item->m_gainEdit, 2, 177, 42, 22, QString(), attr);
    // Its size is the one of the width it was built at, as before.
    const SheetFontSplit shared = sharedSplit();
    shared.applyTo(item->m_gainEdit);

    const QString empty = tr("");
    PushButtonSwitch::setup(item->m_muteSwitch, empty, 78, 93, 10, 10, sheet("WidgetChannelMute"),
                            sheet("WidgetChannelMute_OFF"), 1, 0,
                            SwitchInit{false, quint16(base + CH_MUTE), PAYLOAD_U8});
    PushButtonSwitch::setup(item->m_soloSwitch, empty, 91, 88, 20, 20, sheet("WidgetChannelSwitchSolo_ON"),
                            sheet("WidgetChannelSwitchSolo_OFF"), 1, 0,
                            SwitchInit{false, quint16(base + CH_MUTE), PAYLOAD_U8});
    PushButtonChannel::setup(item->m_nameButton, QStringLiteral("   CH") + QString::number(channel), 0, 80,
                             114, 36, sheet("WidgetChannelButton_ON"), sheet("WidgetChannelButton_OFF"),
                             sheet("WidgetChannelButton_LINK"), channel);
    PushButtonSwitch::setup(item->m_linkSwitch, empty, 80, 63, 10, 10, sheet("WidgetChannelLink_ON"),
                            sheet("WidgetChannelLink_OFF"), 1, 0,
                            SwitchInit{false, quint16(MODULE_LINK_TABLE), PAYLOAD_U8});
    Label::setup(item->m_linkLabel, QStringLiteral("Link"), 11, 59, 48, 20, QString());
    shared.applyTo(item->m_linkLabel);

    // Gives the curve manager the strip's starting band, so that its band check in on_linkChecked
    // has a value for this channel.
    CurveDataManager::instance()->setFreqType(channel, item->m_freqType);

    // Wired only after the controls have their starting values, so signals raised while they are
    // set up cannot reach the slots and send writes.
    connect(item->m_muteSwitch, &PushButtonSwitch::evt_valueChanged, item,
            &WidgetChannelItem_2::on_MuteSwitchChanged);
    connect(item->m_soloSwitch, &PushButtonSwitch::evt_valueChanged, item,
            &WidgetChannelItem_2::evt_SoloChanged);
    // A gain change leaves through this callback as evt_valueChanged and not as a request of its
    // own: the set decides which channels it goes to and sends the write.
    SliderEditGrid::bind(item->m_gainSlider, item->m_gainEdit, item,
                         [item](float dB) { emit item->evt_valueChanged(dB); });
    connect(item->m_gainSlider, &Slider::evt_itemActivate, item, &WidgetChannelItem_2::on_itemSliderActivate);
    connect(item->m_gainEdit, &LineEditNum::evt_itemActivate, item, &WidgetChannelItem_2::on_itemEditActivate);
    connect(item->m_linkSwitch, &PushButtonSwitch::evt_valueChanged, item, &WidgetChannelItem_2::on_linkChecked);
    connect(item->m_nameButton, &PushButtonChannel::evt_click, item, &WidgetChannelItem_2::on_channelChecked);
}

// Gives a control made after the first layout the place and enabled state it would have had. Its
// geometry must already be set in design coordinates: with a design width of 150 and a strip now
// 300 wide, a child designed at x 44 belongs at 88.
void WidgetChannelItem_2::placeLateChild(QWidget* child)
{
    child->setEnabled(!m_controlsDisabled);
    // Without records yet the strip records every child at its next resize.
    if (!layoutRecord(m_nameButton) || !m_designSize.isValid())
        return;
    // The record is made against the design size even when the strip has grown, because the
    // child's pixels were never scaled; size() would give wrong ratios here.
    recordChildAgainst(child, m_designSize);
    if (size() != m_designSize) {
        const RadioUSerData* r = layoutRecord(child);
        child->setGeometry(scaledGeometry(r->xRatio, r->yRatio, r->widthRatio, r->heightRatio));
    }
}

// Built hidden on the first call and returned as it is afterwards. Types count from 1 and box rows
// from 0, so the starting type 6 selects row 5.
Combobox* WidgetChannelItem_2::freqTypeBox()
{
    if (m_freqTypeBox)
        return m_freqTypeBox;
    m_freqTypeBox = new Combobox(this);
    m_freqTypeBox->hide();
    Combobox::setup(m_freqTypeBox, QString(), 2, 26, 75, 24, QString(), m_lateLooks.freqTypeTexts);
    m_freqTypeBox->setIndex(m_freqType - 1);
    placeLateChild(m_freqTypeBox);
    // Comes after placeLateChild, which sets the enabled state from m_controlsDisabled alone and
    // would undo the lock of a link group.
    m_freqTypeBox->setEnabled(m_boxEnabled);
    // Connected last, or choosing the starting row could run on_ComboboxIndexChanged and write the
    // band to the device.
    connect(m_freqTypeBox, &Combobox::evt_indexChanged, this, &WidgetChannelItem_2::on_ComboboxIndexChanged);
    return m_freqTypeBox;
}

// Starts from m_phase, so a polarity set before the toggle existed shows at once. The connection
// follows setValue so that showing it sends no write.
PushButtonSwitchText* WidgetChannelItem_2::phaseToggle()
{
    if (m_phaseToggle)
        return m_phaseToggle;
    m_phaseToggle = new PushButtonSwitchText(this);
    m_phaseToggle->setHidden(!m_extrasShown);
    PushButtonSwitchText::setup(m_phaseToggle, QStringLiteral("正相"), QStringLiteral("反相"), 44, 177, 32, 22,
                                m_lateLooks.phaseOn, m_lateLooks.phaseOff, 1, 0,
                                SwitchInit{false, quint16(m_baseId + CH_PHASE), PAYLOAD_U8});
    m_phaseToggle->setValue(m_phase);
    placeLateChild(m_phaseToggle);
    connect(m_phaseToggle, &PushButtonSwitchText::evt_valueChanged, this,
            &WidgetChannelItem_2::on_PhaselSwitchChanged);
    return m_phaseToggle;
}

// Uses m_delayCaption as retranslate last left it, so a caption built after a language change
// still comes up in that language.
Label* WidgetChannelItem_2::delayLabel()
{
    if (m_delayLabel)
        return m_delayLabel;
    m_delayLabel = new Label(this);
    m_delayLabel->setHidden(!m_extrasShown);
    m_delayLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label::setup(m_delayLabel, m_delayCaption, 46, 95, 32, 24, m_lateLooks.delayCaption);
    placeLateChild(m_delayLabel);
    return m_delayLabel;
}

// All three looks are the same sheet, so being checked or linked changes nothing on screen. A
// click goes to on_channelChecked1 and does not select the strip.
PushButtonChannel* WidgetChannelItem_2::delayReadout()
{
    if (m_delayReadout)
        return m_delayReadout;
    m_delayReadout = new PushButtonChannel(this);
    m_delayReadout->setHidden(!m_extrasShown);
    const QString& look = m_lateLooks.readout;
    PushButtonChannel::setup(m_delayReadout, m_delayText, 46, 100, 32, 22, look, look, look, m_channel);
    placeLateChild(m_delayReadout);
    connect(m_delayReadout, &PushButtonChannel::evt_click, this, &WidgetChannelItem_2::on_channelChecked1);
    return m_delayReadout;
}

// Remembers the text even with no read-out built, since delayReadout starts from it.
void WidgetChannelItem_2::setDelayText(const QString& text)
{
    m_delayText = text;
    if (m_delayReadout)
        m_delayReadout->setText(text);
}

float WidgetChannelItem_2::gain() const
{
    return m_gainSlider->deviceValue();
}

// Both controls have to be set, because gain() reads only the slider while the edit shows the
// number.
void WidgetChannelItem_2::setGain(float dB)
{
    m_gainSlider->setDeviceValue(dB);
    m_gainEdit->setDeviceValue(dB);
}

float WidgetChannelItem_2::sliderValue() const
{
    return m_gainSlider->currentValue();
}

uint8_t WidgetChannelItem_2::mute() const
{
    return uint8_t(m_muteSwitch->value());
}

void WidgetChannelItem_2::setMute(uint8_t value)
{
    m_muteSwitch->setValue(value);
}

uint8_t WidgetChannelItem_2::solo() const
{
    return uint8_t(m_soloSwitch->value());
}

void WidgetChannelItem_2::clickSolo(bool on)
{
    // The switch toggles itself on the click, so it starts from the opposite.
    if (on)
        m_soloSwitch->setOff();
    else
        m_soloSwitch->setOn();
    // Emitting the signal runs the connected slots, and through them the set's solo handling, even
    // while the set holds the solo switches disabled.
    emit m_soloSwitch->clicked();
}

// The toggle's value counts once it exists, and the stored one before that.
uint8_t WidgetChannelItem_2::phase() const
{
    return m_phaseToggle ? uint8_t(m_phaseToggle->value()) : m_phase;
}

void WidgetChannelItem_2::setPhase(uint8_t value)
{
    // As the toggle: a value that is neither on nor off changes nothing.
    if (value != 0 && value != 1)
        return;
    m_phase = value;
    if (m_phaseToggle)
        m_phaseToggle->setValue(value);
}

// Turns the box row back into a type; an index of -1 would give 0, which is no band.
int WidgetChannelItem_2::freqType() const
{
    return m_freqTypeBox ? m_freqTypeBox->index() + 1 : m_freqType;
}

// A number that isFreqType refuses is dropped before anything changes, so member, box and curve
// manager stay in step. Calling storeFreqType is left to the caller, as
// WidgetChannel_2::setChannelFreqType does.
void WidgetChannelItem_2::setFreqType(int type)
{
    if (!isFreqType(type))
        return;
    m_freqType = type;
    if (m_freqTypeBox)
        m_freqTypeBox->setIndex(type - 1);
    CurveDataManager::instance()->setFreqType(m_channel, type);
}

// Only a bridged strip that is not the master is disabled, as a whole and with its link lamp put
// out; master has no effect when bridged is false. Enabling does not light the lamp again, which
// is left to showSelected and showLinked.
void WidgetChannelItem_2::setBridged(bool bridged, bool master)
{
    m_bridged = bridged;
    if (bridged && !master) {
        setEnabled(false);
        m_linkSwitch->setOff();
    } else {
        setEnabled(true);
    }
}

// Allows a change of band only while the channel's group number is below 1, since linking asks for
// equal bands and a linked channel must not drift from them. The result is kept for a box built
// later.
void WidgetChannelItem_2::updateBoxEnabled()
{
    m_boxEnabled = CurveDataManager::instance()->linkGroup(m_channel) < 1;
    if (m_freqTypeBox)
        m_freqTypeBox->setEnabled(m_boxEnabled);
}

// Repeats the last look on the name button only; link lamp and band box keep their state, so a
// resize cannot alter them.
void WidgetChannelItem_2::applyNameLook()
{
    switch (m_nameLook) {
    case NameLook::Selected:
        m_nameButton->setCheckedStyle();
        break;
    case NameLook::Linked:
        m_nameButton->setLinkedStyle();
        break;
    case NameLook::Unselected:
        m_nameButton->setUncheckedStyle();
        break;
    }
}

// The selected strip lights its link lamp too, so the lamp alone does not tell it from a linked
// one.
void WidgetChannelItem_2::showSelected()
{
    m_nameLook = NameLook::Selected;
    m_nameButton->setCheckedStyle();
    m_linkSwitch->setOn();
    // Reads the curve manager as it stands now, so link groups have to be changed there before the
    // strip is shown anew.
    updateBoxEnabled();
}

void WidgetChannelItem_2::showUnselected()
{
    m_nameLook = NameLook::Unselected;
    m_nameButton->setUncheckedStyle();
    m_linkSwitch->setOff();
    updateBoxEnabled();
}

void WidgetChannelItem_2::showLinked()
{
    m_nameLook = NameLook::Linked;
    m_nameButton->setLinkedStyle();
    m_linkSwitch->setOn();
    updateBoxEnabled();
}

// Input names are looked up with channel - 1, so channel 13 reads entry 12, BT, while the output
// view calls it CH13. The bounds test keeps that lookup inside the array.
QString WidgetChannelItem_2::viewName(int channel, bool inputView)
{
    if (channel < 1 || channel > kChannelCount)
        return QString();
    if (!inputView)
        return QStringLiteral("CH") + QString::number(channel);
    static const char* const inputs[kChannelCount] = {"Hi-1",  "Hi-2",  "Hi-3",  "Hi-4",  "Hi-5",  "Hi-6",
                                                      "Low-1", "Low-2", "Low-3", "Low-4", "Low-5", "Low-6",
                                                      "BT",    "UDISK", "OPT",   "USB",   "COAX"};
    return QString::fromLatin1(inputs[channel - 1]);
}

void WidgetChannelItem_2::setInputAndOutput(bool inputView)
{
    const QString name = viewName(m_channel, inputView);
    m_nameButton->setText(name);
    m_nameLabel->setText(name);
}

// Controls not built yet are null and skipped here; their accessors read m_extrasShown instead.
// The band box is not part of this group.
void WidgetChannelItem_2::setExtrasHidden(bool hidden)
{
    m_extrasShown = !hidden;
    for (QWidget* w : std::initializer_list<QWidget*>{m_phaseToggle, m_delayLabel, m_delayReadout}) {
        if (w)
            w->setHidden(hidden);
    }
}

// Renews the stored texts along with the built controls, so late ones come up in the new language.
// A language outside 0 to 2 leaves the captions as they are.
void WidgetChannelItem_2::retranslate(int language)
{
    if (m_phaseToggle)
        m_phaseToggle->setValue(uint8_t(m_phaseToggle->value()));
    const QStringList sources = freqTypeSourceTexts();
    QStringList& texts = m_lateLooks.freqTypeTexts;
    for (int i = 0; i < sources.size() && i < texts.size(); ++i) {
        // Translated from the source text each time, as a text already translated would no longer
        // serve as a key for tr.
        texts[i] = tr(sources.at(i).toUtf8().constData());
        if (m_freqTypeBox && i < m_freqTypeBox->count())
            m_freqTypeBox->setItemText(i, texts.at(i));
    }
    if (language == 0) {
        m_delayCaption = tr("Delay");
        m_linkLabel->setText(QStringLiteral("Link"));
    } else if (language == 1 || language == 2) {
        m_delayCaption = tr("延时");
        if (language == 2)
            m_linkLabel->setText(QStringLiteral("Группа"));
    }
    if (m_delayLabel && language >= 0 && language <= 2)
        m_delayLabel->setText(m_delayCaption);
}

void WidgetChannelItem_2::appendFocusWidget(QList<QWidget*>& widgets) const
{
    widgets.append(m_gainEdit);
}

void WidgetChannelItem_2::setNameEnabled(bool enabled)
{
    qDebug() << "WidgetChannelItem_2" << (enabled ? "true" : "false");
    m_nameButton->setEnabled(enabled);
}

// Reaches the built children directly and later ones through the two flags, which placeLateChild
// and freqTypeBox read.
void WidgetChannelItem_2::setControlsDisabled(bool disabled)
{
    m_controlsDisabled = disabled;
    m_boxEnabled = !disabled;
    // Direct children are enough, as Qt disables a widget's own children along with it.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(!disabled);
}

// While the button is locked, resizeEvent hands it new sheets but does not apply m_nameLook.
void WidgetChannelItem_2::lockNameStyle()
{
    m_nameButton->lock();
}

void WidgetChannelItem_2::unlockNameStyle()
{
    m_nameButton->unlock();
}

bool WidgetChannelItem_2::isNameStyleLocked() const
{
    return m_nameButton->isLocked();
}

// Sends the write first and then tells the set, which saves the value unless a solo is on. The set
// also calls this slot itself after moving the mute switches for a solo.
void WidgetChannelItem_2::on_MuteSwitchChanged()
{
    const int v = m_muteSwitch->value();
    RequestData* r = ChannelRequests::byteWrite(m_muteSwitch->requestId(), quint8(v), m_muteSwitch->requestKind());
    qDebug() << "on_MuteSwitchChanged 静音= " << v;
    emit evt_dataChanged(r);
    emit evt_SynChMute(m_channel, v);
}

// Needs the toggle to exist, which holds for its signal because phaseToggle makes the connection.
// The value is copied to m_phase so that the stored polarity follows the user.
void WidgetChannelItem_2::on_PhaselSwitchChanged()
{
    const int v = m_phaseToggle->value();
    m_phase = uint8_t(v);
    RequestData* r = ChannelRequests::byteWrite(m_phaseToggle->requestId(), quint8(v), m_phaseToggle->requestKind());
    qDebug() << "on_PhaselSwitchChanged 相位= " << v;
    emit evt_dataChanged(r);
}

// Row 5 becomes type 6, and an index out of range, such as -1 for no choice, is dropped. The new
// type is stored everywhere before the signals go out, so a listener that asks for it gets the new
// one.
void WidgetChannelItem_2::on_ComboboxIndexChanged(int index)
{
    qDebug() << "=======" << index << m_channel;
    if (index < 0 || index >= kFreqTypeCount)
        return;
    const int type = index + 1;
    storeFreqType(m_channel, type);
    m_freqType = type;
    CurveDataManager::instance()->setFreqType(m_channel, type);
    emit evt_dataChanged(ChannelRequests::byteWrite(m_baseId + CH_FREQ_TYPE, quint8(type)));
    emit evt_freqTypeChanged(m_channel, type);
}

// Slider and edit show one value, so the slider takes its active look together with the edit.
void WidgetChannelItem_2::on_itemEditActivate(bool flag)
{
    qDebug() << "on_itemEditActivate" << "false";
    m_gainSlider->setActiveStyle(flag);
    emit evt_ConfigLightChanged(flag);
}

void WidgetChannelItem_2::on_itemSliderActivate()
{
    // Set before the focus moves, so that it is already in force at the edit's next focus-out.
    m_gainEdit->skipNextFocusOut = true;
    m_gainEdit->setFocus(Qt::OtherFocusReason);
}

void WidgetChannelItem_2::on_channelChecked()
{
    KeyboardCloseRequest = true;
    // No on-screen keyboard window here: the input method's panel stands for it.
    QGuiApplication::inputMethod()->hide();
    emit evt_channelChecked(m_nameButton->data());
}

// A link is passed on only if the curve manager finds the bands matching; otherwise the switch is
// put back off and no signal leaves.
void WidgetChannelItem_2::on_linkChecked()
{
    if (CurveDataManager::instance()->sameFreqType(m_channel))
        emit evt_linkChanged(m_linkSwitch->value());
    else
        m_linkSwitch->setOff();
}

// The set calls this on the members of a link group, so their sliders and edits follow the strip
// being moved.
void WidgetChannelItem_2::on_updateUi(float value)
{
    m_gainSlider->on_updateUi(value);
    m_gainEdit->on_updateUi(value);
}

void WidgetChannelItem_2::on_channelChecked1()
{
    emit evt_channelChecked1(m_channel);
}

// Refreshes the styles first and leaves the base class's resize handling to the end. Only the link
// label gets its font size again; the gain edit keeps the one from setup.
void WidgetChannelItem_2::resizeEvent(QResizeEvent* event)
{
    const SheetFontSplit shared = sharedSplit();
    // The set's sheet reads the same at every width: only a sheet changed
    // otherwise restyles.
    if (QWidget* set = parentWidget())
        setStyleSheetIfChanged(set, shared.sheet());
    shared.applyTo(m_linkLabel);
    // Restyling keeps only checked or normal; a linked strip stays linked,
    // taking its look once.
    if (m_nameButton->isLocked()) {
        m_nameButton->setStyles(sheet("WidgetChannelButton_ON"), sheet("WidgetChannelButton_OFF"),
                                sheet("WidgetChannelButton_LINK"));
    } else {
        PushButtonChannel::storeStyles(m_nameButton, sheet("WidgetChannelButton_ON"),
                                       sheet("WidgetChannelButton_OFF"), sheet("WidgetChannelButton_LINK"));
        applyNameLook();
    }
    Widget::resizeEvent(event);
}
