// The title bar's records against the simulated amplifier: the bar's record
// signals go to the device link as start-up wires the window's (queued), and
// the frames the amplifier received are checked.
#include "app/GlobalFlags.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemResult.h"
#include "communication/records/FrameCommand.h"
#include "device/ModuleAddressTable.h"
#include "device/VirtualDeviceManager.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/RV279SystemData.h"
#include "mainwindow/WidgetTitle_2.h"
#include "mainwindow/dialogs/DialogFactoryReset.h"
#include "mainwindow/dialogs/DialogMode.h"
#include "mainwindow/dialogs/DialogNoise.h"
#include "mainwindow/dialogs/DialogNoiseThreshold.h"
#include "mainwindow/dialogs/DialogSensitivity.h"
#include "mainwindow/dialogs/DialogSourceGain.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChoose.h"
#include "widgets/PushButtonSystem.h"
#include "tests/device/DeviceLinkFixture.h"
#include "tests/mainwindow/TitleBarFixture.h"
#include "widgets/Combobox.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonTitle.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace {
using Timings = VirtualDeviceRV278Executor::Timings;
Timings quick()
{
    return Timings{800, 1900, 200, 50};
}

// Renders a frame as lowercase hex: address 00 06 with payload 83 00 00 00 becomes
// "0006/83000000". Prefixes handed to the search must be lowercase too. The command is left out,
// so a read and a write to one address can look alike; where it matters, a test compares the
// frame's command itself.
QString wire(const AmplifierFrame& f)
{
    return QString::asprintf("%02x%02x/", f.addressHi, f.addressLo) + QString::fromLatin1(f.payload.toHex());
}

// Index of the first frame after `from` that starts with `prefix`, or -1.
int findFrame(const DeviceLinkFixture& f, const QString& prefix, int from = 0)
{
    // One snapshot serves the whole search, so the size and the elements belong to the same list
    // and the returned index fits the log's order.
    const QList<AmplifierFrame> frames = f.amp->frames();
    for (int i = from; i < frames.size(); ++i)
        if (wire(frames.at(i)).startsWith(prefix))
            return i;
    return -1;
}

// Repeats the search until a frame matches or the time is up. The wait runs the event loop, which
// is also what delivers the bar's queued records to the device link. A frame already in the log
// counts at once, so pass `from` when only later frames are meant.
bool waitFrame(const DeviceLinkFixture& f, const QString& prefix, int from = 0, int timeoutMs = 10000)
{
    return QTest::qWaitFor([&]() { return findFrame(f, prefix, from) >= 0; }, timeoutMs);
}

// The start of a frame to a module: its address, then payload bytes.
QString frameTo(int moduleId, const QByteArray& payload = QByteArray())
{
    // With no payload the result is just "hhll/", which matches whatever the module was sent. With
    // payload bytes it is still a prefix, so a longer payload that begins with them matches too.
    const ModuleAddress a = ModuleAddressTable::at(moduleId);
    return QString::asprintf("%02x%02x/", a.hi, a.lo) + QString::fromLatin1(payload.toHex());
}

// Holds reads and writes alike, so a count of its size covers both.
QList<AmplifierFrame> framesOf(const DeviceLinkFixture& f, int moduleId)
{
    const ModuleAddress a = ModuleAddressTable::at(moduleId);
    return f.framesTo(a.hi, a.lo);
}

// Debug lines of the program, collected while a LogCapture lives.
QStringList* g_logLines = nullptr;
QtMessageHandler g_previousHandler = nullptr;
// A message handler is a plain function pointer and carries no object, hence the two globals. Each
// line is stored and then passed on, so the normal test output stays complete.
void captureLog(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_logLines)
        g_logLines->append(text);
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}
// Only one may live at a time: a second would save captureLog as the previous handler, and
// captureLog would then call itself without end. The global points at this object's own list, so
// it must not be copied or moved either.
struct LogCapture {
    QStringList lines;
    LogCapture()
    {
        // Set before the handler goes in, so the first message already finds its list.
        g_logLines = &lines;
        g_previousHandler = qInstallMessageHandler(captureLog);
    }
    ~LogCapture()
    {
        // The reverse of the constructor: the old handler returns first, then the list is let go.
        qInstallMessageHandler(g_previousHandler);
        g_logLines = nullptr;
    }
    // Callers pass the text up to the value, so a line counts whatever number it reports.
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& l : lines)
            n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }
};
}  // namespace

// Each test gets a fresh amplifier link and a fresh bar. A test works a control, slot or menu
// entry of the bar, lets the event loop carry the queued record to the device, and then looks in
// the amplifier's log for the frame. The window's part, such as reporting the connection status
// back to the bar, is played by the test itself.
class TestTitleBarDevice : public QObject {
    Q_OBJECT
    std::unique_ptr<DeviceLinkFixture> f;
    // Held by pointer because noiseAutoOutlived() destroys the bar in the middle of a measurement
    // and then checks for null.
    std::unique_ptr<WidgetTitle_2> bar;
    QList<SystemData*> shown;  // evt_tUI records, owned here as by the window

    // Connects through the fixture and tells the bar, as the window does.
    bool connectBar()
    {
        if (!f->connectAndRead())
            return false;
        bar->setConnectStatus(true);
        if (!QTest::qWaitFor([this]() { return bar->isConnected(); }, 5000))
            return false;
        // Drops the frames of the connection and its first read, so a search from index 0 meets
        // only what the test itself caused.
        f->amp->clearLog();
        return true;
    }

    // The amplifier acknowledges the measurement command (with its reading)
    // or stays silent; the acknowledgement sets the bar's flag as the window
    // does.
    void answerNoiseAuto(bool acknowledge)
    {
        const ModuleAddress a = ModuleAddressTable::at(MODULE_NOISE_AUTO);
        // Claims the measurement command in both cases by returning true; when no reply is
        // appended, the amplifier stays silent. Frames to other addresses return false and are
        // left alone.
        f->amp->addFrameHandler([a, acknowledge](const AmplifierFrame& fr, QList<QByteArray>* replies) {
            if (fr.addressHi != a.hi || fr.addressLo != a.lo)
                return false;
            // Keeps the first seven bytes of the ordinary acknowledgement and puts the reading,
            // -48 as a float, behind them.
            if (acknowledge)
                replies->append(AmplifierFrame::ackReply(fr, true).left(7) + DeviceLinkFixture::floatBytes(-48));
            return true;
        });
        // The bar is also the context object of the connection below, so the connection ends with
        // the bar and the raw pointer is not used after that.
        WidgetTitle_2* b = bar.get();
        connect(f->device, &VirtualDeviceManager::evt_updateUi, b, [b](RequestData* d) {
            if (d->moduleId == MODULE_NOISE_AUTO)
                b->acknowledgeNoiseAuto();
        });
    }

private slots:
    void initTestCase() { TitleBarTest::initOnce(); }
    void init()
    {
        f = std::make_unique<DeviceLinkFixture>(quick());
        bar = std::make_unique<WidgetTitle_2>();
        // Queued, so a record is still on its way when the bar's method returns. Tests must wait
        // for its frame and cannot look at the log straight away.
        connect(bar.get(), &Widget::evt_dataChanged, f->device, &VirtualDeviceManager::evt_dataChanged,
                Qt::QueuedConnection);
        connect(bar.get(), &Widget::evt_systemFunc, f->device, &VirtualDeviceManager::evt_systemFunc,
                Qt::QueuedConnection);
        // Not queued: bar and test share a thread, so `shown` is filled by the time the bar's
        // method returns and can be checked without a wait.
        connect(bar.get(), &WidgetTitle_2::evt_tUI, this, [this](SystemData* d) { shown << d; });
    }
    void cleanup()
    {
        // A test that stopped early may leave an answer waiting for a dialog that never opened;
        // dropped here, it cannot act on a dialog of the next test.
        TitleBarTest::cancelPendingModalAnswers();
        // Reverse order of init(): the bar goes before the device its signals lead to. After
        // noiseAutoOutlived() it may already be null, and reset() then does nothing.
        bar.reset();
        f.reset();
        qDeleteAll(shown);
        shown.clear();
        // A global that recallASlot() turns on. It is put back here because cleanup runs even when
        // a check ends the test early.
        InputViewFlag = false;
    }

    void connectButtonConnectsAndDisconnects()
    {
        bar->connectButton()->click();
        QVERIFY(f->waitResult(RESULT_CONNECTION, CONNECT_OK, 10000));
        // The link's success alone does not finish the button: it shows connecting until the bar
        // is told the status, which the next line does in the window's place.
        QCOMPARE(bar->connectButton()->status(), int(CONNECT_STATUS_CONNECTING));
        bar->setConnectStatus(true);
        QTRY_VERIFY_WITH_TIMEOUT(bar->isConnected(), 5000);
        QCOMPARE(bar->connectFlag(), uint8_t(1));

        // The same button serves both directions: clicked while connected, it asks for the
        // disconnection.
        bar->connectButton()->click();
        QVERIFY(f->waitResult(RESULT_DISCONNECTED, -1, 10000));
        bar->setConnectStatus(false);
        QTRY_VERIFY_WITH_TIMEOUT(!bar->isConnected(), 5000);
        QCOMPARE(bar->connectFlag(), uint8_t(0));
    }

    // A store sends the slot number with the top bit set: slot 3 gives 0x80 + 3 = 0x83. Recalling
    // the same slot sends plain 03, so the first payload byte tells the two apart.
    void storeIntoASlot()
    {
        QVERIFY(connectBar());
        bar->on_SaveModeClick(3);
        QVERIFY(waitFrame(*f, "0006/83000000"));
        QCOMPARE(bar->presetsButton()->text(), QString("Preset: M3"));
        QCOMPARE(bar->currentPreset(), 3);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->type, int(RESULT_SHOW_LOADING));
        QCOMPARE(shown.first()->value, 5);
    }

    void recallASlot_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<QString>("reRead");  // first frame of the re-read
        QTest::newRow("output view") << false << "0065/";
        QTest::newRow("input view") << true << "00f0/";  // device information: pass-setting read only
    }

    void recallASlot()
    {
        QFETCH(bool, inputView);
        QFETCH(QString, reRead);
        QVERIFY(connectBar());
        // Switched only after connectBar(), so it is the recall that runs under the chosen view.
        // The program's global flag and the fixture's own setting are kept alike.
        InputViewFlag = inputView;
        f->inputView = inputView;
        QSignalSpy reset(bar.get(), &WidgetTitle_2::evt_resetUI);
        QSignalSpy prepare(bar.get(), &WidgetTitle_2::evt_LoadData_ResetUi);
        bar->on_CallModeClick(3);
        // Checked before any wait: both resets and the loading record must come from the call
        // itself, ahead of the amplifier's data.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(prepare.count(), 1);
        QCOMPARE(shown.size(), 1);
        QVERIFY(waitFrame(*f, "0006/03000000"));
        // Marks the recall in the log. The searches below start behind it, so the re-read counts
        // only if it follows the recall.
        const int preset = findFrame(*f, "0006/");
        QVERIFY(waitFrame(*f, reRead, preset + 1, 15000));
        // The system record comes last in either read.
        QVERIFY(waitFrame(*f, "0004/00", preset + 1, 15000));
        QCOMPARE(bar->presetsButton()->text(), QString("Preset: M3"));
    }

    // Menu positions count from 0 and slots from 1: store entry 5 sends 0x80 + 6 = 0x86, and
    // recall entry 1 sends 02.
    void unattachedMenuStoresAndRecalls()
    {
        QVERIFY(connectBar());
        bar->storeActions().at(5)->trigger();
        QVERIFY(waitFrame(*f, "0006/86000000"));
        bar->recallActions().at(1)->trigger();
        QVERIFY(waitFrame(*f, "0006/02000000"));
        QVERIFY(waitFrame(*f, "0065/", findFrame(*f, "0006/02")));
        QCOMPARE(bar->currentPreset(), 1);  // these entries leave the number alone
        QVERIFY(shown.isEmpty());
    }

    // The menu entries open their dialogs, whose records leave through the bar.
    void menusOpenTheirDialogs_data()
    {
        // For 0 and 1 this is also the position in the presets menu; 2 and 3 only select a branch
        // of the test.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("frame");
        QTest::newRow("preset dialog: store into M3") << 0 << "0006/83000000";
        QTest::newRow("preset dialog: recall M2") << 1 << "0006/02000000";
        QTest::newRow("factory reset") << 2 << "0001/cc";
        QTest::newRow("sensitivity 36 V") << 3 << "0070/02";
    }

    // Triggering an entry opens a modal dialog and returns only once it is closed. The answer must
    // therefore be set up first, and the checks after the trigger see the finished choice.
    void menusOpenTheirDialogs()
    {
        QFETCH(int, entry);
        QFETCH(QString, frame);
        QVERIFY(connectBar());
        QList<QAction*> presets = bar->presetsMenu()->actions();
        QList<QAction*> options = bar->optionsMenu()->actions();
        switch (entry) {
        case 0:
        case 1:
            TitleBarTest::answerNextModal([entry](QDialog* d) {
                auto* mode = qobject_cast<DialogMode*>(d);
                QVERIFY(mode);
                mode->slotButton(entry == 0 ? 3 : 2)->click();
            });
            presets.at(entry)->trigger();
            QCOMPARE(bar->currentPreset(), entry == 0 ? 3 : 2);
            break;
        case 2:
            TitleBarTest::answerNextModal([](QDialog* d) {
                auto* reset = qobject_cast<DialogFactoryReset*>(d);
                QVERIFY(reset && !reset->isNotice());
                reset->okButton()->click();
            });
            options.at(1)->trigger();
            break;
        default:
            TitleBarTest::answerNextModal([](QDialog* d) {
                auto* dialog = qobject_cast<DialogSensitivity*>(d);
                QVERIFY(dialog);
                // The button's position is the value sent: the button at 2 gives payload 02 and a
                // sensitivity of 2.
                dialog->sensitivityButtons().at(2)->click();
            });
            options.at(3)->trigger();
            QCOMPARE(bar->sensitivity(), 2);
            break;
        }
        QVERIFY(waitFrame(*f, frame));
    }

    void thresholdReplyReachesTheOpenDialog()
    {
        // Hides the member of the same name within this test. The answer may write to it by
        // reference because the trigger does not return before the dialog is closed.
        float shown = 0;
        TitleBarTest::answerNextModal([this, &shown](QDialog* d) {
            auto* dialog = qobject_cast<DialogNoiseThreshold*>(d);
            QVERIFY(dialog);
            // Called from inside the answer, since the value can reach the edit only while the
            // dialog is open.
            bar->on_action_11SetUIValue(-61.5f);
            shown = dialog->thresholdEdit()->value();
        });
        bar->optionsMenu()->actions().at(5)->trigger();
        QCOMPARE(shown, -61.5f);
        bar->on_action_11SetUIValue(-70);  // no dialog open: nothing to fill
    }

    void sourcePriorityAndDspWrites_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("frame");
        QTest::newRow("low-priority source") << 0 << "0026/02";
        QTest::newRow("high-priority source") << 1 << "000e/00";
        QTest::newRow("DSP switch") << 2 << "0027/00";
    }

    void sourcePriorityAndDspWrites()
    {
        QFETCH(int, control);
        QFETCH(QString, frame);
        QVERIFY(connectBar());
        QSignalSpy source(bar.get(), &WidgetTitle_2::evt_soundSourceChanged);
        QSignalSpy dsp(bar.get(), &WidgetTitle_2::evt_DSPSwitch);
        switch (control) {
        case 0:
            bar->lowPriorityCombo()->setCurrentIndex(2);  // as a user choice
            QCOMPARE(source.count(), 1);
            QCOMPARE(source.first().at(0).toInt(), 2);
            break;
        case 1:
            // This box holds a single entry, so there is no other index to change from; the slot
            // is called directly in place of a user's choice.
            bar->on_coboboxHighIndex(0);
            break;
        default:
            // One click turns the switch off, so both the signal and the frame carry 0.
            bar->dspEnableSwitch()->click();
            QCOMPARE(dsp.count(), 1);
            QCOMPARE(dsp.first().at(0).toInt(), 0);
            break;
        }
        QVERIFY(waitFrame(*f, frame));
    }

    // Values are rounded to the nearest tenth, not cut off: -0.06 goes out as -0.1, where cutting
    // would give 0, and -59.95 becomes -60.0.
    void gainSlotsSendOneDecimal_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("module");
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("sent");
        QTest::newRow("high level") << 1 << int(MODULE_GAIN_HIGH_LEVEL) << -12.34f << -12.3f;
        QTest::newRow("bluetooth") << 2 << int(MODULE_GAIN_BLUETOOTH) << -0.06f << -0.1f;
        QTest::newRow("usb") << 3 << int(MODULE_GAIN_USB) << -59.95f << -60.0f;
    }

    void gainSlotsSendOneDecimal()
    {
        QFETCH(int, slot);
        QFETCH(int, module);
        QFETCH(float, value);
        QFETCH(float, sent);
        QVERIFY(connectBar());
        LogCapture log;
        switch (slot) {
        case 1: bar->on_sliderChanged_1(value); break;
        case 2: bar->on_sliderChanged_2(value); break;
        default: bar->on_sliderChanged_3(value); break;
        }
        QCOMPARE(log.count(QStringLiteral("on_sliderChanged_%1 temp= ").arg(slot)), 1);
        // Compares the float's bytes, so the value sent must equal the rounded one exactly, not
        // just closely.
        QVERIFY(waitFrame(*f, frameTo(module, DeviceLinkFixture::floatBytes(sent))));
        QCOMPARE(framesOf(*f, module).size(), 1);
        QCOMPARE(int(framesOf(*f, module).first().command), int(CMD_WRITE));
    }

    // Each gain dialog starts at the amplifier's value; a move of its slider
    // is sent once, through the bar.
    void gainDialogs_data()
    {
        // The number in the slot's name, on_action_8 to on_action_10. Taking 7 from it gives the
        // slider slot whose log line is counted: 8 leads to on_sliderChanged_1.
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("title");
        QTest::addColumn<float>("start");
        QTest::newRow("high level") << 8 << int(MODULE_GAIN_HIGH_LEVEL) << "  High level signal gain" << -3.5f;
        QTest::newRow("bluetooth") << 9 << int(MODULE_GAIN_BLUETOOTH) << "  Bluetooth signal gain" << -41.0f;
        QTest::newRow("usb") << 10 << int(MODULE_GAIN_USB) << "  USB Audio Gain" << -7.2f;
    }

    void gainDialogs()
    {
        QFETCH(int, entry);
        QFETCH(int, module);
        QFETCH(QString, title);
        QFETCH(float, start);
        QVERIFY(connectBar());
        RV279SystemData record;
        // Three different values, so a dialog that took its start from the wrong source would show
        // it.
        record.sourceVolumes[0] = -3.5f;
        record.sourceVolumes[1] = -41.0f;
        record.sourceVolumes[2] = -7.2f;
        bar->applySystemData(record);
        LogCapture log;
        QString shownTitle;
        // No row starts at 1, so a dialog that was never answered fails the comparison.
        float shownStart = 1;
        TitleBarTest::answerNextModal([&](QDialog* d) {
            auto* gain = qobject_cast<DialogSourceGain*>(d);
            QVERIFY(gain);
            shownTitle = gain->titleLabel()->text();
            shownStart = gain->edit()->value();
            // The slider counts in hundredths: -2050 stands for the -20.5 expected on the wire.
            gain->slider()->setValue(-2050);
        });
        switch (entry) {
        case 8: bar->on_action_8(); break;
        case 9: bar->on_action_9(); break;
        default: bar->on_action_10(); break;
        }
        QCOMPARE(shownTitle, title);
        QCOMPARE(shownStart, start);
        QCOMPARE(log.count(QStringLiteral("on_sliderChanged_%1 temp= ").arg(entry - 7)), 1);
        QVERIFY(waitFrame(*f, frameTo(module, DeviceLinkFixture::floatBytes(-20.5f))));
        // Leaves time for a second frame to arrive; without the pause the count could be taken too
        // early to notice one.
        QTest::qWait(200);
        QCOMPARE(framesOf(*f, module).size(), 1);
    }

    // The amplifier takes the measurement command: the threshold is read and
    // then written with the value of the last system record.
    void noiseAutoMeasures()
    {
        QVERIFY(connectBar());
        answerNoiseAuto(true);
        RV279SystemData record;
        // The second decimal shows that the written threshold is rounded as well: -47.46 is
        // expected as -47.5.
        record.extraVolume = -47.46f;
        bar->applySystemData(record);
        // The bar is its parent, but the dialog leaves the stack before cleanup() deletes the bar,
        // so it is not deleted twice.
        DialogNoise dialog(3, bar.get());
        connect(&dialog, &DialogNoise::evt_noiseAuto, bar.get(), &WidgetTitle_2::on_noiseAuto);
        // Shown beforehand, so finding it hidden later proves that the measurement hid it.
        dialog.failureLabel()->show();
        // Returns only when the measurement is through. The command and the read are then already
        // in the log and are searched without waiting, while the final write may still be queued
        // and is waited for.
        dialog.on_noiseAutoClick();
        QVERIFY(dialog.failureLabel()->isHidden());
        const int start = findFrame(*f, frameTo(MODULE_NOISE_AUTO));
        QVERIFY(start >= 0);
        const int read = findFrame(*f, frameTo(MODULE_NOISE_THRESHOLD), start + 1);
        QVERIFY(read > start);
        QCOMPARE(int(f->amp->frames().at(read).command), int(CMD_READ));
        QVERIFY(waitFrame(*f, frameTo(MODULE_NOISE_THRESHOLD, DeviceLinkFixture::floatBytes(-47.5f)), read + 1));
        QCOMPARE(framesOf(*f, MODULE_NOISE_THRESHOLD).size(), 2);
    }

    void noiseAutoWithoutAcknowledgement()
    {
        QVERIFY(connectBar());
        answerNoiseAuto(false);
        DialogNoise dialog(3, bar.get());
        connect(&dialog, &DialogNoise::evt_noiseAuto, bar.get(), &WidgetTitle_2::on_noiseAuto);
        dialog.on_noiseAutoClick();
        QVERIFY(!dialog.failureLabel()->isHidden());
        QVERIFY(waitFrame(*f, frameTo(MODULE_NOISE_AUTO)));
        // Absence can be judged only after a pause: a threshold request sent by mistake would have
        // reached the log by then.
        QTest::qWait(300);
        QVERIFY(framesOf(*f, MODULE_NOISE_THRESHOLD).isEmpty());
    }

    // The waits run events, so the dialog or the whole bar may go meanwhile:
    // the measurement stops there and sends nothing more.
    void noiseAutoOutlived_data()
    {
        QTest::addColumn<int>("gone");       // 0 dialog, 1 bar (dialog its child), 2 bar only
        QTest::addColumn<int>("afterSend");  // the module whose request the going follows
        QTest::addColumn<QList<int>>("sent");
        const QList<int> first{MODULE_NOISE_AUTO};
        const QList<int> second{MODULE_NOISE_AUTO, MODULE_NOISE_THRESHOLD};
        QTest::newRow("dialog, first wait") << 0 << int(MODULE_NOISE_AUTO) << first;
        QTest::newRow("dialog, second wait") << 0 << int(MODULE_NOISE_THRESHOLD) << second;
        QTest::newRow("bar with its dialog, first wait") << 1 << int(MODULE_NOISE_AUTO) << first;
        QTest::newRow("bar with its dialog, second wait") << 1 << int(MODULE_NOISE_THRESHOLD) << second;
        QTest::newRow("bar, dialog stays") << 2 << int(MODULE_NOISE_THRESHOLD) << second;
    }

    void noiseAutoOutlived()
    {
        QFETCH(int, gone);
        QFETCH(int, afterSend);
        QFETCH(QList<int>, sent);
        std::unique_ptr<DialogNoise> ownDialog;
        QPointer<DialogNoise> dialog;
        if (gone == 2) {
            // Without a parent this dialog survives the bar, which the last row needs. In the
            // other rows it is a child of the bar and is deleted with it at the latest.
            ownDialog = std::make_unique<DialogNoise>(3);
            dialog = ownDialog.get();
        } else {
            dialog = new DialogNoise(3, bar.get());
        }
        connect(dialog, &DialogNoise::evt_noiseAuto, bar.get(), &WidgetTitle_2::on_noiseAuto);
        QList<int> modules;
        // The records still go to the device link, which owns them.
        connect(bar.get(), &Widget::evt_dataChanged, this, [&, gone, afterSend](RequestData* d) {
            // Noted when the signal is emitted, before the device sees the record, so the list
            // shows exactly what the bar tried to send and in which order.
            modules << d->moduleId;
            WidgetTitle_2* b = bar.get();
            // Stands in for the amplifier's acknowledgement when the test wants to reach the
            // second request. The zero timer fires once the measurement's wait runs events, not
            // while the signal is still being emitted.
            if (d->moduleId == MODULE_NOISE_AUTO && afterSend != MODULE_NOISE_AUTO)
                QTimer::singleShot(0, b, [b]() { b->acknowledgeNoiseAuto(); });
            if (d->moduleId != afterSend)
                return;
            // Deleting here at once would destroy the bar inside its own signal. The timer puts it
            // off to the measurement's wait, and its context is the test, which outlives both the
            // bar and the dialog.
            QTimer::singleShot(0, this, [&, gone]() {
                if (gone == 0)
                    delete dialog.data();
                else
                    bar.reset();
            });
        });
        // The dialog or the bar may be deleted before this call returns, so below both are asked
        // for null first.
        dialog->on_noiseAutoClick();
        QCOMPARE(modules, sent);
        // Null for 0, where the dialog is deleted itself, and for 1, where it goes as the bar's
        // child.
        QCOMPARE(dialog.isNull(), gone != 2);
        QCOMPARE(bar == nullptr, gone != 0);
        if (gone == 2)
            QVERIFY(dialog->failureLabel()->isHidden());
    }
};

QTEST_MAIN(TestTitleBarDevice)
#include "test_titlebar_device.moc"
