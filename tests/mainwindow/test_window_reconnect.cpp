// The whole window against the simulated amplifier, unplugged and plugged in
// again twenty times at varied moments of its 2-second reconnect tick (and of
// the heartbeat): each re-plug, at the same device node and silent for its
// first 1.5 s while it starts, is shown connected again within 4 s, with no
// time-out box on the way. A link lost again soon after its reconnect is
// reconnected too.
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
#include <QLabel>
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

    static constexpr int kBootMs = 1500;

    static std::shared_ptr<SimulatedAmplifier> plug(SimulatedHidBackend& hid)
    {
        auto amp = std::make_shared<SimulatedAmplifier>();
        amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        amp->bootFor(kBootMs);
        hid.plug(amp, 0x5555, 0x1234);
        return amp;
    }

    static bool isTimeoutBox(const QString& text)
    {
        return text.contains(QString::fromUtf8("超时")) || text.contains("timeout", Qt::CaseInsensitive)
            || text.contains(QString::fromUtf8("истекло"));
    }

    // The window connected to one amplifier, the boxes of a lost link
    // answered as a user would.
    struct ConnectedWindow {
        std::shared_ptr<SimulatedHidBackend> hid = SimulatedHidBackend::install();
        std::shared_ptr<SimulatedAmplifier> amp = plug(*hid);
        std::unique_ptr<RV279_MainWindow> window;
        QTimer closer;
        QStringList boxes;  // texts of the modal boxes closed, oldest first

        bool connect()
        {
            DeviceLinkStartup::start();
            window = std::make_unique<RV279_MainWindow>();
            if (DeviceLinkStartup::wireWindow(window.get()) != 4)
                return false;
            window->show();
            QObject::connect(&closer, &QTimer::timeout, [this]() {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    QString text;
                    for (QLabel* l : d->findChildren<QLabel*>())
                        text += l->text() + ' ';
                    boxes << text;
                    d->reject();
                }
            });
            closer.start(100);
            WidgetTitle_2* title = window->titleBar();
            if (!QTest::qWaitFor([title]() { return title->connectButton()->isEnabled(); }, 5000))
                return false;
            title->connectButton()->click();
            return QTest::qWaitFor([title]() { return title->isConnected(); }, 15000);
        }

        ~ConnectedWindow()
        {
            closer.stop();
            DeviceLinkStartup::shutdown();
            window.reset();
            SimulatedHidBackend::uninstall();
        }
    };
    // One window for the whole run: the process-wide UI state is built once.
    std::unique_ptr<ConnectedWindow> m_rig;

private slots:
    void initTestCase()
    {
        g_xmlConfiguration.XMLInit1(QString(":/res/xml/64.xml"));
        loadStyleSheets();
        DeviceEnvironment::setFirmwareVersionSource([]() { return QString("R310 ZQ-6DSP-V1.00"); });
        DeviceEnvironment::setInputViewSource([]() { return InputViewFlag.load(); });
        init();
        m_rig = std::make_unique<ConnectedWindow>();
        QVERIFY(m_rig->connect());
    }

    // The product's heartbeat and connect check; a quick full read.
    void init() { VirtualDeviceRV278Executor::setTimings({2000, 1900, 200, 50}); }

    void cleanupTestCase()
    {
        m_rig.reset();
        VirtualDeviceRV278Executor::setTimings({});
    }

    void rePlugIsReconnectedWithinFourSeconds()
    {
        SimulatedHidBackend* hid = m_rig->hid.get();
        std::shared_ptr<SimulatedAmplifier>& amp = m_rig->amp;
        RV279_MainWindow* window = m_rig->window.get();
        WidgetTitle_2* title = window->titleBar();

        // The kernel gives a re-plugged amplifier its node again.
        const QString path = hid->pathOf(amp);
        QStringList slow;
        QStringList times;
        QElapsedTimer sinceLoss;
        // Each loss comes 4.2 s or more after the one before (a quicker one is
        // lossSoonAfterAReconnectIsReconnected).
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

            const int boxesBefore = m_rig->boxes.size();
            amp = plug(*hid);
            QCOMPARE(hid->pathOf(amp), path);
            QElapsedTimer sincePlug;
            sincePlug.start();
            QTest::qWaitFor([&]() { return title->isConnected(); }, 15000);
            for (const QString& box : m_rig->boxes.mid(boxesBefore))
                QVERIFY2(!isTimeoutBox(box), qPrintable(QString("round %1: %2").arg(round).arg(box)));
            const qint64 took = sincePlug.elapsed();
            times << QString::number(title->isConnected() ? took : -1);
            if (!title->isConnected() || (kTimed && took > kReconnectMs))
                slow << QString("round %1: %2 ms").arg(round).arg(times.last());
            QVERIFY2(title->isConnected(), qPrintable(slow.join(", ")));
        }
        if (qEnvironmentVariableIsSet("DSP_RECONNECT_TIMES"))
            std::fprintf(stderr, "reconnected after (ms): %s\n", qPrintable(times.join(" ")));
        QVERIFY2(slow.isEmpty(), qPrintable(slow.join(", ") + " of " + times.join(" ")));
    }

    void lossSoonAfterAReconnectIsReconnected()
    {
        // A quick heartbeat from the first reconnect on (a connect takes the
        // period), so that the second loss is reported well within 4 s of the
        // first: the window shows one time-out box in that time, yet must arm
        // its reconnect for each loss.
        VirtualDeviceRV278Executor::setTimings({300, 1900, 200, 50});
        ConnectedWindow& rig = *m_rig;
        WidgetTitle_2* title = rig.window->titleBar();
        QTRY_VERIFY_WITH_TIMEOUT(title->isConnected(), 15000);
        for (int loss = 1; loss <= 2; ++loss) {
            // Pulled once the full read is on the wire (its last read is the
            // system record), so that the next heartbeat is the one lost.
            SimulatedAmplifier* raw = rig.amp.get();
            QTRY_VERIFY_WITH_TIMEOUT(
                [raw]() {
                    for (const AmplifierFrame& f : raw->frames())
                        if (f.addressLo == 0x04 && !f.payload.isEmpty() && f.payload[0] == 0)
                            return true;
                    return false;
                }(),
                10000);
            rig.hid->unplug(rig.amp);
            QTRY_VERIFY2_WITH_TIMEOUT(rig.window->reconnectArmed() && !title->isConnected(),
                                      qPrintable(QString("loss %1").arg(loss)), 15000);
            rig.amp = plug(*rig.hid);
            QTRY_VERIFY2_WITH_TIMEOUT(title->isConnected(),
                                      qPrintable(QString("reconnect %1").arg(loss)), 15000);
            QVERIFY(!rig.window->reconnectArmed());
        }
    }
};

QTEST_MAIN(TestWindowReconnect)
#include "test_window_reconnect.moc"
