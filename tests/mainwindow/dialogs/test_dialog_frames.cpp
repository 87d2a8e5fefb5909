// What the dialogs' records become on the wire: each dialog is wired to the
// real device link in front of the simulated amplifier, as the window wires
// the title bar, and the frames the amplifier logs are checked.
#include "tests/mainwindow/dialogs/DialogTestSupport.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "device/ModuleAddressTable.h"
#include "device/VirtualDeviceManager.h"
#include "device/protocol/KaraokeState.h"
#include "device/protocol/ModuleId.h"
#include "mainwindow/dialogs/DialogBluetoothPin.h"
#include "mainwindow/dialogs/DialogFactoryReset.h"
#include "mainwindow/dialogs/DialogKGB.h"
#include "mainwindow/dialogs/DialogNoiseThreshold.h"
#include "mainwindow/dialogs/DialogPowerOnDelay.h"
#include "mainwindow/dialogs/DialogSensitivity.h"
#include "mainwindow/dialogs/DialogSourceGain.h"
#include "mainwindow/dialogs/DoubleSpinBox.h"
#include "mainwindow/dialogs/WidgetConnect.h"
#include "mainwindow/dialogs/WidgetKGB.h"
#include "tests/device/DeviceLinkFixture.h"
#include "widgets/Combobox.h"
#include "widgets/LineEdit.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/Slider.h"

#include <QSlider>
#include <QtTest>

namespace {
QByteArray floatBytes(float v)
{
    return DeviceLinkFixture::floatBytes(v);
}

// The frames written to one module's address.
QList<AmplifierFrame> framesOf(const DeviceLinkFixture& f, int moduleId)
{
    // The amplifier logs addresses, not module ids, so the id is translated first.
    const ModuleAddress a = ModuleAddressTable::at(moduleId);
    return f.framesTo(a.hi, a.lo);
}

// Waits up to five seconds for at least n frames, with the event loop running so that the link can
// work meanwhile. More frames than n also satisfy it; a test that needs an exact number has to
// check the count itself.
bool waitFrames(const DeviceLinkFixture& f, int moduleId, int n)
{
    return QTest::qWaitFor([&] { return framesOf(f, moduleId).size() >= n; }, 5000);
}

// Works for a dialog class that names its signal evt_dataChanged. DialogKGB calls its signal
// dataChanged and is connected by hand in its tests.
template <typename D>
void wire(D* dialog, DeviceLinkFixture& f)
{
    QObject::connect(dialog, &D::evt_dataChanged, f.device, &VirtualDeviceManager::evt_dataChanged);
}
}  // namespace

// Follows a change from the widget through the device link to the bytes the simulated amplifier
// receives, and for some dialogs the reply back again. Each test opens a link of its own, so the
// frame log holds only that test's traffic.
class TestDialogFrames : public QObject {
    Q_OBJECT

    // One write of a settings dialog: its module, its bytes on the wire.
    static void expectWrite(DeviceLinkFixture& f, int moduleId, const QByteArray& payload)
    {
        // A failed check here leaves only this helper, not the test that called it, so the caller
        // runs on to its next line.
        QVERIFY2(waitFrames(f, moduleId, 1), qPrintable(QString::number(moduleId)));
        const AmplifierFrame frame = framesOf(f, moduleId).last();
        QCOMPARE(int(frame.command), int(CMD_WRITE));
        QVERIFY(frame.checksumOk);
        QCOMPARE(frame.payload, payload);
    }

private slots:
    void initTestCase() { DialogTestSupport::loadResources(); }

    void settingsDialogs_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("module");
        QTest::addColumn<QByteArray>("payload");
        // The two digits are filled up with zero bytes to four. The explicit lengths in these rows
        // matter, because a QByteArray built from a plain literal would end at the first zero.
        QTest::newRow("bluetooth pin") << 0 << int(MODULE_BT_PIN) << QByteArray("73\0\0", 4);
        // The slider's 1274 goes out as 12, in two bytes with the low one first: 0C 00.
        QTest::newRow("power-on delay") << 1 << int(MODULE_POWER_ON_DELAY) << QByteArray("\x0C\x00", 2);
        QTest::newRow("sensitivity 36 V") << 2 << int(MODULE_SENSITIVITY) << QByteArray("\x02", 1);
        QTest::newRow("factory reset") << 3 << int(MODULE_FACTORY_RESET) << QByteArray("\xCC", 1);
        QTest::newRow("noise gate on") << 4 << int(MODULE_NOISE_GATE) << QByteArray("\x03", 1);
        // The dialog is given -12.34 and sends -12.3, so the value is rounded to one decimal
        // before it leaves.
        QTest::newRow("bluetooth gain") << 5 << int(MODULE_GAIN_BLUETOOTH) << floatBytes(-12.3f);
        QTest::newRow("whole-car link") << 6 << int(MODULE_LINK_WHOLE_CAR) << QByteArray("\x04", 1);
    }
    void settingsDialogs()
    {
        QFETCH(int, which);
        QFETCH(int, module);
        QFETCH(QByteArray, payload);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        // Each dialog lives in the block of its case, so it still exists while its frame is
        // awaited.
        switch (which) {
        case 0: {
            DialogBluetoothPin d(0, false);
            wire(&d, f);
            // The PIN is sent by OK, not while it is typed.
            d.pinEdit()->setText(QStringLiteral("73"));
            d.okButton()->click();
            expectWrite(f, module, payload);
            break;
        }
        case 1: {
            DialogPowerOnDelay d(0, 0, false);
            wire(&d, f);
            // No button is pressed here: moving the slider is enough to send the delay.
            d.slider()->setValue(1274);
            expectWrite(f, module, payload);
            break;
        }
        case 2: {
            DialogSensitivity d(1, 0, false);
            wire(&d, f);
            d.sensitivityLabels().at(2)->click();
            expectWrite(f, module, payload);
            break;
        }
        case 3: {
            DialogFactoryReset d(0, false, true);
            wire(&d, f);
            d.okButton()->click();
            expectWrite(f, module, payload);
            break;
        }
        case 4: {
            DialogNoiseThreshold d(0, 1, 1, 0, false);
            wire(&d, f);
            d.noiseSwitch()->click();
            expectWrite(f, module, payload);
            break;
        }
        case 5: {
            DialogSourceGain d(DialogSourceGain::Bluetooth, 0);
            wire(&d, f);
            d.on_sliderChanged(-12.34f);
            expectWrite(f, module, payload);
            break;
        }
        case 6: {
            WidgetConnect w;
            QObject::connect(&w, &Widget::evt_dataChanged, f.device, &VirtualDeviceManager::evt_dataChanged);
            w.linkCombo()->setCurrentIndex(4);
            expectWrite(f, module, payload);
            break;
        }
        }
        // Nothing else went out: one frame for one change.
        QCOMPARE(f.amp->frameCount(), 1);
    }

    void noiseThresholdGetThenSet()
    {
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        const ModuleAddress a = ModuleAddressTable::at(MODULE_NOISE_THRESHOLD);
        // The link and the amplifier work on this state too, so it is changed only under its lock.
        f.amp->lock().lock();
        // Stored as if it had been written earlier, so that the read below has a value to return.
        f.amp->state().lastWrite.insert(AmplifierState::key(a.hi, a.lo), floatBytes(-62.46f));
        f.amp->lock().unlock();
        // Remembered so that the wait below ends on a new update and not on one left from opening
        // the link.
        const int updatesBefore = f.updates.size();
        DialogNoiseThreshold d(3, 2, 1, 0, false);
        wire(&d, f);
        // Set stays disabled until a threshold has come from the device, so a value that was never
        // read cannot be written.
        QVERIFY(!d.setButton()->isEnabled());
        d.getButton()->click();
        QVERIFY(waitFrames(f, MODULE_NOISE_THRESHOLD, 1));
        QCOMPARE(int(framesOf(f, MODULE_NOISE_THRESHOLD).first().command), int(CMD_READ));
        // The window hands the reply to the open dialog.
        QVERIFY(QTest::qWaitFor([&] { return f.updates.size() > updatesBefore; }, 5000));
        const RequestData* reply = f.updates.last().data;
        QCOMPARE(reply->moduleId, int(MODULE_NOISE_THRESHOLD));
        QCOMPARE(reply->replyKind, int(PAYLOAD_FLOAT));
        // This test has no window, so it passes the reply on itself. That is what enables Set.
        d.on_action_11SetUIValue(RecordSink::floatOf(reply));
        QVERIFY(d.setButton()->isEnabled());
        d.setButton()->click();
        QVERIFY(waitFrames(f, MODULE_NOISE_THRESHOLD, 2));
        // Index 0 is the read sent by Get, index 1 the write. The device's -62.46 returns as
        // -62.5, rounded to one decimal.
        const AmplifierFrame set = framesOf(f, MODULE_NOISE_THRESHOLD).at(1);
        QCOMPARE(int(set.command), int(CMD_WRITE));
        QCOMPARE(set.payload, floatBytes(-62.5f));
    }

    void outputResetReadsEverythingAgain()
    {
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        WidgetConnect w;
        QObject::connect(&w, &Widget::evt_dataChanged, f.device, &VirtualDeviceManager::evt_dataChanged);
        // Both signals are needed: the first carries the reset, the second the request to read
        // everything.
        QObject::connect(&w, &Widget::evt_systemFunc, f.device, &VirtualDeviceManager::evt_systemFunc);
        // Calls the slot of the clear choice directly, so no question is opened.
        w.on_resetClear();
        expectWrite(f, MODULE_OUTPUT_RESET, QByteArray("\xC0", 1));
        // The full read follows: the channel records are read again.
        QVERIFY(waitFrames(f, MODULE_CHANNEL_DATA, 1));
        QCOMPARE(int(framesOf(f, MODULE_CHANNEL_DATA).first().command), int(CMD_READ));
    }

    void karaokeRowsAndTheirState()
    {
        // The state is shared by the whole process, so values left by another test are cleared
        // first.
        KaraokeState::reset();
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        {
            DialogKGB d;
            QObject::connect(&d, &DialogKGB::dataChanged, f.device, &VirtualDeviceManager::evt_dataChanged);
            // The slider counts in tenths of a decibel: -127 becomes -12.7 on the wire and
            // "-12.7dB" in the spin box.
            d.row(3)->slider()->setValue(-127);
            // The echo is on after the reset, so one click turns it off and sends a zero byte.
            d.echoSwitch()->click();
            // The delay is sent as a whole number in two bytes, low one first: 120 is 78 00.
            d.row(1)->slider()->setValue(120);
            QVERIFY(waitFrames(f, MODULE_KGB_REVERB_VOLUME, 1));
            QVERIFY(waitFrames(f, MODULE_KGB_ECHO_SWITCH, 1));
            QVERIFY(waitFrames(f, MODULE_KGB_ECHO_DELAY, 1));
        }
        QCOMPARE(int(framesOf(f, MODULE_KGB_REVERB_VOLUME).first().addressHi), 0xC1);
        QCOMPARE(framesOf(f, MODULE_KGB_REVERB_VOLUME).first().payload, floatBytes(-12.7f));
        QCOMPARE(framesOf(f, MODULE_KGB_ECHO_SWITCH).first().payload, QByteArray("\x00", 1));
        QCOMPARE(framesOf(f, MODULE_KGB_ECHO_DELAY).first().payload, QByteArray("\x78\x00", 2));
        // Acknowledged writes become the state the next opening shows.
        QVERIFY(QTest::qWaitFor([] { return KaraokeState::echo().delay == 120; }, 5000));
        DialogKGB again;
        QCOMPARE(again.row(3)->spinBox()->text(), QStringLiteral("-12.7dB"));
        QCOMPARE(again.row(1)->slider()->value(), 120);
        QVERIFY(!again.echoSwitch()->isOn());
        // With the echo off its rows cannot be used, and the new dialog has to start that way.
        QVERIFY(!again.row(0)->isEnabled());
    }

    void refusedKaraokeWriteIsNotRecorded()
    {
        KaraokeState::reset();
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        f.amp->setRefuseWrites(true);
        DialogKGB d;
        QObject::connect(&d, &DialogKGB::dataChanged, f.device, &VirtualDeviceManager::evt_dataChanged);
        // The slider moves and the frame goes out as usual; only the amplifier's answer differs.
        d.row(2)->slider()->setValue(80);
        QVERIFY(waitFrames(f, MODULE_KGB_ECHO_ATTENUATION, 1));
        // The frame is logged before its refusal has been handled, so the link gets some time to
        // act on the answer.
        QTest::qWait(300);
        // 30 is the value after the reset. The 80 that was sent must not be taken over without an
        // acknowledgement.
        QCOMPARE(int(KaraokeState::echo().attenuation), 30);
    }
};

QTEST_MAIN(TestDialogFrames)
#include "test_dialog_frames.moc"
