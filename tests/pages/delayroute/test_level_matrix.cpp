// The level matrix page: its default rows, the three level paths that send a
// whole row, the source switches and volumes, and the focus wrap.
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/DialogRoute.h"
#include "tests/pages/delayroute/PageRequestLog.h"
#include "tests/pages/delayroute/PageTestSetup.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// The text is typed with real key presses, so the edit sees it as user input. clear() comes first
// because keyClicks() adds to what the edit already holds, and the Return at the end is what
// commits the value.
void type(LineEditNum* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
}  // namespace

// Each test builds its own page and a PageRequestLog on it, acts on the page's controls, then
// reads the recorded requests, so no state passes from one test to the next. Cell rows and columns
// count from 0, while the row numbers of rowRecord(), setRouteRow() and setRouteRowRecord() count
// from 1.
class TestLevelMatrix : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadPageResources(); }

    void defaultRows()
    {
        DialogRoute page;
        PageRequestLog log(&page);
        QCOMPARE(page.cell(0, 0)->text(), QString("100"));
        // The first cell reads 100 both before and after this call, so placing the grid must not
        // lose the default levels.
        page.initGrid();
        QCOMPARE(page.cell(0, 0)->text(), QString("100"));
        QCOMPARE(page.cell(0, 1)->text(), QString("0"));
        QCOMPARE(page.cell(1, 9)->text(), QString("100"));
        QCOMPARE(page.cell(8, 0)->text(), QString("100"));
        QCOMPARE(page.cell(0, 0)->geometry(), QRect(168, 108, 68, 34));
        // The 14 columns do not fill the 28 bytes of a row: columns 0 to 9 use bytes 0 to 9,
        // columns 10 and 11 use bytes 16 and 17, columns 12 and 13 use bytes 20 and 21. The bytes
        // listed here have no column and must stay 0.
        for (int r = 0; r < DialogRoute::kRows; ++r)
            for (int b : {10, 11, 12, 13, 14, 15, 18, 19, 22, 23, 24, 25, 26, 27})
                QCOMPARE(int(page.rowRecord(r + 1)->bytes[b]), 0);
        // Row 3 takes column 2 at full level: 0xE4 is 0x80 for on plus 100. Column 3 is on with
        // level 0, which leaves just 0x80.
        QCOMPARE(int(page.rowRecord(3)->bytes[2]), 0xE4);
        QCOMPARE(int(page.rowRecord(3)->bytes[3]), 0x80);
        // Both sides are pointers, so this checks that a row number past 10 falls back to the very
        // record of row 1.
        QCOMPARE(page.rowRecord(11), page.rowRecord(1));
    }

    // Each payload is a whole 28-byte row, split in the hex text as bytes 0-7, 8-9, 10-15, 16-17,
    // 18-19, 20-21 and 22-27. Only one byte differs from the default row: for the first case byte
    // 16 becomes 0xB2, which is 0x80 + 50.
    void levelPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("payload");
        // The default rows: 0xE4 (on, level 100) where the row takes a source
        // at full level, 0x80 (on, level 0) in the other column bytes, 0x00
        // in the bytes without a column.
        QTest::newRow("cell BT-L of CH3 to 50")
            << "cell" << 2 << QByteArray::fromHex("8080E48080808080" "E480" "000000000000" "B280" "0000" "E480" "000000000000");
        QTest::newRow("cell to 0 keeps the flag")
            << "cell0" << 2 << QByteArray::fromHex("8080E48080808080" "E480" "000000000000" "8080" "0000" "E480" "000000000000");
        // The byte takes the whole part of the level, 0x80 + 37 = 0xA5, although the texts checked
        // in levelPaths() round the same 37.6 up to 38.
        QTest::newRow("slider 37.6 on the first cell")
            << "slider" << 0 << QByteArray::fromHex("A580808080808080" "E480" "000000000000" "E480" "0000" "E480" "000000000000");
        QTest::newRow("level edit 12 on the first cell")
            << "edit" << 0 << QByteArray::fromHex("8C80808080808080" "E480" "000000000000" "E480" "0000" "E480" "000000000000");
    }

    void levelPaths()
    {
        QFETCH(QString, path);
        QFETCH(int, row);
        QFETCH(QByteArray, payload);
        DialogRoute page;
        PageRequestLog log(&page);
        page.initGrid();
        // Drops whatever initGrid() caused, so that entry 0 below is the request of the level
        // change.
        log.clear();
        // The cell paths type into column 10 of row 2. The slider and the level edit work on the
        // current cell, which is the first one as long as no other was chosen. The slider counts
        // in hundredths, so 3760 is level 37.6.
        if (path == "cell")
            type(page.cell(2, 10), "50");
        else if (path == "cell0")
            type(page.cell(2, 10), "0");
        else if (path == "slider")
            page.m_levelSlider->setValue(3760);
        else
            type(page.m_levelEdit, "12");
        // The slider, the level edit and the cell follow each other, yet one change must send one
        // request, not one for each control it updates.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).payloadType, int(PAYLOAD_ROUTE_ROW));
        // The module ids of the rows lie 43 apart: row 2 gives 71 + 86 = 157.
        QCOMPARE(log.at(0).moduleId, 71 + 43 * row);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(log.at(0).payload), RouteRow::kSize).toHex(), payload.toHex());
        if (path == "slider") {
            QCOMPARE(page.cell(0, 0)->text(), QString("38"));
            QCOMPARE(page.m_levelEdit->text(), QString("38"));
        }
        if (path == "cell")
            QCOMPARE(page.m_levelEdit->text(), QString("50"));
    }

    void focusWraps()
    {
        DialogRoute page;
        PageRequestLog log(&page);
        page.initGrid();
        page.show();
        // A widget gets the keyboard focus only in a window that is really up, so the test waits
        // for it before calling setFocus().
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.cell(0, 0)->setFocus();
        QTest::keyClick(page.cell(0, 0), Qt::Key_Left);
        // The focus may arrive a little later through the event loop, so the check is retried
        // instead of made once.
        QTRY_VERIFY(page.cell(9, 13)->hasFocus());
        QCOMPARE(page.m_currentCell, page.cell(9, 13));
        // End puts the cursor behind the last digit; the Right key then has no text left to cross
        // and leaves the cell, from the last one back to the first.
        QTest::keyClick(page.cell(9, 13), Qt::Key_End);
        QTest::keyClick(page.cell(9, 13), Qt::Key_Right);
        QTRY_VERIFY(page.cell(0, 0)->hasFocus());
    }

    void sourceSwitchesAreIndependent()
    {
        DialogRoute page;
        PageRequestLog log(&page);
        log.clear();
        QSignalSpy mirror(&page, &DialogRoute::evt_Route_Btn);
        // One click on switch 2 has three results: the button of the same index turns on,
        // evt_Route_Btn reports index 2 once, and module 53 + 2 = 55 gets the value 1.
        QTest::mouseClick(page.m_sourceSwitches[2], Qt::LeftButton);
        QVERIFY(page.m_sourceButtons[2]->isOn());
        QCOMPARE(mirror.size(), 1);
        QCOMPARE(mirror.at(0).at(0).toInt(), 2);
        QCOMPARE(log.at(0).moduleId, 55);
        QCOMPARE(int(log.at(0).payload[0]), 1);
        // Source 0 is on in a new page, so this click turns it off and sends 0. Switch 2 stays on,
        // which shows that the switches do not exclude each other.
        QTest::mouseClick(page.m_sourceSwitches[0], Qt::LeftButton);
        QCOMPARE(log.at(1).moduleId, 53);
        QCOMPARE(int(log.at(1).payload[0]), 0);
        QVERIFY(!page.m_sourceSwitches[1]->isOn());
        QVERIFY(page.m_sourceSwitches[2]->isOn());
    }

    void volumes()
    {
        DialogRoute page;
        PageRequestLog log(&page);
        log.clear();
        type(page.m_volumeEdits[3], "-12.5");
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).moduleId, 58);
        QCOMPARE(PageRequestLog::floatOf(log.at(0)), -12.5f);
        // The source number is not the index of the edit: number 0 belongs to edit 3, while number
        // 1 belongs to edit 1.
        page.on_upData_Edit_Volume(0, -3.0f);
        QCOMPARE(page.m_volumeEdits[3]->text(), QString("-3.0"));
        page.on_upData_Edit_Volume(1, -4.0f);
        QCOMPARE(page.m_volumeEdits[1]->text(), QString("-4.0"));
        // Number 5 has no edit, so the value must not land in any of them.
        page.on_upData_Edit_Volume(5, -9.0f);
        for (LineEditNum* e : page.m_volumeEdits)
            QVERIFY(e->text() != "-9.0");
        // Still the one request of the typed volume: values set through on_upData_Edit_Volume()
        // are shown but not sent back.
        QCOMPARE(log.size(), 1);
    }

    void rowsFromCode()
    {
        DialogRoute page;
        PageRequestLog log(&page);
        page.initGrid();
        // The seven words fill the 28 bytes lowest byte first. 0x03020140 puts 0x40 = 64 into byte
        // 0 and 3 into byte 3; the fifth word covers bytes 16 to 19, so 0x0A00 puts 10 into byte
        // 17, which is column 11.
        page.setRouteRow(3, 0x03020140, 0, 0, 0, 0x00000A00, 0, 0);
        QCOMPARE(page.cell(2, 0)->text(), QString("64"));
        QCOMPARE(page.cell(2, 3)->text(), QString("3"));
        QCOMPARE(page.cell(2, 11)->text(), QString("10"));
        RouteRow row;
        // Byte 21 belongs to column 13. The cell shows 77, without the on flag in the top bit.
        row.bytes[21] = 0x80 | 77;
        page.setRouteRowRecord(10, row);
        QCOMPARE(page.cell(9, 13)->text(), QString("77"));
        // A copy is needed because rowRecord() points at the page's own record, which would change
        // along with a stray write.
        const RouteRow before = *page.rowRecord(1);
        // Row numbers 0 and 11 lie just outside 1..10 and must be ignored. Rows 1 and 10 are
        // compared afterwards because a number moved to the nearest valid row would overwrite one
        // of them.
        page.setRouteRow(0, 1, 1, 1, 1, 1, 1, 1);
        page.setRouteRow(11, 1, 1, 1, 1, 1, 1, 1);
        page.setRouteRowRecord(11, row);
        QCOMPARE(std::memcmp(before.bytes, page.rowRecord(1)->bytes, RouteRow::kSize), 0);
        QCOMPARE(page.rowRecord(10)->bytes[21], quint8(0x80 | 77));
        QCOMPARE(page.rowRecord(0), page.rowRecord(1));
    }

    void texts()
    {
        DialogRoute page;
        PageRequestLog log(&page);
        page.retranslate(1);
        QCOMPARE(page.m_sourceButtons[0]->text(), QString("   High level"));
        page.retranslate(2);
        QCOMPARE(page.m_sourceButtons[3]->text(), QString::fromUtf8("   Блютуз"));
        // Going back from Russian must replace the text again, not just leave the last one
        // standing.
        page.retranslate(0);
        QCOMPARE(page.m_sourceButtons[3]->text(), QString("   Bluetooth"));
    }

    void resize()
    {
        DialogRoute page;
        PageRequestLog log(&page);
        page.initGrid();
        // The event goes straight to the page, with equal old and new sizes, so only the handler's
        // own placing is tested. It moves the first cell from 168, 108, where initGrid() put it,
        // to 97, 107, and leaves the levels alone.
        QResizeEvent e(QSize(1190, 550), QSize(1190, 550));
        QCoreApplication::sendEvent(&page, &e);
        QCOMPARE(page.cell(0, 0)->geometry(), QRect(97, 107, 65, 35));
        QCOMPARE(page.cell(0, 1)->text(), QString("0"));
        QCOMPARE(page.m_levelSlider->geometry(), QRect(820, 497, 176, 32));
        // The arguments are left, top, right and bottom with both edges included: 10 to 19 is 19 -
        // 10 + 1 = 10 pixels wide. At the design size nothing is scaled.
        QCOMPARE(page.scaledRect(10, 20, 19, 29), QRect(10, 20, 10, 10));
        // While this flag is set, a further resize event must do nothing: the nested one asks for
        // twice the size, and the slider keeps its place.
        page.m_resizing = true;
        QResizeEvent nested(QSize(2380, 1100), QSize(1190, 550));
        QCoreApplication::sendEvent(&page, &nested);
        QCOMPARE(page.m_levelSlider->geometry(), QRect(820, 497, 176, 32));
    }
};

QTEST_MAIN(TestLevelMatrix)
#include "test_level_matrix.moc"
