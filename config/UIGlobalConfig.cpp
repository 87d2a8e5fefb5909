/*
 * Keeps UI-wide flags and the lists of widgets that arrow keys step through. A group is built by
 * appending rows to three columns, flushing them into the current list and committing that list
 * under a key; activating a key copies the group back into the current list and focuses its first
 * widget. The lists hold plain pointers and own nothing, so a widget must outlive its entries.
 */
#include "config/UIGlobalConfig.h"

UIGlobalConfig* UIGlobalConfig::instance()
{
    static UIGlobalConfig* self = new UIGlobalConfig;
    return self;
}

void UIGlobalConfig::reset()
{
    m_routeFocusList.clear();
    m_routeFocusActive = false;
    m_upgradeMode = false;
    m_linkMode = 0;
    m_uiReady = false;
    m_usbDeviceIndex = 0;
    m_focusIndex = 0;
    m_spareFlag = true;
    m_focusGroups.clear();
    m_currentFocusList.clear();
    for (auto& column : m_focusColumns)
        column.clear();
    m_spareValue = 0;
}

void UIGlobalConfig::appendFocusColumns(const QList<QWidget*>& row, bool flush)
{
    // Rows are gathered by column so that focus runs down each one: rows a b c and d e f are
    // flushed as a, d, b, e, c, f. Widgets past the third are ignored. Flushing does not empty the
    // columns, committing does, so flush once per group, with its last row.
    for (int c = 0; c < 3 && c < row.size(); ++c)
        m_focusColumns[c].append(row.at(c));
    if (flush) {
        for (const auto& column : m_focusColumns)
            m_currentFocusList.append(column);
    }
}

void UIGlobalConfig::commitFocusGroup(int key)
{
    m_focusGroups.insert(key, m_currentFocusList);
    m_currentFocusList.clear();
    for (auto& column : m_focusColumns)
        column.clear();
}

QList<QWidget*> UIGlobalConfig::setFocusListAside()
{
    QList<QWidget*> active;
    active.swap(m_currentFocusList);
    return active;
}

void UIGlobalConfig::restoreFocusList(const QList<QWidget*>& list)
{
    m_currentFocusList = list;
}

void UIGlobalConfig::setFocusGroup(int key, const QList<QWidget*>& widgets)
{
    m_focusGroups.insert(key, widgets);
}

void UIGlobalConfig::appendToFocusGroup(int key, const QList<QWidget*>& widgets)
{
    // Looked up with find, so an unknown key is ignored and no group is created for it.
    auto it = m_focusGroups.find(key);
    if (it != m_focusGroups.end())
        it->append(widgets);
}

void UIGlobalConfig::appendToAllFocusGroups(const QList<QWidget*>& widgets)
{
    for (auto it = m_focusGroups.begin(); it != m_focusGroups.end(); ++it)
        it->append(widgets);
}

void UIGlobalConfig::appendToEveryFocusList(const QList<QWidget*>& widgets)
{
    appendToAllFocusGroups(widgets);
    // The active and routing lists are copies, so extending the groups does not reach them. Empty
    // ones stay empty, as they stand for no group taken yet.
    if (!m_currentFocusList.isEmpty())
        m_currentFocusList.append(widgets);
    if (!m_routeFocusList.isEmpty())
        m_routeFocusList.append(widgets);
}

void UIGlobalConfig::focusAt(int index)
{
    if (index >= 0 && index < m_currentFocusList.size() && m_currentFocusList.at(index))
        m_currentFocusList.at(index)->setFocus(Qt::OtherFocusReason);
}

void UIGlobalConfig::activateFocusGroup(int key)
{
    // This key means the routing group chosen last by selectRouteFocusGroup, not necessarily the
    // group stored under it.
    if (key == ROUTE_FOCUS_GROUP_0) {
        m_currentFocusList = m_routeFocusList;
        m_routeFocusActive = true;
    } else {
        m_currentFocusList = m_focusGroups[key];
        m_routeFocusActive = false;
    }
    m_focusIndex = 0;
    focusAt(0);
}

void UIGlobalConfig::selectRouteFocusGroup(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    // Modes 0 to 2 map to consecutive keys, so mode 2 reads 660068. An active routing list is
    // swapped at once, but keyboard focus is not moved.
    m_routeFocusList = m_focusGroups[ROUTE_FOCUS_GROUP_0 + mode];
    if (m_routeFocusActive) {
        m_currentFocusList = m_routeFocusList;
        m_focusIndex = 0;
    }
}

void UIGlobalConfig::setCurrentFocusWidget(QWidget* widget)
{
    const int at = m_currentFocusList.indexOf(widget);
    m_focusIndex = at < 0 ? 0 : at;
}

void UIGlobalConfig::focusNext()
{
    const int n = m_currentFocusList.size();
    if (m_focusIndex < n)
        ++m_focusIndex;
    else
        m_focusIndex = 0;
    focusAt(m_focusIndex);
}

void UIGlobalConfig::focusPrevious()
{
    const int n = m_currentFocusList.size();
    // Handled first, as wrapping back in an empty list would give index -1.
    if (n == 0) {
        m_focusIndex = 0;
        return;
    }
    if (m_focusIndex < 1)
        m_focusIndex = n - 1;
    else
        --m_focusIndex;
    focusAt(m_focusIndex);
}
