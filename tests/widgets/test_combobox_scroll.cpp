/*
 * Tests the combo box and two scrolling strips. The combo box tests cover when an index change is
 * announced, when the popup is built, when the style sheet is put on and how arrow keys move the
 * focus; several compare it with a second box styled from the start. The strip tests check
 * offsets, button placement and the link between scroll bar and content. StyleSheetMap and
 * UIGlobalConfig outlive a single test, so the tests that change them put them back or reset them.
 */
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "widgets/Combobox.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/WidgetScroll.h"
#include "widgets/WidgetScroll2.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Returns the first argument of each emission in order, so one comparison with a list checks
// count, order and values together.
QList<int> indexes(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toInt();
    return out;
}
}

// Qt Test runs the private slots in order of declaration. A slot with a _data partner runs once
// for each row of it, and the partner is not a test of its own.
class TestComboboxScroll : public QObject {
    Q_OBJECT
private slots:
    void emission_data();
    void emission();
    void setupAppendsAndPlaces();
    void popupOpensWithAPlainListView();
    void popupIsBuiltWhenFirstWanted_data();
    void popupIsBuiltWhenFirstWanted();
    void sheetIsWornFromFirstShow_data();
    void sheetIsWornFromFirstShow();
    void leftAndRightWalkTheFocusGroup();

    void scrollOffsetsWalkBetweenLimits();
    void buttonsBeyondTenAreHiddenAfterResize();
    void scrollWithBarSlidesContent();
};

void TestComboboxScroll::emission_data()
{
    // Steps: "s<n>" setIndex(n), "u<n>" a change by other code (the user),
    // "f" setEmitFlag, "c" set current to none.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("emitted");
    QTest::newRow("setIndex silent") << QStringList{"s2"} << QList<int>{};
    QTest::newRow("setIndex then user") << QStringList{"s2", "u3"} << QList<int>{3};
    // Index 0 is current after setup, so setIndex(0) changes nothing. The user's change to 1 must
    // still be announced.
    QTest::newRow("setIndex to current then user") << QStringList{"s0", "u1"} << QList<int>{1};
    QTest::newRow("user twice") << QStringList{"u1", "u2"} << QList<int>{1, 2};
    QTest::newRow("setEmitFlag swallows next") << QStringList{"f", "u1", "u2"} << QList<int>{2};
    // An index that changes nothing must not leave the next user choice swallowed.
    QTest::newRow("setIndex out of range then user") << QStringList{"c", "s7", "u2"} << QList<int>{-1, 2};
    // Starting from a valid index, the out-of-range call must be silent as well, and the change to
    // 2 after it must get through.
    QTest::newRow("setIndex out of range from 0") << QStringList{"s7", "u2"} << QList<int>{2};
}

void TestComboboxScroll::emission()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, emitted);
    Combobox box;
    Combobox::setup(&box, "unused", 0, 0, 100, 24, "unused", {"a", "b", "c", "d"});
    QCOMPARE(box.index(), 0);
    // Attached after setup, whose own move to index 0 is therefore not in the list.
    QSignalSpy spy(&box, &Combobox::evt_indexChanged);
    for (const QString& step : steps) {
        // "u3" gives 3. For "f" and "c" the rest is empty and n is 0, which those steps do not
        // use.
        const int n = step.mid(1).toInt();
        if (step.startsWith('s')) {
            box.setIndex(n);
            // Suppression must have ended by the time setIndex returns, or it would swallow the
            // next change made by the user.
            QVERIFY(!box.suppressNextIndexSignal());
        } else if (step.startsWith('u')) {
            box.setCurrentIndex(n);
        } else if (step == "f") {
            // Must come before the call. It also makes the message a requirement: Qt Test fails
            // the test if the announced message never arrives.
            QTest::ignoreMessage(QtDebugMsg, "setEmitFlag");
            box.setEmitFlag();
        } else if (step == "c") {
            box.setCurrentIndex(-1);
        }
    }
    QCOMPARE(indexes(spy), emitted);
}

// setup adds to the items already there: "first" plus "x" and "y" makes three, with "y" at index
// 2. The style sheet passed to it is not applied, hence the check that "red" is absent.
void TestComboboxScroll::setupAppendsAndPlaces()
{
    Combobox box;
    box.addItem("first");
    Combobox::setup(&box, "text", 5, 6, 120, 26, "QComboBox{color:red;}", {"x", "y"});
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.itemText(2), QString("y"));
    QCOMPARE(box.geometry(), QRect(5, 6, 120, 26));
    QVERIFY(!box.styleSheet().contains("red"));
    QVERIFY(qobject_cast<QListView*>(box.view()));
}

void TestComboboxScroll::popupOpensWithAPlainListView()
{
    Combobox box;
    box.addItems({"a", "b"});
    box.show();
    box.showPopup();
    // Compares the exact class name, since a qobject_cast would also accept a subclass of
    // QListView. The second opening checks that the view is still a plain one after the popup was
    // hidden.
    QCOMPARE(box.view()->metaObject()->className(), "QListView");
    QCOMPARE(box.view()->model()->rowCount(), 2);
    box.hidePopup();
    box.showPopup();
    QCOMPARE(box.view()->metaObject()->className(), "QListView");
    box.hidePopup();
}

void TestComboboxScroll::popupIsBuiltWhenFirstWanted_data()
{
    QTest::addColumn<bool>("sizeAskedBefore");
    QTest::newRow("size first asked after the restyle") << false;
    QTest::newRow("size asked before the restyle") << true;
}

// The box is restyled through its window from 10 to 30 pixels, once with its size already asked
// and once without. Its size hints must then equal those of a box that had 30 pixels from the
// start, so a hint computed earlier may not survive the restyle.
void TestComboboxScroll::popupIsBuiltWhenFirstWanted()
{
    QFETCH(bool, sizeAskedBefore);
    QWidget window;
    window.setStyleSheet("Combobox{font-size:10px;}");
    auto* box = new Combobox(&window);
    box->addItems({"one", "two", "three"});
    // Placed, as every box of the window is: showing it asks no size.
    box->setGeometry(0, 0, 120, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // In the row that asks early, this records the hint at 10 pixels, and the later inequality
    // proves the hint really changed.
    const QSize small = sizeAskedBefore ? box->sizeHint() : QSize();
    window.setStyleSheet("Combobox{font-size:30px;}");
    // Lets pending events caused by the new sheet be handled before the box is examined.
    QApplication::processEvents();
    // Polished and restyled with no popup wanted: nothing built beneath it.
    if (!sizeAskedBefore)
        QVERIFY(box->findChildren<QWidget*>().isEmpty());

    // Its size follows the new font as a box styled so from the start.
    QWidget other;
    other.setStyleSheet("Combobox{font-size:30px;}");
    auto* fresh = new Combobox(&other);
    fresh->addItems({"one", "two", "three"});
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QCOMPARE(box->sizeHint(), fresh->sizeHint());
    QCOMPARE(box->minimumSizeHint(), fresh->minimumSizeHint());
    if (sizeAskedBefore)
        QVERIFY(box->sizeHint() != small);

    // The popup, built when opened, takes the box's font, and later changes.
    box->showPopup();
    QWidget* popup = box->view()->window();
    // view()->window() must be a popup window of its own; otherwise the font checks would read the
    // main window.
    QVERIFY(popup != &window);
    QCOMPARE(QFontInfo(popup->font()).pixelSize(), 30);
    box->hidePopup();
    // The popup is hidden but still exists, and must follow the change from 30 to 16 pixels
    // without being opened again.
    window.setStyleSheet("Combobox{font-size:16px;}");
    QApplication::processEvents();
    QCOMPARE(QFontInfo(popup->font()).pixelSize(), 16);
}

void TestComboboxScroll::sheetIsWornFromFirstShow_data()
{
    // How the box first meets the user, or a caller that needs its size.
    QTest::addColumn<QString>("first");
    QTest::newRow("shown with its window") << "window";
    QTest::newRow("shown later in a shown window") << "show";
    QTest::newRow("size asked while hidden") << "size";
    QTest::newRow("popup opened") << "popup";
    QTest::newRow("drawn in a window never shown") << "grab";
}

// The box takes its sheet from StyleSheetMap when constructed but puts it on later, when first
// shown, drawn, measured or opened. Each row triggers one of these and compares the result with a
// QComboBox given the same sheet directly.
void TestComboboxScroll::sheetIsWornFromFirstShow()
{
    QFETCH(QString, first);
    const QString sheet = "QComboBox{font-size:21px;color:#FF0000;background-color:#103050;"
                          "border:2px solid #30F030;padding:0px 12px 0px 3px;}";
    // The map entry is replaced just around the constructor and restored before the first check. A
    // failed check returns early, so a later restore could be skipped and affect other tests.
    const QString kept = StyleSheetMap.value("QComboBoxUniversal");
    StyleSheetMap["QComboBoxUniversal"] = sheet;
    QWidget window;
    window.resize(300, 100);
    auto* box = new Combobox(&window);
    StyleSheetMap["QComboBoxUniversal"] = kept;
    box->addItems({"first", "second"});
    box->setGeometry(10, 10, 140, 40);
    if (first != "window")
        box->hide();
    // The reference: a box styled so from the start.
    auto* styled = new QComboBox(&window);
    styled->setStyleSheet(sheet);
    styled->addItems({"first", "second"});
    // Same 140 by 40 size as the box under test, since the grabbed pictures are compared whole.
    styled->setGeometry(150, 10, 140, 40);
    if (first == "grab") {
        // A picture of a window never shown draws the box in its sheet.
        QCOMPARE(box->grab().toImage(), styled->grab().toImage());
        QCOMPARE(box->styleSheet(), sheet);
        return;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (first == "window") {
        QCOMPARE(box->styleSheet(), sheet);
    } else {
        // Polished with its window, yet holding no sheet of its own.
        QVERIFY(box->testAttribute(Qt::WA_WState_Polished));
        QVERIFY(box->styleSheet().isEmpty());
        // boxSheet() already reports the sheet that waits, while styleSheet() stays empty until
        // the box needs it.
        QCOMPARE(box->boxSheet(), sheet);
        if (first == "show") {
            box->show();
        } else if (first == "size") {
            // A hidden box must measure itself as if it wore the sheet, or a layout asking early
            // would get the wrong size.
            QCOMPARE(box->sizeHint(), styled->sizeHint());
            QCOMPARE(box->minimumSizeHint(), styled->minimumSizeHint());
            box->show();
        } else {
            box->show();
            box->showPopup();
            QCOMPARE(QFontInfo(box->view()->window()->font()).pixelSize(), 21);
            box->hidePopup();
        }
        QCOMPARE(box->styleSheet(), sheet);
    }
    QCOMPARE(box->sizeHint(), styled->sizeHint());
    QCOMPARE(QFontInfo(box->font()).pixelSize(), 21);
    QCOMPARE(box->grab().toImage(), styled->grab().toImage());
    // A sheet given later replaces the worn one at once.
    box->setBoxSheet("QComboBox{font-size:9px;}");
    QCOMPARE(QFontInfo(box->font()).pixelSize(), 9);
}

void TestComboboxScroll::leftAndRightWalkTheFocusGroup()
{
    auto* ui = UIGlobalConfig::instance();
    // Clears the shared focus state, so the test does not depend on what ran before.
    ui->reset();
    QWidget window;
    auto* box = new Combobox(&window);
    box->addItems({"a", "b"});
    auto* e1 = new QLineEdit(&window);
    auto* e2 = new QLineEdit(&window);
    e1->move(0, 30);
    e2->move(0, 60);
    window.show();
    // Keyboard focus needs an active window, so the test waits for activation before it uses the
    // group.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The order of the list is the walking order: Right takes the focus from box at 0 to e1 at 1.
    ui->setFocusGroup(5, {box, e1, e2});
    ui->activateFocusGroup(5);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Right);
    QTRY_VERIFY(e1->hasFocus());
    QCOMPARE(ui->focusIndex(), 1);
    box->setFocus();
    // setFocus moved the focus by hand, so the group is told where it is now. Left then counts
    // from 0 and wraps to e2.
    ui->setCurrentFocusWidget(box);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Left);  // from the first field wraps to the last
    QTRY_VERIFY(e2->hasFocus());
    // Resets the shared configuration while the widgets it was given still exist; they are
    // destroyed when the test returns.
    ui->reset();
}

// Each step is 5 and the range runs from 0 to -80. One step gives -5, fifteen more give -80, and a
// further one changes nothing. The content itself stays at (0, 0) while the offset walks.
void TestComboboxScroll::scrollOffsetsWalkBetweenLimits()
{
    WidgetScroll2 strip;
    strip.setGeometry(0, 87, 800, 30);
    QCOMPARE(strip.content()->geometry(), QRect(0, 0, 800, 30));
    strip.scrollPrevious();
    QCOMPARE(strip.offset(), 0);
    strip.scrollNext();
    QCOMPARE(strip.offset(), -5);
    for (int i = 0; i < 15; ++i)
        strip.scrollNext();
    QCOMPARE(strip.offset(), -80);
    strip.scrollNext();
    QCOMPARE(strip.offset(), -80);
    QCOMPARE(strip.content()->pos(), QPoint(0, 0));
    strip.scrollPrevious();
    QCOMPARE(strip.offset(), -75);
}

// addButton moves each button into the strip's content and places it by index: 0 at x 10, 1 at 60,
// 14 at 710. After a resize the first ten stay visible and 10 to 14 are hidden. item() gives null
// on either side of the range.
void TestComboboxScroll::buttonsBeyondTenAreHiddenAfterResize()
{
    QWidget window;
    window.resize(1200, 700);
    auto* strip = new WidgetScroll2(&window);
    strip->setGeometry(0, 87, 800, 30);
    for (int i = 0; i < 15; ++i) {
        auto* b = new PushButtonSystem(&window);
        b->resize(40, 20);
        strip->addButton(i, b);
        // QCOMPARE needs both sides to have the same type, hence the cast to QWidget*.
        QCOMPARE(b->parentWidget(), static_cast<QWidget*>(strip->content()));
        QCOMPARE(b->pos(), QPoint(10 + 50 * i, 5));
    }
    QCOMPARE(strip->count(), 15);
    QVERIFY(!strip->item(-1));
    QVERIFY(!strip->item(15));
    window.show();
    strip->resize(900, 30);
    // Waits with the event loop running, so the hiding may happen after resize() has returned.
    QTRY_VERIFY(strip->item(14)->isHidden());
    for (int i = 0; i < 15; ++i)
        QCOMPARE(strip->item(i)->isHidden(), i >= 10);
}

void TestComboboxScroll::scrollWithBarSlidesContent()
{
    WidgetScroll strip;
    strip.resize(910, 60);
    QCOMPARE(strip.scrollBar()->geometry(), QRect(0, 0, 910, 10));
    QCOMPARE(strip.scrollBar()->maximum(), 100);
    auto* content = new QWidget;
    content->resize(1910, 50);
    strip.setContent(content);
    QCOMPARE(content->pos(), QPoint(0, 10));
    strip.scrollBar()->setValue(50);
    QCOMPARE(strip.offset(), -50);
    // The content is 1910 - 910 = 1000 pixels wider than the strip and the bar has 100 steps, so
    // one step is 10 pixels and value 50 gives x -500. The y of 10 keeps it below the bar.
    QCOMPARE(content->pos(), QPoint(-500, 10));
}

QTEST_MAIN(TestComboboxScroll)
#include "test_combobox_scroll.moc"
