#pragma once
// UI-wide state without a better owner, and the arrow-key focus groups through
// which Left and Right step the keyboard focus. GUI thread only.
#include <QList>
#include <QMap>
#include <QObject>
#include <QWidget>

enum FocusGroupKey {
    ROUTE_FOCUS_GROUP_0 = 660066,
    ROUTE_FOCUS_GROUP_1 = 660067,
    ROUTE_FOCUS_GROUP_2 = 660068,
};

class UIGlobalConfig : public QObject {
    Q_OBJECT
public:
    static UIGlobalConfig* instance();

    void setUpgradeMode(bool on) { m_upgradeMode = on; }
    bool isUpgradeMode() const { return m_upgradeMode; }
    void setLinkMode(int mode) { m_linkMode = mode; }
    int linkMode() const { return m_linkMode; }
    void setUiReady(bool ready) { m_uiReady = ready; }
    bool isUiReady() const { return m_uiReady; }
    void setUsbDeviceIndex(int index) { m_usbDeviceIndex = index; }
    int usbDeviceIndex() const { return m_usbDeviceIndex; }
    void setSpareFlag() { m_spareFlag = true; }
    void clearSpareFlag() { m_spareFlag = false; }
    void setSpareValue(int value) { m_spareValue = value; }
    int spareValue() const { return m_spareValue; }

    void appendFocusColumns(const QList<QWidget*>& row, bool flush);
    void commitFocusGroup(int key);
    // A group built while another is active gathers its widgets apart: the
    // active list is set aside (and left empty) and restored after.
    QList<QWidget*> setFocusListAside();
    void restoreFocusList(const QList<QWidget*>& list);
    void setFocusGroup(int key, const QList<QWidget*>& widgets);
    void appendToFocusGroup(int key, const QList<QWidget*>& widgets);
    void appendToAllFocusGroups(const QList<QWidget*>& widgets);
    // To every group and to the active and routing lists taken from them.
    void appendToEveryFocusList(const QList<QWidget*>& widgets);
    void activateFocusGroup(int key);
    void selectRouteFocusGroup(int mode);
    void setCurrentFocusWidget(QWidget* widget);
    void focusNext();
    void focusPrevious();

    // Read access for tests and diagnostics.
    QList<QWidget*> focusGroup(int key) const { return m_focusGroups.value(key); }
    bool hasFocusGroup(int key) const { return m_focusGroups.contains(key); }
    QList<QWidget*> currentFocusList() const { return m_currentFocusList; }
    QList<QWidget*> routeFocusList() const { return m_routeFocusList; }
    int focusIndex() const { return m_focusIndex; }
    // Forgets every group and flag; for tests that need a fresh state.
    void reset();

private:
    UIGlobalConfig() = default;
    void focusAt(int index);

    QList<QWidget*> m_routeFocusList;
    bool m_routeFocusActive = false;
    bool m_upgradeMode = false;
    int m_linkMode = 0;
    bool m_uiReady = false;
    int m_usbDeviceIndex = 0;
    int m_focusIndex = 0;
    bool m_spareFlag = true;
    QMap<int, QList<QWidget*>> m_focusGroups;
    QList<QWidget*> m_currentFocusList;
    QList<QWidget*> m_focusColumns[3];
    int m_spareValue = 0;
};
