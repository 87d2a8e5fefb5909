// The whole window against the simulated amplifier, unplugged and plugged in
// again twenty times at varied moments of its 2-second reconnect tick (and of
// the heartbeat): each re-plug is shown connected again within 4 s.
#include "app/GlobalFlags.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "device/DeviceEnvironment.h"
#include "device/DeviceLinkStartup.h"
#include "device/VirtualDeviceRV278Executor.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "widgets/PushButtonConnect.h"
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QtTest>
#include <cstdio>
#include <memory>

class TestWindowReconnect : public QObject {
    Q_OBJECT

    static constexpr int kRounds = 20;
    static constexpr int kReconnectMs = 4000;
#ifdef DSP_SANITIZED
    static constexpr bool kTimed = false;  // the sanitizers slow every step several times over
#else
    static constexpr bool kTimed = true;
#endif

    static std::shared_ptr<SimulatedAmplifier> plug(SimulatedHidBackend& hid)
    {
        auto amp = hid.plugAmplifier();
        amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        return amp;
    }

private slots:
    void initTestCase()
    {
        g_xmlConfiguration.XMLInit1(QString(":/res/xml/64.xml"));
        loadStyleSheets();
        // The product's heartbeat and connect check; a quick full read.
        VirtualDeviceRV278Executor::setTimings({2000, 1900, 200, 50});
        DeviceEnvironment::setFirmwareVersionSource([]() { return QString("R310 ZQ-6DSP-V1.00"); });
        DeviceEnvironment::setInputViewSource([]() { return InputViewFlag.load(); });
    }

    void cleanupTestCase() { VirtualDeviceRV278Executor::setTimings({}); }

    void rePlugIsReconnectedWithinFourSeconds()
    {
        auto hid = SimulatedHidBackend::install();
        auto amp = plug(*hid);
        DeviceLinkStartup::start();
        auto window = std::make_unique<RV279_MainWindow>();
        QCOMPARE(DeviceLinkStartup::wireWindow(window.get()), 4);
        window->show();
        // The boxes of a lost link are answered as a user would.
        QTimer closer;
        connect(&closer, &QTimer::timeout, []() {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        closer.start(100);

        WidgetTitle_2* title = window->titleBar();
        QTRY_VERIFY_WITH_TIMEOUT(title->connectButton()->isEnabled(), 5000);
        title->connectButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(title->isConnected(), 15000);

        QStringList slow;
        QStringList times;
        QElapsedTimer sinceLoss;
        // The window arms the reconnect for a lost link once in 4 s.
        auto waitUntilLossMayArm = [&](int extraMs) {
            const qint64 since = sinceLoss.isValid() ? sinceLoss.elapsed() : 4200;
            QTest::qWait(int(qMax<qint64>(0, 4200 - since)) + extraMs);
        };
        auto unplugAndWaitForTheLoss = [&]() {
            hid->unplug(amp);
            QTRY_VERIFY_WITH_TIMEOUT(window->reconnectArmed() && !title->isConnected(), 15000);
            sinceLoss.start();
        };
        for (int round = 0; round < kRounds; ++round) {
            // Offsets spread over the 2 s tick and the heartbeat: connected
            // for 0 to 1 s more than the window needs to arm again, then
            // unplugged for 0 to 2 s after the loss is shown.
            waitUntilLossMayArm((round * 733) % 1000);
            unplugAndWaitForTheLoss();
            if (round % 5 == 4) {
                // Plugged in and pulled again while the new link's full read
                // runs (its first channel-data read is on the wire).
                waitUntilLossMayArm(0);
                amp = plug(*hid);
                SimulatedAmplifier* raw = amp.get();
                QTRY_VERIFY_WITH_TIMEOUT(
                    [raw]() {
                        for (const AmplifierFrame& f : raw->frames())
                            if (f.addressLo == 0x04)
                                return true;
                        return false;
                    }(),
                    10000);
                unplugAndWaitForTheLoss();
            }
            QTest::qWait((round * 617) % 2000);

            amp = plug(*hid);
            QElapsedTimer sincePlug;
            sincePlug.start();
            QTest::qWaitFor([&]() { return title->isConnected(); }, 15000);
            const qint64 took = sincePlug.elapsed();
            times << QString::number(title->isConnected() ? took : -1);
            if (!title->isConnected() || (kTimed && took > kReconnectMs))
                slow << QString("round %1: %2 ms").arg(round).arg(times.last());
            QVERIFY2(title->isConnected(), qPrintable(slow.join(", ")));
        }
        if (qEnvironmentVariableIsSet("DSP_RECONNECT_TIMES"))
            std::fprintf(stderr, "reconnected after (ms): %s\n", qPrintable(times.join(" ")));
        QVERIFY2(slow.isEmpty(), qPrintable(slow.join(", ") + " of " + times.join(" ")));

        closer.stop();
        DeviceLinkStartup::shutdown();
        window.reset();
        SimulatedHidBackend::uninstall();
    }
};

QTEST_MAIN(TestWindowReconnect)
#include "test_window_reconnect.moc"
