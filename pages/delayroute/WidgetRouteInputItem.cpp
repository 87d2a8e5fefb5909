/*
 * Edits one byte of a shared route row: the low seven bits hold the level, and the top bit is set
 * on loading or choosing. An edited level is put into the table first, then the whole row is sent,
 * so the request also carries what the other cells of that row have stored. The looks come from
 * one sheet on the matrix, matched by object name.
 */
#include "pages/delayroute/WidgetRouteInputItem.h"

#include "app/NumericAttr.h"
#include "communication/records/PayloadType.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/PageRequest.h"
#include "pages/delayroute/RouteRow.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"

#include <QDebug>

namespace {
// These serve both as object names and as selectors in sharedSheet(), so the two uses must stay
// the same.
const char* const kDarkCell = "routeCellDark";
const char* const kLightCell = "routeCellLight";
const char* const kLeftLevel = "routeLevelLeft";
const char* const kRightLevel = "routeLevelRight";

QString byName(const char* sheet, const char* name)
{
    return scopedStyleSheet(StyleSheetMap.value(QLatin1String(sheet)), QLatin1Char('#') + QLatin1String(name));
}
}  // namespace

WidgetRouteInputItem::WidgetRouteInputItem(RouteRow* table, int byteOffset, int row, int column, int x, int y,
                                           int width, int height, bool lighterRow, QWidget* parent)
    : Widget(parent), m_table(table), m_byteOffset(byteOffset), m_row(row)
{
    resize(width, height);
    move(x + 10, y);
    setObjectName(QLatin1String(lighterRow ? kLightCell : kDarkCell));
    m_switch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_switch, QString(), 16, 10, 8, 8, StyleSheetMap["PushButtonRouteItem_on"],
                            StyleSheetMap["PushButtonRouteItem_off"], 1, 0, SwitchInit{false, 0, 2});
    // The switch stays hidden; loadFromTable() still sets it to 1.
    m_switch->hide();
    m_levelEdit = new LineEditNum(this);
    NumericAttr attr;
    // Whole levels from 0 to 100 fit in seven bits, which leaves the top bit of the byte free.
    attr.minimum = 0;
    attr.maximum = 100;
    attr.initial = 100;
    attr.step = 1;
    attr.decimals = 0;
    attr.deviceScale = 1;
    attr.requestKind = 3;
    m_levelEdit->setObjectName(QLatin1String(column % 2 == 0 ? kLeftLevel : kRightLevel));
    LineEditNum::setup(m_levelEdit, 0, 0, width, height, QString(), attr);
    connect(m_levelEdit, &LineEdit::evt_valueChanged, this, &WidgetRouteInputItem::on_lineEditChanged);
    m_levelEdit->setEnabled(true);
}

QString WidgetRouteInputItem::sharedSheet()
{
    return byName("WidgetRouteInputItem_1", kDarkCell) + byName("WidgetRouteInputItem_2", kLightCell)
           + byName("WidgetRouteLineEdit_OFF", kLeftLevel) + byName("WidgetRouteLineEdit_ON", kRightLevel);
}

WidgetRouteInputItem::~WidgetRouteInputItem()
{
    // A focused edit reports its focus-out as it dies: not to this half-destroyed cell.
    disconnect(m_levelEdit, nullptr, this, nullptr);
}

void WidgetRouteInputItem::on_lineEditChanged(float value)
{
    // Rounds to a whole number by way of text: 49.6 becomes 50.
    const int level = QString::number(double(value), 'f', 0).toInt();
    uint8_t& byte = m_table[m_row].bytes[m_byteOffset];
    // Keeps the top bit and replaces the level: 0xE4 (bit set, level 100) with level 50 becomes
    // 0xB2.
    byte = uint8_t((byte & 0x80) | (level & 0x7F));
    qDebug().noquote() << routeRowDump(m_table[m_row]);
    sendRouteRow();
}

void WidgetRouteInputItem::sendRouteRow()
{
    // m_row counts from 0 but module ids take channels from 1, hence the + 1.
    emit evt_dataChanged(
        PageRequest::write(PAYLOAD_ROUTE_ROW, channelModuleId(m_row + 1, CH_ROUTE), m_table[m_row].bytes, RouteRow::kSize));
}

void WidgetRouteInputItem::loadFromTable()
{
    uint8_t& byte = m_table[m_row].bytes[m_byteOffset];
    m_levelEdit->on_updateUi(float(byte & 0x7F));
    // The bit is set in the table as well, so a row sent later carries it for this cell: 0x64
    // shows as 100 and is stored as 0xE4.
    byte = uint8_t(byte | 0x80);
    m_switch->setValue(1);
    m_levelEdit->setEnabled(true);
}

void WidgetRouteInputItem::on_chooseChanged()
{
    m_levelEdit->setEnabled(true);
    // The level bits stay as they are; only the top bit changes before the row is sent.
    m_table[m_row].bytes[m_byteOffset] |= 0x80;
    sendRouteRow();
}
