/*
 * Checks how UIGlobalConfig keeps groups of widgets in focus order, steps through the active one
 * and moves the keyboard focus. Before each case the singleton is reset and six line edits are
 * built in a shown window. A case then registers groups under numeric keys, activates one and
 * compares the singleton's index and lists with the widget that QApplication reports as focused.
 */
#include "config/UIGlobalConfig.h"
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

class TestUIGlobalConfig : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;
    QList<QWidget*> fields;  // a b c d e f

    QWidget* focused() const { return QApplication::focusWidget(); }

private slots:
    void init()
    {
        UIGlobalConfig::instance()->reset();
        window = new QWidget;
        fields.clear();
        for (int i = 0; i < 6; ++i) {
            auto* e = new QLineEdit(window);
            e->setObjectName(QString(QChar('a' + i)));
            e->move(0, i * 30);
            fields << e;
        }
        window->show();
        window->activateWindow();
        // Qt reports a focus widget only while its window is active, so without this wait the
        // focus checks could fail on a slow window system.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanup() { delete window; window = nullptr; }

    void forwardWrapTakesTwoPresses()
    {
        auto* ui = UIGlobalConfig::instance();
        ui->setFocusGroup(1, {fields[0], fields[1], fields[2]});
        ui->activateFocusGroup(1);
        QTRY_COMPARE(focused(), fields[0]);
        ui->setCurrentFocusWidget(fields[2]);
        fields[2]->setFocus();
        // The index stands at 2, the last entry. This press only moves it to 3, one past the end,
        // and the focus stays; the next press wraps to entry 0.
        ui->focusNext();
        QCOMPARE(ui->focusIndex(), 3);
        QCOMPARE(focused(), fields[2]);
        ui->focusNext();
        QCOMPARE(focused(), fields[0]);
        ui->focusPrevious();
        QCOMPARE(focused(), fields[2]);
    }

    void unknownFocusWidgetResetsIndex()
    {
        auto* ui = UIGlobalConfig::instance();
        ui->setFocusGroup(1, {fields[0], fields[1], fields[2]});
        ui->activateFocusGroup(1);
        ui->setCurrentFocusWidget(fields[5]);
        // A widget outside the active group puts the index at 0, so the next step lands on entry
        // 1, not on entry 0.
        QCOMPARE(ui->focusIndex(), 0);
        ui->focusNext();
        QCOMPARE(focused(), fields[1]);
    }

    void unregisteredKeys()
    {
        auto* ui = UIGlobalConfig::instance();
        fields[4]->setFocus();
        ui->activateFocusGroup(7);
        // Activating an unknown key creates an empty group under it, while appending to an unknown
        // key (8 below) creates none.
        QVERIFY(ui->hasFocusGroup(7));
        QVERIFY(ui->focusGroup(7).isEmpty());
        QCOMPARE(focused(), fields[4]);
        ui->focusNext();
        ui->focusPrevious();
        QCOMPARE(ui->focusIndex(), 0);
        ui->appendToFocusGroup(8, {fields[0]});
        QVERIFY(!ui->hasFocusGroup(8));
    }

    void columnsInterleaveRows()
    {
        auto* ui = UIGlobalConfig::instance();
        // The columns are a b c and d e f; reading them row by row gives a d, b e, c f as the
        // committed order.
        ui->appendFocusColumns({fields[0], fields[1], fields[2]}, false);
        ui->appendFocusColumns({fields[3], fields[4], fields[5]}, true);
        ui->commitFocusGroup(2);
        QCOMPARE(ui->focusGroup(2), (QList<QWidget*>{fields[0], fields[3], fields[1], fields[4], fields[2], fields[5]}));
        QVERIFY(ui->currentFocusList().isEmpty());
    }

    void routeGroupsFollowSourceMode()
    {
        auto* ui = UIGlobalConfig::instance();
        ui->setFocusGroup(ROUTE_FOCUS_GROUP_0, {fields[0]});
        ui->setFocusGroup(ROUTE_FOCUS_GROUP_1, {fields[1]});
        ui->setFocusGroup(ROUTE_FOCUS_GROUP_2, {fields[2], fields[3]});
        ui->setFocusGroup(3, {fields[4]});
        ui->selectRouteFocusGroup(0);
        ui->activateFocusGroup(ROUTE_FOCUS_GROUP_0);
        QTRY_COMPARE(focused(), fields[0]);
        ui->selectRouteFocusGroup(2);
        QCOMPARE(ui->currentFocusList(), (QList<QWidget*>{fields[2], fields[3]}));
        QCOMPARE(focused(), fields[0]);  // the focus itself does not move
        ui->activateFocusGroup(3);
        ui->selectRouteFocusGroup(1);
        // The active group is 3, not a route group, so the new selection changes the route list
        // and leaves the current list alone.
        QCOMPARE(ui->currentFocusList(), QList<QWidget*>{fields[4]});
        QCOMPARE(ui->routeFocusList(), QList<QWidget*>{fields[1]});
        ui->selectRouteFocusGroup(9);
        QCOMPARE(ui->routeFocusList(), QList<QWidget*>{fields[1]});
    }

    // Start-up order: groups get the bottom fields, the route copy lacks them
    // until the source mode is selected again.
    void startupOrderLeavesRouteCopyStale()
    {
        auto* ui = UIGlobalConfig::instance();
        ui->setFocusGroup(1, {fields[0]});
        ui->setFocusGroup(ROUTE_FOCUS_GROUP_0, {fields[1]});
        ui->selectRouteFocusGroup(0);
        ui->appendToAllFocusGroups({fields[5]});
        ui->activateFocusGroup(1);
        QCOMPARE(ui->focusGroup(1), (QList<QWidget*>{fields[0], fields[5]}));
        QCOMPARE(ui->focusGroup(ROUTE_FOCUS_GROUP_0), (QList<QWidget*>{fields[1], fields[5]}));
        ui->activateFocusGroup(ROUTE_FOCUS_GROUP_0);
        // Activation takes the route copy made by the selection, b alone, although the stored
        // group already holds b and f.
        QCOMPARE(ui->currentFocusList(), QList<QWidget*>{fields[1]});
    }

    void flags()
    {
        auto* ui = UIGlobalConfig::instance();
        QVERIFY(!ui->isUpgradeMode());
        ui->setUpgradeMode(true);
        QVERIFY(ui->isUpgradeMode());
        ui->setUsbDeviceIndex(2);
        QCOMPARE(ui->usbDeviceIndex(), 2);
        ui->setUiReady(true);
        QVERIFY(ui->isUiReady());
    }
};

QTEST_MAIN(TestUIGlobalConfig)
#include "test_uiglobalconfig.moc"
