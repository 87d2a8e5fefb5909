/*
 * Edits a matrix of levels from 0 to 100, with output channels as rows and input signals as
 * columns, plus a switch and a volume for each of the sources. m_rows holds the row bytes, where
 * the low 7 bits are the level and the top bit is carried along untouched by edits. A user change
 * goes from a cell, or from the slider or edit bound to m_currentCell, into the cells and then
 * through sendRow to evt_dataChanged. Incoming rows replace the bytes first and reach the cells
 * through refreshRow. The resize code scales the page from a 1190 by 550 layout.
 */
#include "pages/delayroute/DialogRoute.h"

#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "communication/records/PayloadType.h"
#include "pages/delayroute/PageRequest.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PictureLabel.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/Slider.h"
#include "widgets/TruncateToInt.h"
#include "widgets/SheetChange.h"

#include <QDebug>
#include <QKeyEvent>
#include <QResizeEvent>
#include <cstring>

namespace {
// Here Bluetooth comes before optical, while the source arrays below have optical first, so a
// column position must not be used to derive a source index.
const char* const kColumnTexts[DialogRoute::kColumns] = {"Hi-1", "Hi-2", "Hi-3", "Hi-4", "Hi-5", "Hi-6", "Hi-7",
                                                        "Hi-8", "Low-1", "Low-2", "BT-L", "BT-R", "OPT-L", "OPT-R"};
// The index k runs over high, low, optical and Bluetooth. kVolumeIds, namesFor and the three
// widget lists filled in the constructor share this order, so a change to one has to be made in
// the others.
const int kSwitchIds[DialogRoute::kSources] = {MODULE_SOURCE_ENABLE_HIGH, MODULE_SOURCE_ENABLE_LOW,
                                               MODULE_SOURCE_ENABLE_OPTICAL, MODULE_SOURCE_ENABLE_BT};
const int kVolumeIds[DialogRoute::kSources] = {MODULE_SOURCE_VOLUME_HIGH, MODULE_SOURCE_VOLUME_LOW,
                                               MODULE_SOURCE_VOLUME_OPTICAL, MODULE_SOURCE_VOLUME_BT};
const char* const kSliderStyle =
    "Slider::groove{border-image:url(:/res/img/K64_PC/car_scale.png);}Slider::handle{image:url(:/res/img/K64_PC/car_slider2.png);}"
    "Slider::handle:pressed{image:url(:/res/img/K64_PC/car_slider_click2.png);}";
const char* const kLevelEditStyle =
    "QLineEdit{font-size:12px;}QLineEdit{color: #FFFFFF;}QLineEdit{background-color: transparent;border: 2px solid transparent;}"
    "QLineEdit{border-image:url(:/res/img/K64_PC/car_scale_lineEdit2.png);}";
const char* const kNameOffStyle =
    "QPushButton {text-align: left;font-size:12px;font-weight:400;color:rgba(255,255,255,1);border-image:url(:/res/img/K64_PC/CH_but1.png);}";
const char* const kNameOnStyle =
    "QPushButton {text-align: left;font-size:12px;font-weight:400;color:rgba(255,255,255,1);border-image:url(:/res/img/K64_PC/CH_click1.png);}";
const char* const kVolumeStyle =
    "QLineEdit{font-size: 12px;}QLineEdit{color: #00FF00;}QLineEdit{background-color: transparent; border: none;}";

// Language 2 gives the Russian names and other numbers the English ones. The leading spaces push
// the left-aligned text in from the button edge.
QStringList namesFor(int language)
{
    if (language == 2)
        return {QString::fromUtf8("  Высокий ур."), QString::fromUtf8("  Низкий ур."), QString::fromUtf8("   Оптика"),
                QString::fromUtf8("   Блютуз")};
    return {QStringLiteral("   High level"), QStringLiteral("   Low level"), QStringLiteral("   Optical"),
            QStringLiteral("   Bluetooth")};
}

NumericAttr volumeAttr()
{
    NumericAttr a;
    a.minimum = -60;
    a.maximum = 6;
    a.step = 0.1f;
    a.decimals = 1;
    a.deviceScale = 1;
    return a;
}
}  // namespace

// The order is fixed in two places: createLabels reads m_cellAttr and the cell styles, so these
// are set before it, and m_cells.first() and m_cells.last() need the cells it creates.
DialogRoute::DialogRoute(QWidget* parent) : Widget(parent)
{
    resize(1190, 550);
    move(6, 120);
    m_background = new PictureLabel(QStringLiteral(":/res/img/K64_PC/route3.png"), this);
    m_background->setGeometry(0, 0, 1190, 550);

    m_cellAttr.minimum = 0;
    m_cellAttr.maximum = 100;
    m_cellAttr.initial = 100;
    m_cellAttr.step = 1;
    m_cellAttr.decimals = 0;
    m_cellAttr.deviceScale = 1;

    m_levelSlider = new Slider(this);
    m_levelSlider->setOrientation(Qt::Horizontal);
    Slider::setup(m_levelSlider, 70, 200, 32, 176, kSliderStyle, m_cellAttr, " ");
    m_levelEdit = new LineEditNum(this);
    LineEditNum::setup(m_levelEdit, 70, 157, 33, 33, kLevelEditStyle, m_cellAttr);
    m_levelEdit->setAlignment(Qt::AlignCenter);
    connect(m_levelSlider, &Slider::evt_valueChanged, this, &DialogRoute::on_deal_slider);
    connect(m_levelEdit, &LineEdit::evt_valueChanged, this, &DialogRoute::on_deal_slider_edit);

    for (RouteRow& row : m_rows)
        row = RouteRow();
    // Default routing: row r takes byte r % 8 at 100, and of the byte pairs 8/9, 16/17 and 20/21
    // an even row takes the first and an odd row the second. Row 3 thus gets 0xE4, which is 0x80 |
    // 100, in bytes 3, 9, 17 and 21, and 0x80 in the others set here. The cells pick these levels
    // up when refreshGrid runs.
    for (int r = 0; r < kRows; ++r) {
        uint8_t* b = m_rows[r].bytes;
        for (int i = 0; i < 8; ++i)
            b[i] = uint8_t(0x80 | (i == r % 8 ? 100 : 0));
        const bool even = r % 2 == 0;
        for (int i : {8, 16, 20})
            b[i] = uint8_t(0x80 | (even ? 100 : 0));
        for (int i : {9, 17, 21})
            b[i] = uint8_t(0x80 | (even ? 0 : 100));
    }

    const QString focus = "QLineEdit:focus { background-color: #245A10; border-radius: 10px;border: 1px solid green;}";
    m_cellStyleLargeEven = "QLineEdit{font-size:15px;}QLineEdit{color: #00FF00;}QLineEdit{background-color: transparent; border: none;}" + focus;
    m_cellStyleLargeOdd = "QLineEdit{font-size:15px;}QLineEdit{color: #FFFFFF;}QLineEdit{background-color: transparent; border: none;}" + focus;
    m_cellStyleEven = "QLineEdit{font-size:11px;}QLineEdit{color: #00FF00;}QLineEdit{background-color: transparent; border: none;}" + focus;
    m_cellStyleOdd = "QLineEdit{font-size:11px;}QLineEdit{color: #FFFFFF;}QLineEdit{background-color: transparent; border: none;}" + focus;
    createLabels();

    m_currentCell = m_cells.first();
    // The outermost cells report the arrow key that would leave the grid, so the focus wraps from
    // the first cell to the last and back.
    m_cells.first()->setLeftKeySignal(true);
    m_cells.last()->setRightKeySignal(true);
    connect(m_cells.first(), &LineEditNum::evt_home_Key_Left, this, &DialogRoute::on_setFocusEnd);
    connect(m_cells.last(), &LineEditNum::evt_end_Key_Right, this, &DialogRoute::on_setFocusHome);

    m_sourceNames = namesFor(0);
    for (int k = 0; k < kSources; ++k) {
        auto* name = new PushButtonSwitch(this);
        // The name button is disabled and serves as a lamp; the small switch created below is what
        // the user clicks, and on_Link_btn_Route copies its state here.
        name->setEnabled(false);
        PushButtonSwitch::setup(name, m_sourceNames[k], 115 + 165 * k, 495, 125, 36, kNameOnStyle, kNameOffStyle, 1, 0,
                                SwitchInit{});
        m_sourceButtons.append(name);
        auto* volume = new LineEditNum(this);
        LineEditNum::setup(volume, 200 + 165 * k, 495, 40, 36, kVolumeStyle, volumeAttr());
        connect(volume, &LineEdit::evt_valueChanged, this, &DialogRoute::on_deal_Edit_Volume);
        m_volumeEdits.append(volume);
        auto* sw = new PushButtonSwitch(this);
        PushButtonSwitch::setup(sw, QString(), 220 + 165 * k, 480, 10, 10, StyleSheetMap["WidgetChannelLink_ON"],
                                StyleSheetMap["WidgetChannelLink_OFF"], 1, 0, SwitchInit{});
        connect(sw, &PushButtonSwitch::evt_valueChanged, this, &DialogRoute::on_Link_btn_Route);
        m_sourceSwitches.append(sw);
    }
    m_sourceSwitches[0]->setOn();
    m_sourceButtons[0]->setOn();
}

// Clearing drops the pointers; the widgets themselves were created with this page as parent, and
// Qt deletes them with it.
DialogRoute::~DialogRoute()
{
    m_cells.clear();
    m_columnLabels.clear();
    m_columnMarkers.clear();
    m_rowLabels.clear();
    m_rowMarkers.clear();
    m_volumeEdits.clear();
    m_sourceButtons.clear();
    m_sourceSwitches.clear();
}

// Creates the cells row by row, which rowOfCell depends on: the index of a cell is r * kColumns +
// c. The labels and markers are placed in later loops.
void DialogRoute::createLabels()
{
    m_labelStyle = "QLabel{font-size:11px; background-color: transparent;}QLabel{color:#FFFFFF;}";
    m_labelStyleLarge = "QLabel{font-size:13px;background-color: transparent;}QLabel{color:#FFFFFF;}";
    m_columnMarkerStyle = "QLabel{border-image:url(:/res/img/K64_PC/Polygon_48.png);}";
    m_rowMarkerStyle = "QLabel{border-image:url(:/res/img/K64_PC/Polygon_R.png);}";
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            m_newCell = new LineEditNum(this);
            LineEditNum::setup(m_newCell, 95 + 66 * c, 108 + 36 * r, 65, 34, c % 2 == 0 ? m_cellStyleEven : m_cellStyleOdd,
                               m_cellAttr);
            // Activating a cell binds the slider to it, while a changed value also sends the row.
            connect(m_newCell, &LineEditNum::evt_itemActivate, this, &DialogRoute::on_deal_editnum);
            connect(m_newCell, &LineEdit::evt_valueChanged, this, &DialogRoute::on_lineEditChanged);
            m_newCell->setAlignment(Qt::AlignCenter);
            m_cells.append(m_newCell);
        }
    }
    for (int c = 0; c < kColumns; ++c) {
        auto* l = new Label(this);
        Label::setup(l, kColumnTexts[c], 96 + 66 * c, 80, 65, 25, m_labelStyle);
        l->setAlignment(Qt::AlignCenter);
        m_columnLabels.append(l);
    }
    for (int r = 0; r < kRows; ++r) {
        auto* l = new Label(this);
        Label::setup(l, QStringLiteral("CH-%1").arg(r + 1), 1060, 117 + 36 * r, 45, 15, m_labelStyle);
        m_rowLabels.append(l);
    }
    for (int c = 0; c < kColumns; ++c) {
        auto* l = new Label(this);
        Label::setup(l, QString(), 123 + 66 * c, 60, 11, 9, m_columnMarkerStyle);
        m_columnMarkers.append(l);
    }
    for (int r = 0; r < kRows; ++r) {
        auto* l = new Label(this);
        Label::setup(l, QString(), 1038, 119 + 36 * r, 9, 11, m_rowMarkerStyle);
        m_rowMarkers.append(l);
    }
}

// Puts the cells at unscaled positions, further right and slightly wider than createLabels does,
// then writes the stored levels into them again.
void DialogRoute::initGrid()
{
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            LineEditNum::setup(cell(r, c), 168 + 66 * c, 108 + 36 * r, 68, 34,
                               c % 2 == 0 ? m_cellStyleEven : m_cellStyleOdd, m_cellAttr);
    refreshGrid();
}

// Shows the stored levels of a row. RouteColumnBytes gives the byte behind each column, and the
// mask hides the top bit, so 0xE4 shows as 100. A row outside the grid is ignored.
void DialogRoute::refreshRow(int row)
{
    if (row < 0 || row >= kRows)
        return;
    for (int c = 0; c < kColumns; ++c)
        cell(row, c)->on_updateUi(float(m_rows[row].bytes[RouteColumnBytes[c]] & 0x7F));
}

void DialogRoute::refreshGrid()
{
    for (int r = 0; r < kRows; ++r)
        refreshRow(r);
}

// Integer division recovers the row from the creation order: with 14 columns, index 30 lies in row
// 2. An unknown or null cell gives row 0.
int DialogRoute::rowOfCell(LineEditNum* c) const
{
    const int i = m_cells.indexOf(c);
    return i < 0 ? 0 : i / kColumns;
}

// Rebuilds the levels of a row from its cells and sends the whole record, so a caller must have
// put the new value into the cell first. Bytes that RouteColumnBytes does not name go out as they
// were stored.
void DialogRoute::sendRow(int row)
{
    uint8_t* b = m_rows[row].bytes;
    for (int c = 0; c < kColumns; ++c) {
        // Fractions are cut off and the level is held to 7 bits, so that it cannot spill into the
        // top bit. A cell at 45 over a stored 0xE4 gives 0x80 | 0x2D = 0xAD.
        const int level = int(int16_t(truncToInt(cell(row, c)->value()))) & 0x7F;
        uint8_t& byte = b[RouteColumnBytes[c]];
        byte = uint8_t((byte & 0x80) | level);
    }
    emit evt_dataChanged(PageRequest::write(PAYLOAD_ROUTE_ROW, channelModuleId(row + 1, CH_ROUTE), b, RouteRow::kSize));
    qDebug() << "ch " << row;
    qDebug().noquote() << routeRowDump(m_rows[row]);
}

// An edited cell also becomes the current one, so that the slider goes on from it.
void DialogRoute::on_lineEditChanged(float value)
{
    auto* from = qobject_cast<LineEditNum*>(sender());
    if (from && m_cells.contains(from))
        m_currentCell = from;
    m_levelSlider->on_updateUi(value);
    m_levelEdit->on_updateUi(value);
    sendRow(rowOfCell(from));
}

// The cell is updated before sendRow, which reads the level from the cells and would otherwise
// send the old one.
void DialogRoute::on_deal_slider(float value)
{
    m_currentCell->on_updateUi(value);
    m_levelEdit->on_updateUi(value);
    sendRow(rowOfCell(m_currentCell));
}

void DialogRoute::on_deal_slider_edit(float value)
{
    m_levelSlider->on_updateUi(value);
    m_currentCell->on_updateUi(value);
    sendRow(rowOfCell(m_currentCell));
}

// Selects a cell without sending anything: the slider and the edit take over its value and act on
// it from then on.
void DialogRoute::on_deal_editnum()
{
    qDebug() << "on_deal_editnum ";
    auto* from = qobject_cast<LineEditNum*>(sender());
    if (!from || !m_cells.contains(from))
        return;
    m_currentCell = from;
    m_levelSlider->on_updateUi(from->value());
    m_levelEdit->on_updateUi(from->value());
}

void DialogRoute::on_setFocusHome()
{
    m_cells.first()->setFocus(Qt::OtherFocusReason);
}

void DialogRoute::on_setFocusEnd()
{
    m_cells.last()->setFocus(Qt::OtherFocusReason);
}

// The value arrives in hundredths and the integer division drops the rest, so 4550 is shown as 45.
// The slider, the edit and m_rows are not touched here.
void DialogRoute::on_cure_dit(int value)
{
    m_currentCell->setFocus(Qt::OtherFocusReason);
    m_currentCell->setText(QString::number(value / 100));
    m_currentCell->setAlignment(Qt::AlignCenter);
}

// Copies the state of the clicked switch to its name button and sends that button's value, so the
// copy has to come before the read below.
void DialogRoute::on_Link_btn_Route()
{
    int k = m_sourceSwitches.indexOf(qobject_cast<PushButtonSwitch*>(sender()));
    if (k < 0)
        k = 0;
    if (m_sourceSwitches[k]->isOn())
        m_sourceButtons[k]->setOn();
    else
        m_sourceButtons[k]->setOff();
    // The signal can be turned off by m_emitRouteButton; the write to the device further down goes
    // out in either case.
    if (m_emitRouteButton)
        emit evt_Route_Btn(k);
    const quint8 v = quint8(m_sourceButtons[k]->value());
    qDebug() << "DialogRoute::on_Link_btn_Route() Send dta********" << v;
    emit evt_dataChanged(PageRequest::writeU8(kSwitchIds[k], v));
}

void DialogRoute::on_deal_Edit_Volume(float value)
{
    int k = m_volumeEdits.indexOf(qobject_cast<LineEditNum*>(sender()));
    if (k < 0)
        k = 0;
    emit evt_dataChanged(PageRequest::writeFloat(kVolumeIds[k], value));
    qDebug() << "on_deal_Edit_Volume Send data is----------------------- " << value;
}

// Shows a volume that comes from outside. num follows its own numbering, which the switch turns
// into the source index: 2 is high level, 1 and 3 are both low level, 4 is optical and 0 is
// Bluetooth. Other numbers are ignored.
void DialogRoute::on_upData_Edit_Volume(int num, float value)
{
    int k = -1;
    switch (num) {
    case 2:
        k = 0;
        break;
    case 3:
    case 1:
        k = 1;
        break;
    case 4:
        k = 2;
        break;
    case 0:
        k = 3;
        break;
    default:
        return;
    }
    LineEditNum* e = m_volumeEdits[k];
    // The slot is disconnected while the value is shown, so that an incoming volume is not sent
    // straight back by on_deal_Edit_Volume.
    disconnect(e, &LineEdit::evt_valueChanged, this, &DialogRoute::on_deal_Edit_Volume);
    e->on_updateUi(value);
    connect(e, &LineEdit::evt_valueChanged, this, &DialogRoute::on_deal_Edit_Volume);
}

// m_language takes any number, but the names change for 0 and 2 alone; with another language the
// previous names stay.
void DialogRoute::retranslate(int language)
{
    m_language = language;
    if (language != 0 && language != 2)
        return;
    m_sourceNames = namesFor(language);
    for (int k = 0; k < kSources; ++k)
        m_sourceButtons[k]->setText(m_sourceNames[k]);
}

// The right and bottom edges are inclusive, as QRect reports them, hence the + 1. Left 100 and
// right 149 make a width of 50, which at a scale of 1.5 becomes x 150 and width 75.
QRect DialogRoute::scaledRect(int left, int top, int right, int bottom) const
{
    const double sx = m_scaleX;
    const double sy = m_scaleY;
    return QRect(truncToInt(sx * left), truncToInt(sy * top), truncToInt(sx * (right - left + 1)),
                 truncToInt(sy * (bottom - top + 1)));
}

// Places the cells, the row labels and both kinds of marker from their unscaled coordinates, so
// the result depends on the present scale and not on earlier calls. The column labels are handled
// in resizeEvent.
void DialogRoute::layoutGrid()
{
    const double sx = m_scaleX;
    const double sy = m_scaleY;
    // Exact comparison works because 1190 / 1190 is exactly 1. At that width the small fonts are
    // used and the cells sit one pixel higher; any other width, even a smaller one, gets the large
    // fonts.
    const bool unit = m_scaleX == 1.0f;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // The two parts are truncated separately: at a vertical scale of 1.1, row 1 starts at
            // 118 + 39 = 157, where a single truncation would give 158.
            const int y = truncToInt(sy * 108) + truncToInt(sy * 36 * r) - (unit ? 1 : 0);
            const QString style = c % 2 == 0 ? (unit ? m_cellStyleEven : m_cellStyleLargeEven)
                                             : (unit ? m_cellStyleOdd : m_cellStyleLargeOdd);
            LineEditNum::setup(cell(r, c), truncToInt(sx * (97 + 66 * c)), y, truncToInt(65 * sx), truncToInt(35 * sy),
                               style, m_cellAttr);
        }
        m_rowLabels[r]->resize(truncToInt(45 * sx), truncToInt(15 * sy));
        m_rowLabels[r]->move(truncToInt(1060 * sx), truncToInt((117 + 36 * r) * sy));
        m_rowLabels[r]->setStyleSheet(unit ? m_labelStyle : m_labelStyleLarge);
        m_rowMarkers[r]->resize(truncToInt(9 * sx), truncToInt(11 * sy));
        m_rowMarkers[r]->move(truncToInt(1038 * sx), truncToInt((119 + 36 * r) * sy));
        m_rowMarkers[r]->setStyleSheet(m_rowMarkerStyle);
    }
    for (int c = 0; c < kColumns; ++c) {
        m_columnMarkers[c]->resize(truncToInt(11 * sx), truncToInt(9 * sy));
        m_columnMarkers[c]->move(truncToInt((122 + 66 * c) * sx), truncToInt(60 * sy));
        m_columnMarkers[c]->setStyleSheet(m_columnMarkerStyle);
    }
    // The cells have just been set up again with m_cellAttr, so the stored levels are written back
    // into them.
    refreshGrid();
}

// Derives both scales from the new size and lays the page out again. m_scaleX and m_scaleY have to
// be set before layoutGrid and scaledRect, which read them.
void DialogRoute::resizeEvent(QResizeEvent* event)
{
    if (m_resizing)
        return;
    // The resize call below can raise another resize event; the flag makes that nested call return
    // at once instead of starting the layout over.
    m_resizing = true;
    m_scaleX = float(event->size().width()) / 1190.0f;
    m_scaleY = float(event->size().height()) / 550.0f;
    const double sx = m_scaleX;
    const double sy = m_scaleY;
    m_levelSlider->resize(truncToInt(176 * sx), truncToInt(32 * sy));
    m_levelSlider->move(truncToInt(820 * sx), truncToInt(497 * sy));
    m_levelEdit->resize(truncToInt(65 * sx), truncToInt(33 * sy));
    m_levelEdit->move(truncToInt(1020 * sx), truncToInt(497 * sy));
    layoutGrid();
    m_background->resize(truncToInt(1188 * sx), truncToInt(550 * sy));
    resize(truncToInt(1190 * sx), truncToInt(550 * sy));
    auto scaleOf = [this](QWidget* w) {
        const QRect g = w->geometry();
        w->setGeometry(scaledRect(g.left(), g.top(), g.right(), g.bottom()));
    };
    for (Label* l : m_columnLabels) {
        scaleOf(l);
        setStyleSheetIfChanged(l, m_scaleX == 1.0f ? m_labelStyle : m_labelStyleLarge);
    }
    for (int k = 0; k < kSources; ++k) {
        scaleOf(m_sourceButtons[k]);
        scaleOf(m_sourceSwitches[k]);
        scaleOf(m_volumeEdits[k]);
    }
    m_resizing = false;
    Widget::resizeEvent(event);
}

// Accepting the event keeps keys that arrive here from going on to the parent widget, including
// those that are not logged.
void DialogRoute::keyPressEvent(QKeyEvent* event)
{
    qDebug() << "keyPressEvent";
    if (event->key() == Qt::Key_Left)
        qDebug() << "Key_Left pressed";
    else if (event->key() == Qt::Key_Right)
        qDebug() << "Key_Right pressed";
    event->accept();
}

// Unpacks seven 32-bit words into the 28 bytes of a row, lowest byte first: w0 = 0x000080E4 gives
// 0xE4, 0x80, 0 and 0 in bytes 0 to 3. The top bits are replaced along with the levels. The
// channel counts from 1, and one outside the grid is ignored.
void DialogRoute::setRouteRow(uint8_t channel, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4,
                              uint32_t w5, uint32_t w6)
{
    if (channel < 1 || channel > kRows)
        return;
    const uint32_t words[7] = {w0, w1, w2, w3, w4, w5, w6};
    uint8_t* b = m_rows[channel - 1].bytes;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 4; ++j)
            b[4 * i + j] = uint8_t(words[i] >> (8 * j));
    refreshRow(channel - 1);
}

// Does the same as setRouteRow for a row that is already in record form, top bits included.
void DialogRoute::setRouteRowRecord(uint8_t channel, const RouteRow& row)
{
    if (channel < 1 || channel > kRows)
        return;
    m_rows[channel - 1] = row;
    refreshRow(channel - 1);
}

void DialogRoute::refreshRowIfValid(int row)
{
    if (row >= 0 && row < kRows)
        refreshRow(row);
}

// The result is not null: a channel outside the grid yields the record of the first row, so a
// caller that must tell the two apart has to check the range itself. The pointer leads into m_rows
// and therefore shows later edits.
const RouteRow* DialogRoute::rowRecord(int channel) const
{
    return (channel >= 1 && channel <= kRows) ? &m_rows[channel - 1] : &m_rows[0];
}
