/*
 * Checks how a Widget scales its children when it is resized. The usual course is to size the
 * parent, place a child, call saveChildLayout() to record both, resize, and compare the child with
 * its recorded geometry times the new size over the old, taken separately across and down. The
 * record has to be taken before the resize it is measured against.
 */
#include "widgets/Widget.h"

#include <QFontInfo>
#include <QtTest>

// Qt Test runs the private slots as tests, except that the _data suffix makes
// scalesRecordedChild_data() the row source of scalesRecordedChild().
class TestWidgetLayout : public QObject {
    Q_OBJECT
private slots:
    void scalesRecordedChild_data();
    void scalesRecordedChild();
    void roundTripAtTwoSizes();
    void lateChildScalesFromSecondResize();
    void grandchildOfPlainContainerKeepsPixels();
    void nestedWidgetRelaysItsOwnChildren();
    void fontsKeepTheirSize();
    void recordGoesWithTheChild();
};

void TestWidgetLayout::scalesRecordedChild_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<QRect>("child");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("1.5x") << QSize(1200, 700) << QSize(1800, 1050) << QRect(100, 70, 300, 140)
                          << QRect(150, 105, 450, 210);
    // Across, the factor is 1000 / 1200: x 10 gives 8.33 + 0.5, cut to 8, and width 25 gives 20.83
    // + 0.5, cut to 21. Down, it is 1.
    QTest::newRow("narrow small") << QSize(1200, 700) << QSize(1000, 700) << QRect(10, 0, 25, 10)
                                  << QRect(8, 0, 21, 10);
    QTest::newRow("narrow wide") << QSize(1200, 700) << QSize(1000, 700) << QRect(100, 0, 50, 10)
                                 << QRect(83, 0, 42, 10);
    // Truncation toward zero after adding 0.5: -16.67 + 0.5 -> -16.
    QTest::newRow("negative x") << QSize(1200, 700) << QSize(1000, 700) << QRect(-20, 0, 50, 10)
                                << QRect(-16, 0, 42, 10);
}

void TestWidgetLayout::scalesRecordedChild()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QFETCH(QRect, child);
    QFETCH(QRect, expected);
    Widget parent;
    parent.resize(from);
    auto* c = new QWidget(&parent);
    c->setGeometry(child);
    parent.saveChildLayout();
    parent.resize(to);
    parent.show();  // the resize event arrives on show
    QTRY_COMPARE(c->geometry(), expected);
}

void TestWidgetLayout::roundTripAtTwoSizes()
{
    Widget parent;
    parent.resize(1200, 700);
    auto* c = new QWidget(&parent);
    c->setGeometry(134, 29, 98, 28);
    parent.saveChildLayout();
    parent.show();
    parent.resize(1800, 1050);
    // At 1.5 times, y 29 becomes 43.5 and rounds up to 44; the way back must still end at exactly
    // 29.
    QTRY_COMPARE(c->geometry(), QRect(201, 44, 147, 42));
    parent.resize(1200, 700);
    QTRY_COMPARE(c->geometry(), QRect(134, 29, 98, 28));
}

void TestWidgetLayout::lateChildScalesFromSecondResize()
{
    Widget parent;
    parent.resize(1200, 700);
    parent.saveChildLayout();
    parent.show();
    // Added after saveChildLayout(), so the first resize finds no record and stores this geometry
    // against 600 x 350; the second then doubles it.
    auto* late = new QWidget(&parent);
    late->setGeometry(120, 70, 60, 35);
    parent.resize(600, 350);
    QTRY_COMPARE(parent.size(), QSize(600, 350));
    QVERIFY(parent.layoutRecord(late));
    QCOMPARE(late->geometry(), QRect(120, 70, 60, 35));  // recorded, not moved
    parent.resize(1200, 700);
    QTRY_COMPARE(late->geometry(), QRect(240, 140, 120, 70));
}

void TestWidgetLayout::grandchildOfPlainContainerKeepsPixels()
{
    Widget parent;
    parent.resize(1200, 700);
    auto* container = new QWidget(&parent);
    container->setGeometry(0, 0, 600, 350);
    auto* grandchild = new QWidget(container);
    grandchild->setGeometry(10, 10, 50, 20);
    parent.saveChildLayout();
    parent.show();
    parent.resize(2400, 1400);
    // Waiting for the container to double proves that scaling has run, so the grandchild's
    // unchanged pixels mean something.
    QTRY_COMPARE(container->geometry(), QRect(0, 0, 1200, 700));
    QCOMPARE(grandchild->geometry(), QRect(10, 10, 50, 20));
}

void TestWidgetLayout::nestedWidgetRelaysItsOwnChildren()
{
    Widget parent;
    parent.resize(1200, 700);
    auto* page = new Widget(&parent);
    page->setGeometry(0, 0, 600, 350);
    auto* field = new QWidget(page);
    field->setGeometry(60, 35, 120, 70);
    // One call on the outer parent records the nested page's children too. Page then doubles from
    // 600 x 350, and field doubles with it.
    parent.saveChildLayout();
    QVERIFY(page->layoutRecord(field));
    parent.show();
    parent.resize(2400, 1400);
    QTRY_COMPARE(field->geometry(), QRect(120, 70, 240, 140));
}

void TestWidgetLayout::fontsKeepTheirSize()
{
    Widget parent;
    parent.resize(1200, 700);
    auto* c = new QWidget(&parent);
    QFont f = c->font();
    f.setPointSize(11);
    c->setFont(f);
    c->setGeometry(10, 10, 100, 20);
    parent.saveChildLayout();
    QCOMPARE(parent.layoutRecord(c)->font.pointSize(), 11);
    // The recorded pixel size is the one the font is drawn at, in points and in pixels.
    QCOMPARE(parent.layoutRecord(c)->fontPixelSize, QFontInfo(f).pixelSize());
    auto* sized = new QWidget(&parent);
    sized->setStyleSheet("QWidget{font-size:13px;}");
    // Applies the sheet's font now, so that the record taken next sees 13 pixels.
    sized->ensurePolished();
    parent.saveChildLayout();
    QCOMPARE(parent.layoutRecord(sized)->fontPixelSize, 13);
    parent.show();
    parent.resize(1800, 1050);
    // Width 100 turning into 150 shows the scaling is done before the font is checked.
    QTRY_COMPARE(c->width(), 150);
    QCOMPARE(c->font().pointSize(), 11);
}

void TestWidgetLayout::recordGoesWithTheChild()
{
    Widget parent;
    parent.resize(1200, 700);
    auto* c = new QWidget(&parent);
    parent.saveChildLayout();
    QVERIFY(parent.layoutRecord(c));
    // The parent lives on and nothing is saved again, so the deletion itself must drop the record;
    // afterwards c is only a lookup key.
    delete c;
    QVERIFY(!parent.layoutRecord(c));
}

QTEST_MAIN(TestWidgetLayout)
#include "test_widget_layout.moc"
