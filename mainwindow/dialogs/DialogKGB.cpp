/*
 * Edits the echo, reverb and direct-sound settings in a fixed grid of value rows with two on/off
 * switches. The constructor copies the current KaraokeState, builds the rows from the kRows table
 * and greys those whose switch is off. Rows and switches both report through dataChanged, which
 * carries the write requests to the owner. The rows' spin boxes are also listed in the global
 * g_kgbSpinBoxRing for Left/Right movement, so that list must not outlive the dialog.
 */
#include "mainwindow/dialogs/DialogKGB.h"

#include "app/FirmwareVersionText.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/KaraokeState.h"
#include "device/protocol/ModuleId.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "mainwindow/dialogs/DoubleSpinBox.h"
#include "mainwindow/dialogs/WidgetKGB.h"
#include "widgets/PushButtonSwitch.h"

#include <QFrame>
#include <QLabel>
#include <cmath>

namespace {
// Describes one row. min and max are in the units the row's spin box is given: tenths of a dB for
// the PAYLOAD_FLOAT rows, so -600 is -60.0 dB, and whole steps for the others.
struct RowSpec {
    int moduleId;
    int payloadType;
    const char* caption;
    QPoint at;
    int min;
    int max;
    const char* suffix;
};
// The index is the row number used throughout: 0 to 2 belong to the echo switch, 3 to 8 to the
// reverb switch, and 9 to neither. Moving an entry means changing the buildRow() calls, the
// setRowsEnabled() ranges and kRingOrder with it.
const RowSpec kRows[DialogKGB::kRowCount] = {
    {MODULE_KGB_ECHO_VOLUME, PAYLOAD_FLOAT, QT_TRANSLATE_NOOP("DialogKGB", "回声音量"), {20, 120}, -600, 0, "dB"},
    {MODULE_KGB_ECHO_DELAY, PAYLOAD_U16, QT_TRANSLATE_NOOP("DialogKGB", "回声延时"), {20, 200}, 0, 240, "ms"},
    {MODULE_KGB_ECHO_ATTENUATION, PAYLOAD_U8, QT_TRANSLATE_NOOP("DialogKGB", "重复比率"), {20, 280}, 0, 100, "%"},
    {MODULE_KGB_REVERB_VOLUME, PAYLOAD_FLOAT, QT_TRANSLATE_NOOP("DialogKGB", "混响音量"), {510, 120}, -600, 0, "dB"},
    {MODULE_KGB_DRY_SCALE, PAYLOAD_U8, QT_TRANSLATE_NOOP("DialogKGB", "干度比例"), {510, 200}, 0, 200, "%"},
    {MODULE_KGB_WET_SCALE, PAYLOAD_U16, QT_TRANSLATE_NOOP("DialogKGB", "湿度比例"), {510, 280}, 0, 300, "%"},
    {MODULE_KGB_REVERB_TIME, PAYLOAD_U8, QT_TRANSLATE_NOOP("DialogKGB", "混响时间"), {280, 120}, 0, 3, ""},
    {MODULE_KGB_HF_DAMPING, PAYLOAD_U8, QT_TRANSLATE_NOOP("DialogKGB", "混响明亮度"), {280, 200}, 0, 2, ""},
    {MODULE_KGB_BASS_GAIN, PAYLOAD_U8, QT_TRANSLATE_NOOP("DialogKGB", "低音混响度"), {280, 280}, 0, 2, ""},
    {MODULE_KGB_DIRECT_VOLUME, PAYLOAD_FLOAT, QT_TRANSLATE_NOOP("DialogKGB", "直达声音量"), {770, 120}, -600, 0, "dB"},
};
// Rows in Left/Right order: the grid read row by row, hidden rows left out.
const int kRingOrder[] = {0, 6, 3, 9, 1, 7, 2, 8};

int tenths(float dB)
{
    // Rounds instead of cutting: the float nearest -0.7 times ten is about -6.9999999, which a
    // plain cast would turn into -6. NaN and infinity give 0, as lround() has no defined result
    // for them. The row's range is not applied here.
    return std::isfinite(dB) ? int(std::lround(double(dB) * 10.0)) : 0;
}
}  // namespace

DialogKGB::DialogKGB(QWidget* parent) : Dialog(parent)
{
    // Never doubled: the small form's sheets at any width of the window.
    const DialogFormSheets form(false);
    resize(970, 360);
    setupTitleBar();
    setTitle(tr("   K歌宝"));
    // The list is global, so entries from an earlier dialog must go before this one adds its own.
    g_kgbSpinBoxRing.clear();
    // Copies, taken under the state's lock: the device thread writes it.
    const KgbEchoBlock echo = KaraokeState::echo();
    const KgbReverbBlock reverb = KaraokeState::reverb();
    const float direct = KaraokeState::directVolume();
    const float echoVolume = echo.volume;
    const float reverbVolume = reverb.volume;

    const QString captionStyle = DialogStyles::labelStyle(QStringLiteral("DialogKGBQLabel"));
    struct Caption {
        QString text;
        QPoint at;
    };
    const Caption sections[] = {{tr("回声:"), {20, 70}}, {tr("混响:"), {280, 70}}, {tr("直达声:"), {770, 70}}};
    for (const Caption& c : sections) {
        auto* l = new QLabel(c.text, this);
        l->setGeometry(c.at.x(), c.at.y(), 180, 17);
        l->setStyleSheet(captionStyle);
        m_captions.append(l);
    }
    const QString versionStyle = DialogStyles::labelStyle(QStringLiteral("WidgetKGBQLabelDirections"));
    m_versionCaption = new QLabel(tr("固件版本号:"), this);
    m_versionCaption->setGeometry(770, 200, 182, 17);
    m_versionCaption->setStyleSheet(versionStyle);
    m_versionValue = new QLabel(this);
    // Shows the version literally; by default a QLabel may take text with tags for rich text.
    m_versionValue->setTextFormat(Qt::PlainText);
    m_versionValue->setText(FirmwareVersionText::get());
    m_versionValue->setGeometry(770, 217, 182, 17);
    m_versionValue->setStyleSheet(versionStyle);

    // Each switch is drawn inset in its place, level with the caption's text
    // and clear of its end: filling the place, the reverb switch covered the
    // colon of "Reverb:".
    const QString inset = QStringLiteral("QPushButton{margin:10px 0px 10px 12px;}");
    // The inset follows the sheet, so its margin wins over an equal rule before it. Of 55 by 38 it
    // leaves 43 by 18 to draw in.
    const QString switchOn = StyleSheetMap["WidgetDlgNoise_ON"] + inset;
    const QString switchOff = StyleSheetMap["WidgetDlgNoise_OFF"] + inset;
    // The module id given here is what PushButtonSwitchEnable() later reads back with requestId()
    // to tell the switches apart.
    m_echoSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_echoSwitch, tr(""), 70, 60, 55, 38, switchOn, switchOff, 1, 0,
                            SwitchInit{echo.echoSwitch != 0, MODULE_KGB_ECHO_SWITCH, PAYLOAD_U8});
    m_reverbSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_reverbSwitch, tr(""), 330, 60, 55, 38, switchOn, switchOff, 1, 0,
                            SwitchInit{reverb.reverbSwitch != 0, MODULE_KGB_REVERB_SWITCH, PAYLOAD_U8});
    connect(m_echoSwitch, &PushButtonSwitch::evt_valueChanged, this, &DialogKGB::PushButtonSwitchEnable);
    connect(m_reverbSwitch, &PushButtonSwitch::evt_valueChanged, this, &DialogKGB::PushButtonSwitchEnable);

    // Rows are built column by column from left to right, not by number, as Qt's default Tab order
    // follows creation.
    buildRow(0, tenths(echoVolume));
    buildRow(1, echo.delay);
    buildRow(2, echo.attenuation);
    // The dividers stand between the columns at 20 and 280 and those at 510 and 770, setting the
    // reverb part off on both sides.
    const int lineX[2] = {240, 730};
    for (int i = 0; i < 2; ++i) {
        m_lines[i] = new QFrame(this);
        m_lines[i]->setFrameShape(QFrame::VLine);
        m_lines[i]->setFrameShadow(QFrame::Sunken);
        m_lines[i]->setStyleSheet(DialogStyles::dividerStyle());
        m_lines[i]->setGeometry(lineX[i], 120, 1, 217);
    }
    buildRow(6, reverb.time);
    buildRow(7, reverb.hfDamping);
    buildRow(8, reverb.bassGain);
    buildRow(3, tenths(reverbVolume));
    // Rows 4 and 5 are hidden but must exist: setRowsEnabled(3, 8) goes through them without a
    // null check.
    buildRow(4, reverb.dryScale)->hide();
    buildRow(5, reverb.wetScale)->hide();
    buildRow(9, tenths(direct));

    // Needs the rows built above. Row 9, the direct volume, stays usable whatever the switches
    // say.
    setRowsEnabled(0, 2, echo.echoSwitch != 0);
    setRowsEnabled(3, 8, reverb.reverbSwitch != 0);
    // From row 0 the list goes on to 6, 3 and 9 across the top line, then to 1 on the next.
    for (int n : kRingOrder)
        g_kgbSpinBoxRing.append(m_rows[n]->spinBox());
}

DialogKGB::~DialogKGB()
{
    // Runs before the base class deletes the child rows, so the list does not keep pointers to
    // deleted spin boxes.
    g_kgbSpinBoxRing.clear();
}

// Builds row n from its table entry, with value in the same units as min and max, so dB values
// pass through tenths() first. The dialog owns the row as its parent; it is returned so that the
// constructor can hide it.
WidgetKGB* DialogKGB::buildRow(int n, int value)
{
    const RowSpec& s = kRows[n];
    auto* row = new WidgetKGB(this);
    row->move(s.at);
    row->setup(s.moduleId, s.payloadType, s.min, s.max, value, QString::fromLatin1(s.suffix), tr(s.caption));
    // The id is the row number, not the place in the list: row 6 has id 6 but stands second.
    row->spinBox()->setRingId(n);
    connect(row, &WidgetKGB::dataChanged, this, &DialogKGB::dataChanged);
    m_rows[n] = row;
    return row;
}

void DialogKGB::setRowsEnabled(int first, int last, bool on)
{
    for (int n = first; n <= last; ++n)
        m_rows[n]->setEnabled(on);
}

void DialogKGB::PushButtonSwitchEnable()
{
    // Both switches share this slot, so the sender tells which one changed; a direct call has no
    // sender and does nothing.
    auto* sw = qobject_cast<PushButtonSwitch*>(sender());
    if (!sw)
        return;
    const int v = sw->value();
    const int id = sw->requestId();
    emit dataChanged(DialogRequests::writeU8(id, v));
    // Only two switches are connected here, so an id other than the echo switch's means reverb.
    // Turning reverb off greys rows 3 to 8 and leaves the echo rows as they are.
    if (id == MODULE_KGB_ECHO_SWITCH)
        setRowsEnabled(0, 2, v != 0);
    else
        setRowsEnabled(3, 8, v != 0);
}
