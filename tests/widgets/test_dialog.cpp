/*
 * Drives the frameless dialog as a user would: it is built, resized, dragged by its title, closed
 * and run modally. initTestCase fills the shared StyleSheetMap first, because later cases compare
 * widget sheets with those entries. Mouse input is sent as hand-made events, so drag distances
 * follow from the coordinates given here and not from a real pointer.
 */
#include "config/StyleSheetMap.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/ProgressBar.h"
#include "widgets/PushButtonTitle.h"

#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

namespace {
// The local point stays at (5, 5) and the global one alone varies, so a drag must be computed from
// global positions. A release reports no held button, since Qt gives the state after the event.
void mouse(QWidget* target, QEvent::Type type, QPoint global)
{
    QMouseEvent e(type, QPointF(5, 5), QPointF(5, 5), QPointF(global), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}
}

class TestDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void frameAndTitleBar_data();
    void frameAndTitleBar();
    void resizeRestylesTitle();
    void dragByTitleOnly();
    void withoutTitleBarShowsNoTitle();
    void closeButtonHidesAndExecGivesZero();
};

void TestDialog::initTestCase()
{
    StyleSheetMap["WidgetDlgMain"] = "Dialog{background:#141B26;}";
    StyleSheetMap["WidgetDlgTitle"] = "QLabel{color:#E6EAF0;}";
    StyleSheetMap["WidgetDlgResetLabel"] = "QLabel{color:#BAD1E8;}";
    StyleSheetMap["WidgetDlgClose"] = "QPushButton{border:none;}";
}

void TestDialog::frameAndTitleBar_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("large");
    QTest::addColumn<QRect>("builtClose");
    QTest::addColumn<QRect>("placedClose");
    // Both close rectangles are measured from the right edge: built at 315 - 48 = 267 and 630 - 48
    // = 582, placed at 315 - 36 = 279 and 630 - 72 = 558.
    QTest::newRow("design size") << QSize(315, 130) << false << QRect(267, 9, 22, 22)
                                 << QRect(279, 9, 22, 22);
    // The doubled form is the small one doubled: 72 in and 18 down.
    QTest::newRow("scaled") << QSize(630, 260) << true << QRect(582, 9, 22, 22)
                            << QRect(558, 18, 44, 44);
}

void TestDialog::frameAndTitleBar()
{
    QFETCH(QSize, size);
    QFETCH(bool, large);
    QFETCH(QRect, builtClose);
    QFETCH(QRect, placedClose);
    DialogReset box;
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(box.styleSheet(), StyleSheetMap["WidgetDlgMain"]);
    DialogReset::setup(&box, "  Tips", 10, 10, size.width(), size.height());
    QCOMPARE(box.size(), size);
    QCOMPARE(box.titleLabel()->text(), QString("  Tips"));
    QCOMPARE(box.titleLabel()->geometry(), QRect(1, 1, size.width() - 2, 37));
    QCOMPARE(box.titleLabel()->styleSheet(), StyleSheetMap["WidgetDlgTitle"]);
    QCOMPARE(box.closeButton()->geometry(), builtClose);
    QCOMPARE(box.closeButton()->styleSheet(), StyleSheetMap["WidgetDlgClose"]);
    box.placeCloseButton(large);
    QCOMPARE(box.closeButton()->geometry(), placedClose);
}

void TestDialog::resizeRestylesTitle()
{
    DialogReset box;
    DialogReset::setup(&box, "t", 0, 0, 315, 130);
    box.show();
    // The title wears WidgetDlgTitle after setup and changes sheet once shown, possibly in a later
    // event, hence the polling.
    QTRY_COMPARE(box.titleLabel()->styleSheet(), StyleSheetMap["WidgetDlgResetLabel"]);
    const QRect close = box.closeButton()->geometry();
    box.resize(400, 200);
    QTRY_COMPARE(box.size(), QSize(400, 200));
    QCOMPARE(box.closeButton()->geometry(), close);  // nothing moves
}

void TestDialog::dragByTitleOnly()
{
    DialogReset box;
    DialogReset::setup(&box, "t", 0, 0, 315, 130);
    box.move(100, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();
    QLabel* title = box.titleLabel();
    mouse(title, QEvent::MouseButtonPress, QPoint(200, 110));
    mouse(title, QEvent::MouseMove, QPoint(230, 150));
    // The offset counts from the press: (240, 160) - (200, 110) = (40, 50). Adding up both moves
    // from the press would give (70, 90).
    mouse(title, QEvent::MouseMove, QPoint(240, 160));
    QCOMPARE(box.pos(), start + QPoint(40, 50));
    mouse(title, QEvent::MouseButtonRelease, QPoint(240, 160));
    mouse(title, QEvent::MouseMove, QPoint(300, 300));
    QCOMPARE(box.pos(), start + QPoint(40, 50));
    // A press in the body does not start a drag.
    mouse(&box, QEvent::MouseButtonPress, QPoint(250, 200));
    mouse(&box, QEvent::MouseMove, QPoint(350, 300));
    mouse(title, QEvent::MouseMove, QPoint(400, 400));
    QCOMPARE(box.pos(), start + QPoint(40, 50));
    QVERIFY(!box.isDragging());
}

void TestDialog::withoutTitleBarShowsNoTitle()
{
    Dialog d;
    d.resize(200, 100);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(!d.titleLabel());
    QVERIFY(!d.closeButton());
    d.setTitle("ignored");
    // With neither title nor close button present, this call and setTitle must simply return.
    d.placeCloseButton(true);
    ProgressBar bar(&d);
    bar.setValue(40);
    QCOMPARE(bar.value(), 40);
}

void TestDialog::closeButtonHidesAndExecGivesZero()
{
    DialogReset box;
    DialogReset::setup(&box, "t", 0, 0, 315, 130);
    // The click is queued before exec(), which blocks in its own event loop until the dialog
    // closes.
    QTimer::singleShot(50, box.closeButton(), &QPushButton::click);
    QCOMPARE(box.exec(), 0);
    QVERIFY(box.isHidden());
    // Running the same box again with accept shows that the earlier 0 came from the close button
    // and is not a fixed result.
    QTimer::singleShot(50, &box, &QDialog::accept);
    QCOMPARE(box.exec(), 1);
}

QTEST_MAIN(TestDialog)
#include "test_dialog.moc"
