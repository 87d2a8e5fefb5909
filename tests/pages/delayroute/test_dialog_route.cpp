// The routing page: route masks from the matrix and into it, the input sources
// (High and Low level exclusive, dimmed columns, volumes) and the texts.
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/delayroute/SourceType.h"
#include "tests/pages/delayroute/PageRequestLog.h"
#include "tests/pages/delayroute/PageTestSetup.h"
#include "ShotCompare.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"
#include "tests/support/SheetLook.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// A dimmed button wears the half-transparent sheet of the state it is in.
bool dimmed(DialogRoute_2& page, int row, int column)
{
    PushButtonSwitchText* button = page.routeButton(row, column);
    const char* dim = button->isOn() ? "WidgetRouteNewItemEdit_ck1_Tran50" : "WidgetRouteNewItemEdit_ck2_Tran50";
    return wearsSheet(button, StyleSheetMap[dim]);
}

// Fills rows 0 to 5 through the same setter that takes received masks, so no request goes out.
// Rows 0, 1, 4 and 5 repeat one odd/even pattern; rows 2 and 3 differ only in the lowest four
// bits. For example 0x01110101 has bits 0, 8, 16, 20 and 24 set, which light columns 0, 4, 6, 8
// and 10.
void applyDefaults(DialogRoute_2& page)
{
    page.setRouteMask(0, 0x01110101);
    page.setRouteMask(4, 0x01110101);
    page.setRouteMask(1, 0x02220202);
    page.setRouteMask(5, 0x02220202);
    page.setRouteMask(2, 0x01110104);
    page.setRouteMask(3, 0x02220208);
}

// Reads the buttons rather than the stored mask, so a test can tell what is shown from what is
// kept. The columns come back in ascending order, which lets callers compare against a plain
// sorted list.
QList<int> onColumns(DialogRoute_2& page, int row)
{
    QList<int> on;
    for (int c = 0; c < kRouteColumns; ++c)
        if (page.routeButton(row, c)->isOn())
            on.append(c);
    return on;
}
}  // namespace

// Qt Test runs the private slots in declaration order and calls a slot ending in _data first, to
// supply the rows of the test of the same name. Each test builds its own page, so no switch, mask
// or volume carries over; only the resources loaded at the start are shared.
class TestDialogRoute : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and skips them all if it fails. The style
    // comparisons in later tests depend on the sheets loaded here.
    void initTestCase()
    {
        loadPageResources();
        // A dimmed look that equals the bright one could not be told apart.
        for (const char* state : {"ck1", "ck2"}) {
            const QString bright = StyleSheetMap[QString("WidgetRouteNewItemEdit_%1").arg(state)];
            const QString dim = StyleSheetMap[QString("WidgetRouteNewItemEdit_%1_Tran50").arg(state)];
            QVERIFY(!bright.isEmpty());
            QVERIFY(!dim.isEmpty());
            QVERIFY(bright != dim);
        }
    }

    void columnBits()
    {
        // Columns are consecutive but their bits are not: bits 4 to 7, 10 to 15, 18, 19, 22, 23
        // and everything from 26 up belong to no column. The masks in the other tests follow from
        // this table, for example column 9 is bit 21, or 0x00200000.
        const int bits[kRouteColumns] = {0, 1, 2, 3, 8, 9, 16, 17, 20, 21, 24, 25};
        for (int c = 0; c < kRouteColumns; ++c)
            QCOMPARE(routeBitOfColumn(c), bits[c]);
    }

    void pressSendsTheRowMask_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("presses");
        QTest::addColumn<quint32>("mask");
        QTest::newRow("OPT-R on") << 2 << QList<int>{9} << quint32(0x00200000);
        // Two presses of one button must cancel out, so the last request carries an empty mask
        // instead of a stale bit.
        QTest::newRow("OPT-R on, off") << 2 << QList<int>{9, 9} << quint32(0);
        QTest::newRow("Hi-1 and USB-R") << 0 << QList<int>{0, 11} << quint32(0x02000001);
        // Row 6 on the page is index 5 here. Columns 4 and 5 are bits 8 and 9, together 0x300.
        QTest::newRow("Low pair on row 6") << 5 << QList<int>{4, 5} << quint32(0x300);
    }

    void pressSendsTheRowMask()
    {
        QFETCH(int, row);
        QFETCH(QList<int>, presses);
        QFETCH(quint32, mask);
        DialogRoute_2 page;
        PageRequestLog log(&page);
        // Row 1 is not pressed in any data row, so its preset mask shows at the end whether a
        // press leaks into another row. The log is cleared afterwards so that only presses are
        // counted.
        page.setRouteMask(1, 0x02220202);
        log.clear();
        for (int c : presses)
            QTest::mouseClick(page.routeButton(row, c), Qt::LeftButton);
        // Each press sends one request with the whole row, not just the changed bit, so the last
        // one holds the final mask.
        QCOMPARE(log.size(), presses.size());
        QCOMPARE(log.last().payloadType, int(PAYLOAD_U32));
        // Module ids of the rows lie 43 apart starting at 71: row 0 is 71, row 2 is 157 and row 5
        // is 286.
        QCOMPARE(log.last().moduleId, 71 + 43 * row);
        QCOMPARE(int(log.last().command), 0xB7);
        QCOMPARE(PageRequestLog::u32Of(log.last()), mask);
        QCOMPARE(page.routeMask(row), mask);
        QCOMPARE(page.routeMask(1), quint32(0x02220202));
    }

    void defaultsShowWithoutSending()
    {
        DialogRoute_2 page;
        PageRequestLog log(&page);
        log.clear();
        applyDefaults(page);
        QCOMPARE(onColumns(page, 0), (QList<int>{0, 4, 6, 8, 10}));
        QCOMPARE(onColumns(page, 3), (QList<int>{3, 5, 7, 9, 11}));
        QCOMPARE(log.size(), 0);
        QCOMPARE(page.routeButton(0, 0)->text(), QString("ON"));
        QCOMPARE(page.routeButton(0, 1)->text(), QString("OFF"));
    }

    // A received mask is kept as it came, including bits without a column. Only a press rebuilds
    // the row from its twelve buttons, and then those extra bits are lost.
    void foreignBitsStayUntilTheRowIsBuilt()
    {
        DialogRoute_2 page;
        PageRequestLog log(&page);
        log.clear();
        page.setRouteMask(3, 0xFFFFFFFF);
        QCOMPARE(onColumns(page, 3).size(), 12);
        QCOMPARE(page.routeMask(3), quint32(0xFFFFFFFF));
        QCOMPARE(log.size(), 0);
        QTest::mouseClick(page.routeButton(3, 0), Qt::LeftButton);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).moduleId, 200);
        // All twelve column bits together give 0x0333030F; the press switches column 0 off, which
        // clears bit 0 and leaves 0x0333030E.
        QCOMPARE(PageRequestLog::u32Of(log.at(0)), quint32(0x0333030E));
        QCOMPARE(page.routeMask(3), quint32(0x0333030E));
    }

    void hiddenRowsAndOutsideRows()
    {
        DialogRoute_2 page;
        PageRequestLog log(&page);
        // isHidden() is used because the page itself is not shown: isVisible() would be false for
        // each button, while isHidden() is true only for those hidden on their own account.
        QVERIFY(page.routeButton(6, 0)->isHidden());
        QVERIFY(page.routeButton(7, 11)->isHidden());
        // A hidden row still stores its mask, so values received for it can be read back.
        page.setRouteMask(6, 0x00110011);
        QCOMPARE(page.routeMask(6), quint32(0x00110011));
        // Indexes 8..11 arrive from the amplifier's channel records: ignored.
        for (int out : {8, 11, -1, 1000}) {
            page.setRouteMask(out, 0x12345678);
            QCOMPARE(page.routeMask(out), quint32(0));
        }
        // Confirms that none of the ignored indexes wrapped or spilled into a real row; only row 6
        // holds what was set above.
        for (int r = 0; r < DialogRoute_2::kRows; ++r)
            QCOMPARE(page.routeMask(r), r == 6 ? quint32(0x00110011) : quint32(0));
    }

    // Each row gives the state before, the pressed button (0 High, 1 Low), the state after and the
    // single request expected. Switching one source on turns the other off, but only the pressed
    // source is sent: from (on,off), pressing Low sends module 54 with 1 and nothing for 53.
    void highAndLowAreExclusive_data()
    {
        QTest::addColumn<bool>("highOn");
        QTest::addColumn<bool>("lowOn");
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("highAfter");
        QTest::addColumn<bool>("lowAfter");
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("value");
        QTest::newRow("(on,off) High") << true << false << 0 << false << false << 53 << 0;
        QTest::newRow("(on,off) Low") << true << false << 1 << false << true << 54 << 1;
        QTest::newRow("(off,on) High") << false << true << 0 << true << false << 53 << 1;
        QTest::newRow("(off,on) Low") << false << true << 1 << false << false << 54 << 0;
        QTest::newRow("(off,off) High") << false << false << 0 << true << false << 53 << 1;
        QTest::newRow("(off,off) Low") << false << false << 1 << false << true << 54 << 1;
        // Both on can only come from outside, since the setter does not enforce exclusion. A press
        // then just switches the pressed source off and leaves the other on.
        QTest::newRow("(on,on) High") << true << true << 0 << false << true << 53 << 0;
        QTest::newRow("(on,on) Low") << true << true << 1 << true << false << 54 << 0;
    }

    void highAndLowAreExclusive()
    {
        QFETCH(bool, highOn);
        QFETCH(bool, lowOn);
        QFETCH(int, press);
        QFETCH(bool, highAfter);
        QFETCH(bool, lowAfter);
        QFETCH(int, module);
        QFETCH(int, value);
        DialogRoute_2 page;
        PageRequestLog log(&page);
        // Setting the switches from code must come before the clear and the spy, so that the
        // counts below cover the mouse click alone.
        page.setSourceSwitch(SOURCE_TYPE_HIGH, highOn);
        page.setSourceSwitch(SOURCE_TYPE_LOW, lowOn);
        log.clear();
        QSignalSpy mirror(&page, &DialogRoute_2::evt_Route_Btn);
        QTest::mouseClick(page.sourceSwitchButton(press), Qt::LeftButton);
        QCOMPARE(page.sourceSwitch(SOURCE_TYPE_HIGH), int(highAfter));
        QCOMPARE(page.sourceSwitch(SOURCE_TYPE_LOW), int(lowAfter));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).moduleId, module);
        QCOMPARE(log.at(0).payloadType, int(PAYLOAD_U8));
        QCOMPARE(int(log.at(0).payload[0]), value);
        // The signal fires once per click and carries the index of the pressed button, even when
        // the click also switches the other source off.
        QCOMPARE(mirror.size(), 1);
        QCOMPARE(mirror.at(0).at(0).toInt(), press);
        // The columns of each source follow its switch.
        QCOMPARE(dimmed(page, 0, 0), !highAfter);
        QCOMPARE(dimmed(page, 5, 3), !highAfter);
        QCOMPARE(dimmed(page, 0, 4), !lowAfter);
        QCOMPARE(dimmed(page, 2, 5), !lowAfter);
    }

    void otherSourcesAreIndependent()
    {
        DialogRoute_2 page;
        PageRequestLog log(&page);
        page.setSourceSwitch(SOURCE_TYPE_OPTICAL, 1);
        log.clear();
        // The switch was set on above, so this click turns it off: the request carries 0 and
        // columns 8 and 9 dim, while the High columns stay bright.
        QTest::mouseClick(page.sourceSwitchButton(2), Qt::LeftButton);
        QCOMPARE(log.at(0).moduleId, 55);
        QCOMPARE(int(log.at(0).payload[0]), 0);
        QVERIFY(dimmed(page, 0, 8));
        QVERIFY(dimmed(page, 5, 9));
        QVERIFY(!dimmed(page, 0, 0));
        QCOMPARE(page.sourceSwitch(SOURCE_TYPE_HIGH), 1);
        // A dimmed button still toggles and sends its row.
        QTest::mouseClick(page.routeButton(1, 8), Qt::LeftButton);
        QCOMPARE(log.last().moduleId, 114);
        QCOMPARE(PageRequestLog::u32Of(log.last()), quint32(0x00100000));
        // Module ids do not rise with the button index: the fourth button is 51. Only the id is
        // checked, as the value sent depends on the state left by earlier clicks.
        const int ids[] = {53, 54, 55, 51, 57};
        for (int k = 0; k < 5; ++k) {
            QTest::mouseClick(page.sourceSwitchButton(k), Qt::LeftButton);
            QCOMPARE(log.last().moduleId, ids[k]);
        }
    }

    void titleBarPressIsNotMirroredBack()
    {
        DialogRoute_2 page;
        PageRequestLog log(&page);
        log.clear();
        QSignalSpy mirror(&page, &DialogRoute_2::evt_Route_Btn);
        // Index 4 toggles the switch from off to on and sends it as a page click would, but
        // without the signal, which would otherwise carry the press back to where it came from.
        // Index 5 is past the last source and does nothing, hence one request in total.
        page.mirrorSourceClick(4);
        page.mirrorSourceClick(5);
        QCOMPARE(mirror.size(), 0);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).moduleId, 57);
        QCOMPARE(int(log.at(0).payload[0]), 1);
    }

    void volumes()
    {
        DialogRoute_2 page;
        PageRequestLog log(&page);
        log.clear();
        // Selecting a source only chooses what the slider and its edit act on, so nothing is sent.
        QTest::mouseClick(page.m_sourceSelectButtons[3], Qt::LeftButton);
        QCOMPARE(log.size(), 0);
        // The slider counts in hundredths: -1250 stands for -12.5. One move updates the source's
        // own edit, the shared edit and the stored volume, and sends a single request.
        page.m_volumeSlider->setValue(-1250);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).moduleId, 58);
        QCOMPARE(PageRequestLog::floatOf(log.at(0)), -12.5f);
        QCOMPARE(page.m_sourceVolumeEdits[3]->text(), QString("-12.5"));
        QCOMPARE(page.m_volumeEdit->text(), QString("-12.5"));
        QCOMPARE(page.sourceVolume(SOURCE_TYPE_BLUETOOTH), -12.5f);

        // The edit beside the slider sends the selected source too, once.
        QTest::mouseClick(page.m_sourceSelectButtons[4], Qt::LeftButton);
        page.m_volumeEdit->clear();
        QTest::keyClicks(page.m_volumeEdit, "-3");
        QTest::keyClick(page.m_volumeEdit, Qt::Key_Return);
        // The first request came from the slider, so 2 means that selecting, clearing and typing
        // sent nothing and that Return sent exactly one.
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(1).moduleId, 64);
        QCOMPARE(PageRequestLog::floatOf(log.at(1)), -3.0f);

        // Clicking the selected name button again changes nothing.
        QTest::mouseClick(page.m_sourceSelectButtons[4], Qt::LeftButton);
        QVERIFY(page.m_sourceSelectButtons[4]->isOn());
        QCOMPARE(log.size(), 2);
        // Going back to source 3 must show its own -12.5 again, not the -3 just entered for source
        // 4.
        QTest::mouseClick(page.m_sourceSelectButtons[3], Qt::LeftButton);
        QCOMPARE(page.m_volumeEdit->text(), QString("-12.5"));
        for (int k = 0; k < 5; ++k)
            QCOMPARE(page.m_sourceSelectButtons[k]->isOn(), k == 3);
    }

    // Values set through the setters change the display and the stored state but are not sent
    // back, which the empty log at the end confirms.
    void valuesFromTheAmplifier()
    {
        DialogRoute_2 page;
        PageRequestLog log(&page);
        log.clear();
        page.setSourceSwitch(1, 1);
        QCOMPARE(page.sourceSwitchButton(0)->isOn(), true);
        page.setSourceSwitch(SOURCE_TYPE_LOW, 1);
        QCOMPARE(page.sourceSwitch(1), 1);
        page.setSourceSwitch(SOURCE_TYPE_HIGH, 0);
        QVERIFY(dimmed(page, 0, 0));
        // A value other than 0 and 1 affects the two displays differently: the button stays off,
        // but the columns are no longer dimmed.
        page.setSourceSwitch(SOURCE_TYPE_HIGH, 5);
        QVERIFY(!page.sourceSwitchButton(0)->isOn());
        QVERIFY(!dimmed(page, 0, 0));

        // A volume for a source that is not selected fills that source's own edit; it neither
        // changes the selection nor touches the shared edit.
        page.setSourceVolume(SOURCE_TYPE_BLUETOOTH, -3.0f);
        QCOMPARE(page.m_sourceVolumeEdits[3]->text(), QString("-3.0"));
        QVERIFY(!page.m_sourceSelectButtons[3]->isOn());
        QCOMPARE(page.m_volumeEdit->text(), QString("0.0"));
        // Type 1 is left out because it has no volume of its own here: reading it below returns
        // the -4 stored for type 3. The shared edit ends at -2.0, the value of type 2, since
        // button 0 remains selected throughout.
        const int types[] = {0, 2, 3, 4, 5};
        const float dB[] = {-1, -2, -4, -5, -6};
        for (int i = 0; i < 5; ++i)
            page.setSourceVolume(types[i], dB[i]);
        QCOMPARE(page.m_volumeEdit->text(), QString("-2.0"));
        for (int k = 0; k < 5; ++k)
            QCOMPARE(page.m_sourceSelectButtons[k]->isOn(), k == 0);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(page.sourceVolume(types[i]), dB[i]);
        QCOMPARE(page.sourceVolume(1), -4.0f);
        QCOMPARE(log.size(), 0);
    }

    // Language 2 is Russian, while 0 and 1 both give the English texts checked here. Switching
    // back to 0 proves that the labels are set anew each time. The leading spaces are part of the
    // labels and are compared too.
    void texts()
    {
        DialogRoute_2 page;
        PageRequestLog log(&page);
        page.setRouteMask(0, 0x1);
        page.retranslate(1);
        QCOMPARE(page.routeButton(0, 0)->text(), QString("ON"));
        QCOMPARE(page.m_sourceSelectButtons[0]->text(), QString("   High level"));
        page.retranslate(2);
        QCOMPARE(page.routeButton(0, 0)->text(), QString::fromUtf8("ВКЛ"));
        QCOMPARE(page.routeButton(0, 1)->text(), QString::fromUtf8("ВЫКЛ"));
        const QStringList ru = {QString::fromUtf8("  Высокий ур."), QString::fromUtf8("  Низкий ур."),
                                QString::fromUtf8("   Оптика"), QString::fromUtf8("   Блютуз"), "   USB"};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(page.m_sourceSelectButtons[k]->text(), ru[k]);
        page.retranslate(0);
        QCOMPARE(page.routeButton(0, 0)->text(), QString("ON"));
        QCOMPARE(page.routeButton(0, 1)->text(), QString("OFF"));
        QCOMPARE(page.m_sourceSelectButtons[3]->text(), QString("   Bluetooth"));
    }

    void resizeAtDesignSizeTakesTheStoreStyles()
    {
        DialogRoute_2 page;
        PageRequestLog log(&page);
        const QRect before = page.routeButton(2, 3)->geometry();
        // The event is sent directly with equal old and new sizes, so the handler runs at scale 1:
        // the sheets must be applied and the geometry must not drift.
        QResizeEvent e(QSize(1190, 550), QSize(1190, 550));
        QCoreApplication::sendEvent(&page, &e);
        QCOMPARE(page.routeButton(2, 3)->geometry(), before);
        QVERIFY(wearsSheet(page.m_columnHeaders[0], StyleSheetMap["WidgetRouteNewBtnCH_X_Y"]));
        QVERIFY(wearsSheet(page.m_volumeEdit, StyleSheetMap["WidgetRouteNewSliderEdit"]));
        QVERIFY(wearsSheet(page.routeButton(0, 0), StyleSheetMap["WidgetRouteNewItemEdit_ck2"]));
        // The Low source is off on a new page, so column 4 takes the dimmed sheet although column
        // 0 in the same row takes the bright one.
        QVERIFY(wearsSheet(page.routeButton(0, 4), StyleSheetMap["WidgetRouteNewItemEdit_ck2_Tran50"]));
        // While this flag is set the handler must ignore resize events. The nested event doubles
        // the size, so any scaling would show in the button's geometry.
        page.m_resizing = true;
        QResizeEvent nested(QSize(2380, 1100), QSize(1190, 550));
        QCoreApplication::sendEvent(&page, &nested);
        QCOMPARE(page.routeButton(2, 3)->geometry(), before);
    }

    void render_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("shot");
        QTest::newRow("English") << 0 << "route_page_en";
        QTest::newRow("Russian") << 2 << "route_page_ru";
    }

    void render()
    {
        QFETCH(int, language);
        QFETCH(QString, shot);
        QWidget window;
        window.setObjectName("w");
        // The #w selector keeps the background on the window alone; a bare rule would cascade to
        // the page's widgets and change the picture.
        window.setStyleSheet("QWidget#w{background-color:#0C101B;}");
        window.resize(1200, 560);
        auto* page = new DialogRoute_2(&window);
        // A window of 1200 by 560 leaves a 5 pixel margin around a page of 1190 by 550.
        page->move(5, 5);
        applyDefaults(*page);
        page->setSourceSwitch(SOURCE_TYPE_OPTICAL, 1);
        page->setSourceVolume(SOURCE_TYPE_BLUETOOTH, -6.5f);
        page->retranslate(language);
        window.show();
        // The picture is taken only once the window is exposed, since before that layout and
        // painting may not be finished.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DSP_COMPARE_SHOT(renderedPage(&window), shot);
    }
};

QTEST_MAIN(TestDialogRoute)
#include "test_dialog_route.moc"
