// The delay link-group selector and the small delay widgets.
#include "pages/delayroute/DialogDelay_GroundBtn.h"
#include "pages/delayroute/Label_2.h"
#include "pages/delayroute/Link_Delay.h"
#include "pages/delayroute/WidgetPF.h"
#include "tests/pages/delayroute/PageTestSetup.h"
#include "widgets/PushButtonSwitch.h"
#include "tests/support/SheetLook.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Returns the indexes of the buttons that are on, in ascending order. Comparing with a one-element
// list therefore proves both that the expected button is on and that its neighbours are off.
QList<int> onButtons(const QList<PushButtonSwitch*>& buttons)
{
    QList<int> on;
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isOn())
            on.append(i);
    return on;
}
}  // namespace

class TestDelayWidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadPageResources(); }

    void groupClicks_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("emitted");
        QTest::newRow("3") << QList<int>{3} << QList<int>{3};
        // A click on the button that is already on reports its group again and leaves it on,
        // instead of toggling it off.
        QTest::newRow("3 twice") << QList<int>{3, 3} << QList<int>{3, 3};
        QTest::newRow("5 then x") << QList<int>{5, 0} << QList<int>{5, 0};
        // Button 0 stands for no group and is on from construction, yet a click on it is still
        // reported.
        QTest::newRow("x at the start") << QList<int>{0} << QList<int>{0};
    }

    void groupClicks()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, emitted);
        Link_Delay link;
        QCOMPARE(onButtons(link.buttons()), QList<int>{0});
        QSignalSpy spy(&link, &Link_Delay::evt_Channel_Delay_Link);
        for (int c : clicks)
            QTest::mouseClick(link.button(c), Qt::LeftButton);
        QCOMPARE(spy.size(), emitted.size());
        for (int i = 0; i < emitted.size(); ++i)
            QCOMPARE(spy.at(i).at(0).toInt(), emitted[i]);
        QCOMPARE(onButtons(link.buttons()), QList<int>{clicks.last()});
        QCOMPARE(link.group(), clicks.last());
    }

    void setGroupIsSilent()
    {
        Link_Delay link;
        QSignalSpy spy(&link, &Link_Delay::evt_Channel_Delay_Link);
        link.setGroup(4);
        QCOMPARE(onButtons(link.buttons()), QList<int>{4});
        QCOMPARE(link.group(), 4);
        // The selector has buttons 0 to 5, so 9 is refused: the group stays 4 and no signal goes
        // out.
        link.setGroup(9);
        QCOMPARE(link.group(), 4);
        QCOMPARE(spy.size(), 0);
        // Still connected afterwards.
        QTest::mouseClick(link.button(2), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(onButtons(link.buttons()), QList<int>{2});
    }

    void layoutAndStyles()
    {
        Link_Delay link;
        link.layoutButtons(1.5f, 1.0f);
        // The unscaled selector is 220 x 28 with a button 30 wide at every 35. A horizontal scale
        // of 1.5 gives 220 x 1.5 = 330, and button 2 starts at 2 x 35 x 1.5 = 105 with a width of
        // 45.
        QCOMPARE(link.size(), QSize(330, 28));
        QCOMPARE(link.button(2)->geometry(), QRect(105, 0, 45, 28));
        link.setGroup(2);
        link.updateItemStyles();
        QVERIFY(wearsSheet(link.button(2), StyleSheetMap["WidgetDelayItem_ON"]));
        QVERIFY(wearsSheet(link.button(1), StyleSheetMap["WidgetDelayItem_OFF"]));
        // Restyling changes the sheets and must leave the chosen group as it was.
        QCOMPARE(onButtons(link.buttons()), QList<int>{2});
    }

    void groundButtons()
    {
        DialogDelay_GroundBtn row;
        QCOMPARE(row.size(), QSize(150, 36));
        // Button 4 is the one on at the start.
        QCOMPARE(onButtons(row.buttons()), QList<int>{4});
        QSignalSpy spy(&row, &DialogDelay_GroundBtn::evt_btnclick);
        QTest::mouseClick(row.buttons()[1], Qt::LeftButton);
        QCOMPARE(onButtons(row.buttons()), QList<int>{1});
        QCOMPARE(spy.last().at(0).toInt(), 1);
        // As in the group selector, a second click on the same button keeps it on and is reported
        // once more.
        QTest::mouseClick(row.buttons()[1], Qt::LeftButton);
        QCOMPARE(onButtons(row.buttons()), QList<int>{1});
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.last().at(0).toInt(), 1);
        // Setting the button from code moves the highlight without a signal, so the count stays at
        // 2.
        row.setCurrent(3);
        QCOMPARE(onButtons(row.buttons()), QList<int>{3});
        QCOMPARE(spy.size(), 2);
        // A static helper that places a given widget at exactly these coordinates; the row takes
        // 70 x 20 in place of its 150 x 36.
        DialogDelay_GroundBtn::placeWidget(&row, 5, 6, 70, 20);
        QCOMPARE(row.geometry(), QRect(5, 6, 70, 20));
    }

    void labelShowsPlainText()
    {
        Label_2 label;
        // Text with markup has to appear literally, since a channel name is free text.
        label.setText("<b>CH1</b>");
        QCOMPARE(label.textFormat(), Qt::PlainText);
        WidgetPF panel;
        QVERIFY(panel.children().isEmpty());
    }
};

QTEST_MAIN(TestDelayWidgets)
#include "test_delay_widgets.moc"
