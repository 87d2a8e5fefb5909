// The title bar's small settings dialogs: Bluetooth PIN, power-on delay,
// sensitivity, factory reset, versions and source gains. Each is checked by
// the records it emits.
#include "tests/mainwindow/dialogs/DialogTestSupport.h"

#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/protocol/ModuleId.h"
#include "mainwindow/dialogs/DialogBluetoothPin.h"
#include "mainwindow/dialogs/DialogFactoryReset.h"
#include "mainwindow/dialogs/DialogPowerOnDelay.h"
#include "mainwindow/dialogs/DialogSensitivity.h"
#include "mainwindow/dialogs/DialogSourceGain.h"
#include "mainwindow/dialogs/DialogVersion.h"
#include "widgets/Label.h"
#include "widgets/LineEdit.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Filled by collect, which has to be a plain function because qInstallMessageHandler takes a
// function pointer that can't capture a local list.
QStringList g_log;
void collect(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    g_log << msg;
}
}  // namespace

// The dialogs are built directly, without a main window, and driven through their own widgets. A
// RecordSink connected to evt_dataChanged stands where the rest of the program would receive the
// records, so a test can count them and read their bytes.
class TestSettingsDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { DialogTestSupport::loadResources(); }

    // Letters and a space pass as well as digits. The last three rows are within four characters,
    // so they are refused for what they contain and not for their length.
    void pinAcceptance_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one") << "7" << true;
        QTest::newRow("four") << "0a Z" << true;
        QTest::newRow("five") << "12345" << false;
        QTest::newRow("tab") << "12\t" << false;
        QTest::newRow("accented") << QString::fromUtf8("12é") << false;
        QTest::newRow("two-byte characters") << QString::fromUtf8("蓝牙") << false;
    }
    void pinAcceptance()
    {
        QFETCH(QString, pin);
        QFETCH(bool, ok);
        QCOMPARE(DialogBluetoothPin::isAcceptablePin(pin), ok);
        DialogBluetoothPin d(0, false);
        // A new dialog shows no PIN and keeps OK disabled until an acceptable one is entered.
        QVERIFY(d.pinEdit()->text().isEmpty());
        QVERIFY(!d.okButton()->isEnabled());
        // The static rule judges the whole string, the button only what the edit kept. For "12345"
        // the rule says false, but the edit is left with "1234" and OK is expected to be enabled.
        d.pinEdit()->setText(pin);
        // The edit holds four characters at most.
        QCOMPARE(d.okButton()->isEnabled(), DialogBluetoothPin::isAcceptablePin(pin.left(4)));
    }

    // The PIN is shorter than four characters on purpose, so that the padding of the record shows.
    void pinSentAsFourBytesAndNeverLogged()
    {
        RecordSink sink;
        DialogBluetoothPin d(0, false);
        connect(&d, &DialogBluetoothPin::evt_dataChanged, &sink, &RecordSink::take);
        QSignalSpy accepted(&d, &DialogBluetoothPin::evt_pinAccepted);
        g_log.clear();
        QtMessageHandler previous = qInstallMessageHandler(collect);
        d.pinEdit()->setText(QStringLiteral("73"));
        d.okButton()->click();
        // Put back before the first check: a failing QCOMPARE returns from the function at once
        // and would leave collect installed for the tests that follow.
        qInstallMessageHandler(previous);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(sink.count(), 1);
        const RequestData* r = sink.at(0);
        QCOMPARE(r->moduleId, int(MODULE_BT_PIN));
        QCOMPARE(r->payloadType, int(PAYLOAD_RAW));
        QCOMPARE(r->rawLength, 4);
        QCOMPARE(int(r->command), int(CMD_WRITE));
        // Two characters and two zero bytes make up the four of rawLength. The fifth byte compared
        // lies just past them and must be zero too.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r->payload), 5), QByteArray("73\0\0\0", 5));
        QCOMPARE(accepted.count(), 1);
        // The signal carries the PIN as typed, without the padding of the record.
        QCOMPARE(accepted.at(0).at(0).toString(), QStringLiteral("73"));
        // Without a captured message the loop below would pass having checked nothing, so the
        // dialog has to log something while the handler is installed.
        QVERIFY(!g_log.isEmpty());
        for (const QString& line : qAsConst(g_log))
            QVERIFY2(!line.contains(QStringLiteral("73")), qPrintable(line));
    }

    // The PIN entered is an acceptable one, so it is Cancel and not a disabled OK that keeps the
    // record back.
    void pinCancelSendsNothing()
    {
        RecordSink sink;
        DialogBluetoothPin d(0, false);
        connect(&d, &DialogBluetoothPin::evt_dataChanged, &sink, &RecordSink::take);
        d.pinEdit()->setText(QStringLiteral("1234"));
        d.cancelButton()->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(sink.count(), 0);
    }

    void powerOnDelaySendsWholeCounts()
    {
        RecordSink sink;
        DialogPowerOnDelay d(7, 0, false);
        connect(&d, &DialogPowerOnDelay::evt_dataChanged, &sink, &RecordSink::take);
        QCOMPARE(sink.count(), 0);  // opening sends nothing
        QCOMPARE(d.edit()->text(), QStringLiteral("7"));
        // The slider counts in hundredths, the record in whole units: 1274 is 12.74 and goes out
        // as 12, low byte first, so payload[0] is 12 and payload[1] is 0. The edit drops the
        // fraction as well.
        d.slider()->setValue(1274);  // 12.74
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0)->moduleId, int(MODULE_POWER_ON_DELAY));
        QCOMPARE(sink.at(0)->payloadType, int(PAYLOAD_U16));
        QCOMPARE(int(sink.at(0)->payload[0]), 12);
        QCOMPARE(int(sink.at(0)->payload[1]), 0);
        QCOMPARE(d.edit()->text(), QStringLiteral("12"));
        d.edit()->setText(QStringLiteral("25"));
        // Called directly in place of the Enter key. The 25 entered is above the range and is
        // brought down to its top, 20, both in the record and in value().
        d.edit()->on_Enter();
        QCOMPARE(int(sink.last()->payload[0]), 20);
        QCOMPARE(d.value(), 20);
    }

    // A starting value above 20 is not brought down to the top as a typed one is: 30 opens at 0.
    void powerOnDelayOutOfRangeOpensAtZero()
    {
        DialogPowerOnDelay d(30, 0, false);
        QCOMPARE(d.value(), 0);
        QCOMPARE(d.slider()->value(), 0);
    }

    // "current" is the value the dialog is opened with and "shown" the row that must then be lit.
    // "caption" chooses whether the label or the button of "row" is clicked. Rows 0, 1 and 2 are
    // 6, 20 and 36 V, and a value outside them, such as 5 or -1, opens at row 1.
    void sensitivity_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("caption");
        QTest::addColumn<int>("row");
        QTest::newRow("selector 6 V") << 1 << 1 << false << 0;
        QTest::newRow("caption 36 V") << 0 << 0 << true << 2;
        // Clicking the row that is already lit still sends its record.
        QTest::newRow("selected row again") << 2 << 2 << false << 2;
        QTest::newRow("reported 5 opens at 20 V") << 5 << 1 << true << 1;
        QTest::newRow("negative opens at 20 V") << -1 << 1 << false << 0;
    }
    void sensitivity()
    {
        QFETCH(int, current);
        QFETCH(int, shown);
        QFETCH(bool, caption);
        QFETCH(int, row);
        RecordSink sink;
        DialogSensitivity d(current, 0, false);
        connect(&d, &DialogSensitivity::evt_dataChanged, &sink, &RecordSink::take);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(d.sensitivityButtons().at(k)->isOn(), k == shown);
        (caption ? d.sensitivityLabels() : d.sensitivityButtons()).at(row)->click();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0)->moduleId, int(MODULE_SENSITIVITY));
        QCOMPARE(sink.at(0)->payloadType, int(PAYLOAD_U8));
        QCOMPARE(int(sink.at(0)->payload[0]), row);
        // The row clicked is now the only one lit, so the one shown at opening must have gone out
        // unless it is the same.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(d.sensitivityButtons().at(k)->isOn(), k == row);
        QCOMPARE(d.current(), row);
    }

    void factoryResetCancelIsDefault()
    {
        // The last argument tells whether an amplifier is connected; with false the dialog is only
        // a notice without an OK button.
        DialogFactoryReset d(0, false, true);
        QVERIFY(d.cancelButton()->isDefault());
        QVERIFY(!d.okButton()->isDefault());
        // In a QDialog an autoDefault button becomes the default one when it gets the focus, so OK
        // must have this off too, or Enter could trigger the reset after tabbing to it.
        QVERIFY(!d.okButton()->autoDefault());
        RecordSink sink;
        connect(&d, &DialogFactoryReset::evt_dataChanged, &sink, &RecordSink::take);
        QSignalSpy reset(&d, &DialogFactoryReset::evt_resetUI);
        d.cancelButton()->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(sink.count(), 0);
        QCOMPARE(reset.count(), 0);
    }

    // The two views differ in the fourth step only: the output view announces a full reread with a
    // delay of 2500 ms, the input view sends a system request at once.
    void factoryResetSequence_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("output view") << false
                                     << QStringList{"volume", "loading", "data", "reread 2500", "resetUI", "dealUi"};
        QTest::newRow("input view") << true << QStringList{"volume", "loading", "data", "system", "resetUI", "dealUi"};
    }
    // Every signal notes its word in the one list sink.order, which is how the order between
    // different signals can be compared.
    void factoryResetSequence()
    {
        QFETCH(bool, inputView);
        QFETCH(QStringList, order);
        InputViewFlag = inputView;
        RecordSink sink;
        DialogFactoryReset d(0, false, true);
        connect(&d, &DialogFactoryReset::evt_delay5s_sendMian_Valume, &sink, [&] { sink.note("volume"); });
        // The receiver owns the SystemData it is handed, so this slot deletes it.
        connect(&d, &DialogFactoryReset::evt_tUI, &sink, [&](SystemData* s) {
            sink.note("loading");
            QCOMPARE(s->type, int(RESULT_SHOW_LOADING));
            QCOMPARE(s->value, 10);
            delete s;
        });
        connect(&d, &DialogFactoryReset::evt_dataChanged, &sink, &RecordSink::take);
        connect(&d, &DialogFactoryReset::evt_systemFunc, &sink, &RecordSink::takeSystem);
        connect(&d, &DialogFactoryReset::evt_rereadAllPending, &sink,
                [&](int ms) { sink.note(QStringLiteral("reread %1").arg(ms)); });
        connect(&d, &DialogFactoryReset::evt_resetUI, &sink, [&] { sink.note("resetUI"); });
        connect(&d, &DialogFactoryReset::evt_Factory_Reset_Deal_Ui, &sink, [&] { sink.note("dealUi"); });
        d.okButton()->click();
        // The flag is global and is cleared before the checks, since a failing one returns early
        // and would leave the input view set for later tests.
        InputViewFlag = false;
        QCOMPARE(sink.order, order);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(sink.at(0)->moduleId, int(MODULE_FACTORY_RESET));
        QCOMPARE(int(sink.at(0)->payload[0]), 0xCC);
        // In the output view no system request is made during the click, so systems has no front
        // element to look at there.
        if (inputView) {
            QCOMPARE(sink.systems.front()->type, int(SYSTEM_READ_PASS_SETTING));
            QCOMPARE(sink.systems.front()->tag, 2);
        }
        // The caller owns the request returned, hence the unique_ptr.
        std::unique_ptr<SystemData> reread(DialogFactoryReset::rereadAllRequest());
        QCOMPARE(reread->type, int(SYSTEM_READ_ALL_MODULES));
    }

    // With no amplifier there is nothing to confirm: okButton() is null, and the remaining button
    // closes the dialog as rejected without any of the reset's signals.
    void factoryResetWithoutAmplifierIsANotice()
    {
        RecordSink sink;
        DialogFactoryReset d(0, false, false);
        connect(&d, &DialogFactoryReset::evt_dataChanged, &sink, &RecordSink::take);
        connect(&d, &DialogFactoryReset::evt_systemFunc, &sink, &RecordSink::takeSystem);
        QSignalSpy reset(&d, &DialogFactoryReset::evt_resetUI);
        QSignalSpy loading(&d, &DialogFactoryReset::evt_tUI);
        QVERIFY(d.isNotice());
        QVERIFY(!d.okButton());
        QCOMPARE(d.warningLabel()->text(), QStringLiteral("No amplifier is connected."));
        d.cancelButton()->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(sink.count(), 0);
        QCOMPARE(int(sink.systems.size()), 0);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(loading.count(), 0);
    }

    void versionsArePlainText()
    {
        // The tags make the difference visible: a label left to detect the format itself would
        // take this text as rich text and hide them.
        const QString text = QStringLiteral("<b>R310</b>-ZQ-V1.66");
        DialogVersion firmware(DialogVersion::Firmware, text, 0, false);
        QCOMPARE(firmware.versionLabel()->text(), text);
        QCOMPARE(firmware.versionLabel()->textFormat(), Qt::PlainText);
        DialogVersion empty(DialogVersion::Firmware, QString(), 0, false);
        QVERIFY(empty.versionLabel()->text().isEmpty());
        // The software form ignores the text passed in and shows the program's own version, so the
        // literal below has to change together with it.
        DialogVersion software(DialogVersion::Software, text, 0, false);
        QCOMPARE(software.versionLabel()->text(), QStringLiteral("1.1.9_250829"));
    }

    // The three sources share one dialog class and differ in the module their record is addressed
    // to.
    void sourceGains_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("module");
        QTest::newRow("high level") << int(DialogSourceGain::HighLevel) << int(MODULE_GAIN_HIGH_LEVEL);
        QTest::newRow("bluetooth") << int(DialogSourceGain::Bluetooth) << int(MODULE_GAIN_BLUETOOTH);
        QTest::newRow("usb") << int(DialogSourceGain::Usb) << int(MODULE_GAIN_USB);
    }
    void sourceGains()
    {
        QFETCH(int, source);
        QFETCH(int, module);
        RecordSink sink;
        DialogSourceGain d(DialogSourceGain::Source(source), -6.0f);
        connect(&d, &DialogSourceGain::evt_dataChanged, &sink, &RecordSink::take);
        // Opening at -6 dB only shows the gain; a record goes out when it is changed.
        QCOMPARE(sink.count(), 0);
        d.on_sliderChanged(-12.34f);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0)->moduleId, module);
        QCOMPARE(sink.at(0)->payloadType, int(PAYLOAD_FLOAT));
        // The gain is sent in tenths of a dB, so -12.34 becomes -12.3. QCOMPARE compares floats
        // with a tolerance, so the bits need not match.
        QCOMPARE(RecordSink::floatOf(sink.at(0)), -12.3f);
        // The slider is in dB, like the edit beside it.
        d.slider()->setValue(-2050);
        // The slider's integer counts hundredths of a dB: -2050 is -20.5.
        QCOMPARE(RecordSink::floatOf(sink.last()), -20.5f);
        QCOMPARE(d.edit()->value(), -20.5f);
    }
};

QTEST_MAIN(TestSettingsDialogs)
#include "test_settings_dialogs.moc"
