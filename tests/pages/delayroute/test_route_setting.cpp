// The input mixing matrix: the shared route table, level commits sending whole
// rows, the reset dialog, the source modes and the texts.
#include "app/GlobalFlags.h"
#include "app/UiDefaults.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "config/UIGlobalConfig.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/RouteRow.h"
#include "pages/delayroute/WidgetRouteInput.h"
#include "pages/delayroute/WidgetRouteInputItem.h"
#include "pages/delayroute/WidgetRouteSetting.h"
#include "tests/pages/delayroute/PageRequestLog.h"
#include "tests/pages/delayroute/PageTestSetup.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"

#include <QTimer>
#include <QtTest>
#include <memory>
#include <vector>

namespace {
void type(LineEditNum* edit, const QString& text)
{
    // Without this the typed digits would join the level already shown. Values out of range are
    // typed as they are, so that the page's own commit has to limit them.
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Clicks the named button of the reset dialog once it runs; records its texts.
void answerResetDialog(const QString& button, QStringList* texts = nullptr)
{
    // Call this before the click that opens the dialog. The click does not return while the modal
    // dialog runs, so the timer fires inside the dialog's own event loop and answers from there.
    QTimer::singleShot(0, [button, texts]() {
        auto* dialog = qobject_cast<DialogReset*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The texts are read while the dialog is still open. The caller's list is valid then,
        // because the caller is still waiting in its click.
        if (texts) {
            for (auto* b : dialog->findChildren<PushButtonSystem*>())
                texts->append(b->text());
            for (auto* l : dialog->findChildren<Label*>())
                texts->append(l->text());
        }
        // "close" is not the name of a button: reject() stands in for closing the window. Other
        // values are the object names by which the dialog's buttons are found.
        if (button == "close")
            dialog->reject();
        else
            QTest::mouseClick(dialog->findChild<PushButtonSystem*>(button), Qt::LeftButton);
    });
}
}  // namespace

// The page keeps its levels in the global RouteTable and its focus groups in UIGlobalConfig, so
// the tests can check the shown text, the stored byte and the sent request against each other.
// Table rows and items count from 0, setRouteRow() from 1.
class TestRouteSetting : public QObject {
    Q_OBJECT
    QTranslator m_translator;

private slots:
    void initTestCase() { loadPageResources(); }
    // Runs before each test and before each data row. reset() changes InputViewFlag and
    // sourceModes() changes g_uiDefaults, and both would otherwise reach the tests that run later.
    void init()
    {
        InputViewFlag = false;
        g_uiDefaults = UiDefaults();
        UIGlobalConfig::instance()->reset();
    }

    void freshPage()
    {
        WidgetRouteSetting page;
        PageRequestLog log(&page);
        log.clear();
        WidgetRouteInput* grid = page.routeInput();
        for (int r = 0; r < kRouteTableRows; ++r)
            for (int b = 0; b < RouteRow::kSize; ++b)
                QCOMPARE(int(RouteTable[r].bytes[b]), 100);
        for (int r = 0; r < kRouteTableRows; ++r) {
            for (int c = 0; c < kRouteMatrixColumns; ++c) {
                QCOMPARE(grid->item(r, c)->levelEdit()->text(), QString("100"));
                // isHidden() is asked because the page itself is never shown, which would make
                // isVisible() false for all cells. Rows 10 to 16 exist and have levels but are
                // hidden.
                QCOMPARE(grid->item(r, c)->isHidden(), r >= 10);
                QVERIFY(grid->item(r, c)->routeSwitch()->isHidden());
            }
        }
        QCOMPARE(grid->item(0, 8)->x(), 635);
        QCOMPARE(grid->item(0, 7)->x(), 556);
        QCOMPARE(grid->item(3, 0)->y(), 100);
        // 238 is all 17 rows of 14 cells; 102 is 17 rows of 6 cells. The hidden rows are counted
        // in both.
        QCOMPARE(grid->focusList(0).size(), 238);
        QCOMPARE(grid->focusList(1).size(), 102);
        QCOMPARE(grid->focusList(2).size(), 102);
        QCOMPARE(UIGlobalConfig::instance()->focusGroup(ROUTE_FOCUS_GROUP_1).size(), 102);
        QCOMPARE(log.size(), 0);
    }

    // The byte is not always the column: columns 0 to 9 match their byte, but column 10 goes to
    // byte 16 and column 13 to byte 21. A level is limited to 0..100 and rounded, so 150 is sent
    // as 100 and 42.6 as 43.
    void commitSendsTheWholeRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("value");
        QTest::newRow("BT-L of row 0") << 0 << 10 << "55" << 16 << 55;
        QTest::newRow("OPT-R of row 9") << 9 << 13 << "0" << 21 << 0;
        QTest::newRow("Hi-8 above the range") << 3 << 7 << "150" << 7 << 100;
        QTest::newRow("Low-2 below the range") << 4 << 9 << "-5" << 9 << 0;
        QTest::newRow("rounded") << 1 << 0 << "42.6" << 0 << 43;
    }

    void commitSendsTheWholeRow()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, byte);
        QFETCH(int, value);
        WidgetRouteSetting page;
        PageRequestLog log(&page);
        log.clear();
        type(page.routeInput()->item(row, column)->levelEdit(), typed);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).payloadType, int(PAYLOAD_ROUTE_ROW));
        // Row 9, for example, is sent to module 71 + 43 * 9 = 458.
        QCOMPARE(log.at(0).moduleId, 71 + 43 * row);
        QCOMPARE(int(log.at(0).command), 0xB7);
        // The whole row travels with each commit. Bytes other than the edited one keep 100,
        // including those without a column.
        for (int b = 0; b < RouteRow::kSize; ++b)
            QCOMPARE(int(log.at(0).payload[b]), b == byte ? value : 100);
    }

    void secondCommitCarriesBoth()
    {
        WidgetRouteSetting page;
        PageRequestLog log(&page);
        log.clear();
        type(page.routeInput()->item(2, 0)->levelEdit(), "10");
        // The second request must still hold the 10 of the first one: the row is built from the
        // stored table, not from the edited cell alone.
        type(page.routeInput()->item(2, 12)->levelEdit(), "20");
        QCOMPARE(log.size(), 2);
        QCOMPARE(int(log.at(1).payload[0]), 10);
        QCOMPARE(int(log.at(1).payload[20]), 20);
        QCOMPARE(int(RouteTable[2].bytes[20]), 20);
        QCOMPARE(int(RouteTable[3].bytes[20]), 100);
    }

    void onFlagsAreKept()
    {
        WidgetRouteSetting page;
        PageRequestLog log(&page);
        RouteRow row;
        // All bytes get the on flag and level 7, also those without a column, so that a lost flag
        // shows up anywhere in the row.
        for (uint8_t& b : row.bytes)
            b = 0x80 | 7;
        page.routeInput()->setRouteRow(5, row);
        QCOMPARE(page.routeInput()->item(4, 0)->levelEdit()->text(), QString("7"));
        log.clear();
        QCOMPARE(log.size(), 0);
        type(page.routeInput()->item(4, 3)->levelEdit(), "40");
        // The commit replaces the level and keeps the flag: 0x80 + 40 = 0xA8. Byte 14 has no
        // column and passes through as 0x87.
        QCOMPARE(int(log.at(0).payload[3]), 0xA8);
        QCOMPARE(int(log.at(0).payload[14]), 0x87);
        // Valid numbers are 1 to 17. The first and last rows are checked below because a number
        // moved into range would overwrite one of them.
        page.routeInput()->setRouteRow(0, row);
        page.routeInput()->setRouteRow(18, row);
        QCOMPARE(int(RouteTable[0].bytes[0]), 100);
        QCOMPARE(int(RouteTable[16].bytes[0]), 100);
    }

    void hiddenRowSendsFromCode()
    {
        WidgetRouteSetting page;
        PageRequestLog log(&page);
        log.clear();
        page.routeInput()->item(16, 0)->sendRouteRow();
        // Hiding a row does not stop it from sending: 71 + 43 * 16 = 759.
        QCOMPARE(log.at(0).moduleId, 759);
    }

    // The button decides the code that is sent, and the view decides which read follows. A code of
    // -1 marks the ways out that must send nothing.
    void reset_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("readType");
        QTest::newRow("clear, output view") << "clear" << false << 0xC0 << int(SYSTEM_READ_ALL_MODULES);
        QTest::newRow("clear, input view") << "clear" << true << 0xC0 << int(SYSTEM_READ_PASS_SETTING);
        QTest::newRow("default, output view") << "default" << false << 0xC1 << int(SYSTEM_READ_ALL_MODULES);
        QTest::newRow("default, input view") << "default" << true << 0xC1 << int(SYSTEM_READ_PASS_SETTING);
        QTest::newRow("cancel") << "cancel" << false << -1 << -1;
        QTest::newRow("title-bar close") << "close" << true << -1 << -1;
    }

    void reset()
    {
        QFETCH(QString, button);
        QFETCH(bool, inputView);
        QFETCH(int, code);
        QFETCH(int, readType);
        InputViewFlag = inputView;
        WidgetRouteSetting page;
        PageRequestLog log(&page);
        type(page.routeInput()->item(0, 0)->levelEdit(), "33");
        log.clear();
        // The signal hands over a raw pointer; the list takes ownership, so the request lives
        // until the checks are done.
        std::vector<std::unique_ptr<SystemData>> reads;
        connect(&page, &Widget::evt_systemFunc, this, [&reads](SystemData* d, bool isEmit) {
            QVERIFY(!isEmit);
            reads.emplace_back(d);
        });
        // Must come before the click, which blocks until the dialog has been answered.
        answerResetDialog(button);
        QTest::mouseClick(page.resetButton(), Qt::LeftButton);
        if (code < 0) {
            QCOMPARE(log.size(), 0);
            QCOMPARE(int(reads.size()), 0);
        } else {
            QCOMPARE(log.size(), 1);
            QCOMPARE(log.at(0).moduleId, int(MODULE_OUTPUT_RESET));
            QCOMPARE(log.at(0).payloadType, int(PAYLOAD_U8));
            QCOMPARE(int(log.at(0).payload[0]), code);
            QCOMPARE(int(reads.size()), 1);
            QCOMPARE(reads[0]->type, readType);
            QCOMPARE(reads[0]->tag, 2);
        }
        // The reset only sends its request and asks for a read; the typed 33 stays in the cell and
        // in the table.
        QCOMPARE(page.routeInput()->item(0, 0)->levelEdit()->text(), QString("33"));
        QCOMPARE(int(RouteTable[0].bytes[0]), 33);
        // The dialog is deleted later through an event, and the test does not return to the event
        // loop by itself. Without this call the old dialog would still be a child of the page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(page.findChildren<DialogReset*>().isEmpty());
    }

    void sourceModes()
    {
        WidgetRouteSetting page;
        PageRequestLog log(&page);
        WidgetRouteInput* grid = page.routeInput();
        UIGlobalConfig* ui = UIGlobalConfig::instance();
        QCOMPARE(ui->routeFocusList(), grid->focusList(0));
        // Mode 3 is above the range and ends up as mode 2, with that mode's focus list.
        grid->setSourceMode(3);
        QCOMPARE(grid->sourceMode(), 2);
        QCOMPARE(ui->routeFocusList(), grid->focusList(2));
        grid->setSourceMode(1);
        QCOMPARE(ui->routeFocusList(), grid->focusList(1));
        // The same mode again selects nothing: a changed group is not taken.
        ui->setFocusGroup(ROUTE_FOCUS_GROUP_1, {});
        grid->setSourceMode(1);
        QCOMPARE(ui->routeFocusList().size(), 102);
        // Choosing mode 0 has to enable a cell that was disabled before.
        grid->item(0, 2)->setEnabled(false);
        grid->setSourceMode(0);
        QVERIFY(grid->item(0, 2)->isEnabled());
        // With the gate at 0 the request for mode 2 is ignored and mode 0 stays.
        g_uiDefaults.routeModeGate = 0;
        grid->setSourceMode(2);
        QCOMPARE(grid->sourceMode(), 0);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("qm");
        QTest::newRow("English") << "english2";
        QTest::newRow("Russian") << "Russian";
    }

    void texts()
    {
        QFETCH(QString, qm);
        WidgetRouteSetting page;
        PageRequestLog log(&page);
        QVERIFY(useTranslation(m_translator, qm));
        page.retranslate();
        // The button and the dialog below keep their English texts under both translations, so
        // both data rows expect the same strings.
        QCOMPARE(page.resetButton()->text(), QString("RST"));
        QStringList texts;
        answerResetDialog("cancel", &texts);
        QTest::mouseClick(page.resetButton(), Qt::LeftButton);
        for (const char* t : {"  Tips", "Clear", "Default", "Cancel", "Output claer or restore to default"})
            QVERIFY2(texts.contains(QString::fromLatin1(t)), t);
        // The translator is a member used again by the next data row, so it must not stay
        // installed.
        QCoreApplication::removeTranslator(&m_translator);
    }
};

QTEST_MAIN(TestRouteSetting)
#include "test_route_setting.moc"
