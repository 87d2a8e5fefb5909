// The input-source section of the routing page: switches (High and Low level
// exclusive), the selected source's volume, and what the main window hands in.
#include "pages/delayroute/DialogRoute_2.h"

#include "app/NumericAttr.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/PageRequest.h"
#include "pages/delayroute/SourceType.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"
#include "widgets/SliderEditGrid.h"

#include <QDebug>

namespace {
// Position k means the same source in this table, in kVolumeIds, in kNameX and in the widget
// lists: High, Low, Optical, Bluetooth, USB. Reordering one means reordering them all.
const int kSwitchIds[DialogRoute_2::kSources] = {MODULE_SOURCE_ENABLE_HIGH, MODULE_SOURCE_ENABLE_LOW,
                                                 MODULE_SOURCE_ENABLE_OPTICAL, MODULE_SOURCE_ENABLE_BT,
                                                 MODULE_SOURCE_ENABLE_USB};
const int kVolumeIds[DialogRoute_2::kSources] = {MODULE_SOURCE_VOLUME_HIGH, MODULE_SOURCE_VOLUME_LOW,
                                                 MODULE_SOURCE_VOLUME_OPTICAL, MODULE_SOURCE_VOLUME_BT,
                                                 MODULE_SOURCE_VOLUME_USB};
// The order on screen differs from the order of k: USB (k = 4) stands at 560, left of Bluetooth (k
// = 3) at 710.
const int kNameX[DialogRoute_2::kSources] = {110, 260, 410, 710, 560};

const char* const kNameOnStyle =
    "QPushButton {text-align: left;font-size:12px;font-weight:400;color:rgba(255,255,255,1);border-image:url(:/res/img/K64_PC/CH_click1.png);}";
const char* const kNameOffStyle =
    "QPushButton {text-align: left;font-size:12px;font-weight:400;color:rgba(255,255,255,1);border-image:url(:/res/img/K64_PC/CH_but1.png);}";
const char* const kSourceVolumeStyle =
    "QLineEdit{font-size: 12px;}QLineEdit{color: #00FF00;}QLineEdit{background-color: transparent; border: none;}";
const char* const kSliderStyle =
    "Slider::groove{border-image:url(:/res/img/K64_PC/car_scale.png);}Slider::handle{image:url(:/res/img/K64_PC/car_slider2.png);}"
    "Slider::handle:pressed{image:url(:/res/img/K64_PC/car_slider_click2.png);}";
const char* const kVolumeEditStyle =
    "QLineEdit{font-size: 13px;}QLineEdit{color: #FFFFFF;}QLineEdit{border-image:url(:/res/img/K64_PC/lineEdit_pass2.png);}";

QStringList namesFor(int language)
{
    // Any language other than 2 gives the English names. They are listed by position k, as the
    // select buttons are.
    if (language == 2)
        return {QString::fromUtf8("  Высокий ур."), QString::fromUtf8("  Низкий ур."), QString::fromUtf8("   Оптика"),
                QString::fromUtf8("   Блютуз"), QStringLiteral("   USB")};
    return {QStringLiteral("   High level"), QStringLiteral("   Low level"), QStringLiteral("   Optical"),
            QStringLiteral("   Bluetooth"), QStringLiteral("   USB")};
}

// One range serves the read-outs, the slider, its edit and the limits in shownSourceVolume, so a
// change here reaches all of them.
NumericAttr volumeAttr()
{
    NumericAttr a;
    a.minimum = -60;
    a.maximum = 6;
    a.initial = 0;
    a.step = 0.1f;
    a.decimals = 1;
    a.deviceScale = 1;
    return a;
}

// Position k of a source type: the setters take type 1 as High level, the
// getters as Low level.
int setterPosition(int type)
{
    // Types 1 and 2 both land on High, type 3 on Low and type 0 on Bluetooth. A type outside 0..5
    // falls back to position 0, High.
    static const int table[] = {3, 0, 0, 1, 2, 4};
    return (type >= 0 && type <= 5) ? table[type] : 0;
}

int getterPosition(int type)
{
    // Only type 1 differs from the setter table: setSourceSwitch(1, v) changes High, while
    // sourceSwitch(1) reads Low. Use type 2 to set and read High.
    static const int table[] = {3, 1, 0, 1, 2, 4};
    return (type >= 0 && type <= 5) ? table[type] : 0;
}

// Gives the matrix columns fed by source k, in the order of the column headers. Optical and
// Bluetooth are crossed there: k = 2 has columns 8 and 9, k = 3 has 6 and 7. An unknown k gives an
// empty list, so a loop over it does nothing.
QList<int> columnsOf(int k)
{
    switch (k) {
    case 0:
        return {0, 1, 2, 3};
    case 1:
        return {4, 5};
    case 2:
        return {8, 9};
    case 3:
        return {6, 7};
    case 4:
        return {10, 11};
    default:
        return {};
    }
}
}  // namespace

void DialogRoute_2::buildSources()
{
    m_sourceNames = namesFor(0);
    for (int k = 0; k < kSources; ++k) {
        auto* name = new PushButtonSwitch(this);
        m_sourceSelectButtons.append(name);
        connect(name, &PushButtonSwitch::evt_valueChanged, this, &DialogRoute_2::on_List_btn_Route);
        PushButtonSwitch::setup(name, m_sourceNames[k], kNameX[k], 410, 125, 36, kNameOnStyle, kNameOffStyle, 1, 0,
                                SwitchInit{});
        auto* volume = new LineEditNum(this);
        // The read-out lies over the right part of the name button: for High it spans 190 to 235
        // on a button from 110 to 235. Letting mouse events through keeps that part clickable.
        volume->setEnabled(false);
        volume->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_sourceVolumeEdits.append(volume);
        LineEditNum::setup(volume, kNameX[k] + 80, 410, 45, 36, kSourceVolumeStyle, volumeAttr());
        auto* sw = new PushButtonSwitch(this);
        m_sourceSwitches.append(sw);
        PushButtonSwitch::setup(sw, QString(), kNameX[k] + 105, 395, 11, 11, StyleSheetMap["WidgetChannelLink_ON"],
                                StyleSheetMap["WidgetChannelLink_OFF"], 1, 0, SwitchInit{});
        // High starts switched on. This is done before the connect below, so building the page
        // sends no write.
        if (k == 0)
            sw->setOn();
        connect(sw, &PushButtonSwitch::evt_valueChanged, this, &DialogRoute_2::on_Link_btn_Route);
    }
    m_sourceSelectButtons[0]->setOn();

    m_volumeSlider = new Slider(this);
    m_volumeSlider->setOrientation(Qt::Horizontal);
    Slider::setup(m_volumeSlider, 890, 408, 146, 32, kSliderStyle, volumeAttr(), " ");
    m_volumeEdit = new LineEditNum(this);
    LineEditNum::setup(m_volumeEdit, 1060, 408, 65, 33, kVolumeEditStyle, volumeAttr());
    m_volumeEdit->setAlignment(Qt::AlignCenter);
    // The callback hands the dB value to the slot that updates the selected source's read-out and
    // sends the write.
    SliderEditGrid::bind(m_volumeSlider, m_volumeEdit, this, [this](float dB) { on_dela_Slider_Edit_Volume(dB); });
}

void DialogRoute_2::alignSourceVolumes()
{
    // Scaled on their own, edit and button would round their ends apart.
    for (int k = 0; k < m_sourceVolumeEdits.size() && k < m_sourceSelectButtons.size(); ++k) {
        QRect edit = m_sourceVolumeEdits[k]->geometry();
        // With a scale of 1.01 the High read-out becomes 191 + 45 and ends at pixel 235, while its
        // button, 111 + 126, ends at 236. Moving the right edge widens the read-out to 46 and
        // leaves its left edge in place.
        edit.setRight(m_sourceSelectButtons[k]->geometry().right());
        m_sourceVolumeEdits[k]->setGeometry(edit);
    }
}

void DialogRoute_2::on_Link_btn_Route()
{
    int k = m_sourceSwitches.indexOf(qobject_cast<PushButtonSwitch*>(sender()));
    if (k < 0)
        k = 0;
    // High and Low exclude each other only when one is turned on; turning one off leaves the other
    // alone, so both may be off. Turning High on clears Low, sends the High write, then fades
    // columns 4 and 5 and gives 0 to 3 their full style.
    const bool on = m_sourceSwitches[k]->value() == 1;
    if (k == 0 && on)
        m_sourceSwitches[1]->setValue(0);
    else if (k == 1 && on)
        m_sourceSwitches[0]->setValue(0);
    // The flag holds back only this signal. The device write below goes out for mirrored presses
    // as well.
    if (m_emitRouteButton)
        emit evt_Route_Btn(k);
    const quint8 v = quint8(m_sourceSwitches[k]->value());
    qDebug() << "DialogRoute::on_Link_btn_Route() Send dta********" << v;
    emit evt_dataChanged(PageRequest::writeU8(kSwitchIds[k], v));
    if (k == 0 && on)
        updateSourceButtons(1, 0);
    else if (k == 1 && on)
        updateSourceButtons(0, 0);
    updateSourceButtons(k, v);
}

void DialogRoute_2::mirrorSourceClick(int k)
{
    // value() gives null for a position outside the list, which ends the call without effect.
    PushButtonSwitch* sw = m_sourceSwitches.value(k);
    if (!sw)
        return;
    // Works because directly connected slots run inside the emit: on_Link_btn_Route has finished
    // before the flag is raised again. A queued connection would find it already true.
    m_emitRouteButton = false;
    emit sw->clicked(false);
    m_emitRouteButton = true;
}

void DialogRoute_2::on_List_btn_Route()
{
    auto* from = qobject_cast<PushButtonSwitch*>(sender());
    const int i = m_sourceSelectButtons.indexOf(from);
    if (i < 0)
        return;
    // Must be read before the setOn() below, which makes the button on in either case. Pressing
    // the selected source again turns it off for a moment; it is put back on, and the slider is
    // not reloaded.
    const bool turnedOn = from->isOn();
    for (int k = 0; k < kSources; ++k)
        if (k != i)
            m_sourceSelectButtons[k]->setOff();
    from->setOn();
    if (turnedOn) {
        const float dB = m_sourceVolumeEdits[i]->deviceValue();
        m_volumeSlider->on_updateUi(dB);
        m_volumeEdit->on_updateUi(dB);
    }
}

void DialogRoute_2::on_dela_Slider_Edit_Volume(float value)
{
    // Without a selected source the volume goes to High, and if several are on, the last one
    // counts.
    int s = 0;
    for (int k = 0; k < kSources; ++k)
        if (m_sourceSelectButtons[k]->isOn())
            s = k;
    m_sourceVolumeEdits[s]->on_updateUi(value);
    qDebug() << "on_dela_Slider_Edit_Volume Send data is----------------------- " << value;
    emit evt_dataChanged(PageRequest::writeFloat(kVolumeIds[s], value));
}

void DialogRoute_2::on_deal_Edit_Volume(float value)
{
    // An unknown sender is treated as High.
    int c = m_sourceVolumeEdits.indexOf(qobject_cast<LineEditNum*>(sender()));
    if (c < 0)
        c = 0;
    qDebug() << "on_deal_Edit_Volume Send data is----------------------- " << value;
    emit evt_dataChanged(PageRequest::writeFloat(kVolumeIds[c], value));
}

// Restyles the columns of one source to show whether it is switched on. The routes themselves stay
// as they are, so a source that is switched back on has its old routing. Rows beyond kVisibleRows
// are not restyled.
void DialogRoute_2::updateSourceButtons(int k, int on)
{
    const QString onStyle = StyleSheetMap[on != 0 ? "WidgetRouteNewItemEdit_ck1" : "WidgetRouteNewItemEdit_ck1_Tran50"];
    const QString offStyle = StyleSheetMap[on != 0 ? "WidgetRouteNewItemEdit_ck2" : "WidgetRouteNewItemEdit_ck2_Tran50"];
    for (int r = 0; r < kVisibleRows; ++r) {
        for (int c : columnsOf(k)) {
            PushButtonSwitchText* b = m_routeButtons[kRouteColumns * r + c];
            // Read before setStyles and set again after it, so the route shown survives the change
            // of style.
            const bool wasOn = b->isOn();
            PushButtonSwitchText::setStyles(onStyle, offStyle, b);
            b->setValue(wasOn ? 1 : 0);
            b->update();
        }
    }
}

void DialogRoute_2::setSourceSwitch(int type, int value)
{
    const int k = setterPosition(type);
    PushButtonSwitch* sw = m_sourceSwitches[k];
    // With the slot disconnected, a value handed in neither sends a write nor emits evt_Route_Btn.
    // It also skips the High and Low exclusion, so the caller must pass both switches in a
    // consistent state.
    disconnect(sw, &PushButtonSwitch::evt_valueChanged, this, &DialogRoute_2::on_Link_btn_Route);
    sw->setValue(quint8(value & 0xFF));
    updateSourceButtons(k, value);
    connect(sw, &PushButtonSwitch::evt_valueChanged, this, &DialogRoute_2::on_Link_btn_Route);
}

void DialogRoute_2::setSourceVolume(int type, float dB)
{
    int k = 0;
    // Only High becomes the selected source and loads the slider and its edit; the other known
    // types clear their own select button and leave the slider unchanged.
    switch (type) {
    case SOURCE_TYPE_BLUETOOTH:
        m_sourceSelectButtons[3]->setOff();
        k = 3;
        break;
    case SOURCE_TYPE_HIGH:
        m_sourceSelectButtons[0]->setOn();
        m_volumeSlider->on_updateUi(dB);
        m_volumeEdit->on_updateUi(dB);
        k = 0;
        break;
    case SOURCE_TYPE_LOW:
        m_sourceSelectButtons[1]->setOff();
        k = 1;
        break;
    case SOURCE_TYPE_OPTICAL:
        m_sourceSelectButtons[2]->setOff();
        k = 2;
        break;
    case SOURCE_TYPE_USB:
        m_sourceSelectButtons[4]->setOff();
        k = 4;
        break;
    // An unknown type still writes to High's read-out, but leaves selection and slider untouched.
    default:
        k = 0;
        break;
    }
    LineEditNum* e = m_sourceVolumeEdits[k];
    // The first call for a read-out finds nothing to disconnect, and the connect below then makes
    // the link. Later calls keep it single and stop on_updateUi from sending the volume back.
    disconnect(e, &LineEdit::evt_valueChanged, this, &DialogRoute_2::on_deal_Edit_Volume);
    e->on_updateUi(dB);
    connect(e, &LineEdit::evt_valueChanged, this, &DialogRoute_2::on_deal_Edit_Volume);
}

int DialogRoute_2::sourceSwitch(int type) const
{
    return m_sourceSwitches[getterPosition(type)]->value() == 1 ? 1 : 0;
}

float DialogRoute_2::shownSourceVolume(float dB)
{
    // 7.5 becomes 6 and -80 becomes -60, while -12.34 is returned as it is, not rounded to the
    // step of 0.1.
    const NumericAttr a = volumeAttr();
    if (dB > a.maximum)
        return a.maximum;
    if (dB < a.minimum)
        return a.minimum;
    return dB;
}

float DialogRoute_2::sourceVolume(int type) const
{
    return m_sourceVolumeEdits[getterPosition(type)]->deviceValue();
}

void DialogRoute_2::retranslate(int language)
{
    // Languages other than 0 and 2 leave all the texts as they are.
    if (language != 0 && language != 2)
        return;
    const QString off = language == 2 ? QString::fromUtf8("ВЫКЛ") : QStringLiteral("OFF");
    const QString on = language == 2 ? QString::fromUtf8("ВКЛ") : QStringLiteral("ON");
    for (PushButtonSwitchText* b : m_routeButtons) {
        PushButtonSwitchText::setTexts(b, off, on);
        // The button gets its own value again after the new texts, so relabelling does not change
        // a route; m_routeMasks is not touched.
        b->setValue(quint8(b->value()));
    }
    m_sourceNames = namesFor(language);
    for (int k = 0; k < kSources; ++k)
        m_sourceSelectButtons[k]->setText(m_sourceNames[k]);
}
