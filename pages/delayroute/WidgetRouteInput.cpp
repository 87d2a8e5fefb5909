/*
 * Lays out the grid of level cells over the shared RouteTable and keeps the focus lists for the
 * source modes. The cells write their bytes into the table themselves, and their requests pass
 * through this widget's evt_dataChanged. In the other direction setRouteRow() stores a row and has
 * its cells reload from the table.
 */
#include "pages/delayroute/WidgetRouteInput.h"

#include "app/UiDefaults.h"
#include "communication/records/RequestData.h"
#include "config/UIGlobalConfig.h"
#include "pages/delayroute/RouteRow.h"
#include "pages/delayroute/WidgetRouteInputItem.h"
#include "widgets/LineEditNum.h"
#include "widgets/SheetFontSplit.h"
#include "widgets/TruncateToInt.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <cstring>

WidgetRouteInput::WidgetRouteInput(QWidget* parent) : Widget(parent)
{
    resize(1200, 336);
    // Before the cells come: they take their looks from it. Split, so that a
    // new width changes the level edits' fonts and restyles nothing.
    setStyleSheet(SheetFontSplit::kept(WidgetRouteInputItem::sharedSheet()).sheet());
    m_sourceMode = 0;
    // Building the grid overwrites the whole table: 100 is 0x64, a level of 100 with the top bit
    // clear.
    for (RouteRow& row : RouteTable)
        std::memset(row.bytes, 100, sizeof row.bytes);
    for (int r = 0; r < kRouteTableRows; ++r) {
        QList<WidgetRouteInputItem*> cells;
        // Rows 0 and 1 are dark, 2 and 3 light, and so on.
        const bool lighter = (r / 2) % 2 != 0;
        for (int c = 0; c < kRouteMatrixColumns; ++c) {
            // From column 8 on the cells stand one pixel further right, which sets the two groups
            // of columns apart.
            const int x = c < 8 ? 78 * c : 78 * c + 1;
            // The pitch of 33.4 is cut to whole pixels: row 3 lands at 100, row 5 at 167.
            const int y = truncToInt(33.4 * r);
            auto* cell = new WidgetRouteInputItem(RouteTable, RouteColumnBytes[c], r, c, x, y, 77, 32, lighter, this);
            connect(cell, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
            m_focusList0.append(cell->levelEdit());
            // The lists of modes 1 and 2 leave out the first eight columns.
            if (c >= 8) {
                m_focusList1.append(cell->levelEdit());
                m_focusList2.append(cell->levelEdit());
            }
            // Rows from the eleventh on are hidden but still built, so setRouteRow() can load them
            // too.
            if (r >= 10)
                cell->hide();
            cells.append(cell);
        }
        m_rowItems.insert(r, cells);
    }
    SheetFontSplit::kept(WidgetRouteInputItem::sharedSheet()).applyBeneath(this);
}

WidgetRouteInput::~WidgetRouteInput()
{
    // The lists hold plain pointers; the cells are child widgets and are deleted by Qt with their
    // parent.
    m_rowItems.clear();
    m_focusList0.clear();
    m_focusList1.clear();
    m_focusList2.clear();
}

WidgetRouteInputItem* WidgetRouteInput::item(int row, int column) const
{
    // A row or column outside the grid gives null, as value() returns a default there.
    return m_rowItems.value(row).value(column);
}

const QList<QWidget*>& WidgetRouteInput::focusList(int mode) const
{
    return mode == 1 ? m_focusList1 : mode == 2 ? m_focusList2 : m_focusList0;
}

void WidgetRouteInput::setSourceMode(int mode)
{
    if (g_uiDefaults.routeModeGate != 1 && g_uiDefaults.routeModeGate != 2)
        return;
    // Modes other than 0 and 1 count as 2, and the focus group is switched only when the effective
    // mode changes.
    const int effective = mode == 0 ? 0 : mode == 1 ? 1 : 2;
    if (effective != m_sourceMode) {
        m_sourceMode = effective;
        UIGlobalConfig::instance()->selectRouteFocusGroup(effective);
    }
    for (const QList<WidgetRouteInputItem*>& cells : m_rowItems)
        for (int c = 0; c < 8 && c < cells.size(); ++c)
            cells[c]->setEnabled(true);
}

void WidgetRouteInput::setRouteRow(int channel, const RouteRow& row)
{
    if (channel < 1 || channel > kRouteTableRows)
        return;
    // The table comes first, because the cells read their levels from it.
    RouteTable[channel - 1] = row;
    for (WidgetRouteInputItem* cell : m_rowItems.value(channel - 1))
        cell->loadFromTable();
}

void WidgetRouteInput::refreshAll()
{
    for (const QList<WidgetRouteInputItem*>& cells : m_rowItems)
        for (WidgetRouteInputItem* cell : cells)
            cell->loadFromTable();
}

void WidgetRouteInput::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    const SheetFontSplit split = SheetFontSplit::kept(WidgetRouteInputItem::sharedSheet());
    // Setting a sheet restyles the cells beneath, so an unchanged one is left alone.
    if (styleSheet() != split.sheet())
        setStyleSheet(split.sheet());
    split.applyBeneath(this);
}

void WidgetRouteInput::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
}
