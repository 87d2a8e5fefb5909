#include "communication/CommunicationManager.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/DeviceEnvironment.h"
#include "device/DeviceLinkStartup.h"
#include "device/protocol/ModuleId.h"
#include "device/VirtualDeviceManager.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include <QProcess>
#include <QSharedMemory>
#include <QMutex>
#include <QtTest>
#include <cstring>

namespace {
QStringList g_log;
QMutex g_logLock;  // lines come from every thread of the link
QtMessageHandler g_previous = nullptr;
// Keeps each line, debug ones included, because the shutdown markers are searched for later. Lines
// other than debug are also passed to the previous handler, so warnings still reach the test
// output.
void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& text)
{
    QMutexLocker lock(&g_logLock);
    g_log << text;
    if (g_previous && type != QtDebugMsg)
        g_previous(type, ctx, text);
}

// Stands in for the main window: the signals and slots the device link is
// wired to, nothing else.
class WindowStandIn : public QObject {
    Q_OBJECT
public:
    QList<int> results;
    QList<int> connectValues;
    int records = 0;
signals:
    void evt_dataChanged(RequestData* data);
    void evt_systemFunc(SystemData* data, bool isEmit);
public slots:
    // The receiver owns the record and deletes it after counting. Records of other modules are
    // dropped uncounted, so the wait for seven depends on channel data alone.
    void on_updateUi(RequestData* data)
    {
        if (data->moduleId == MODULE_CHANNEL_DATA)
            ++records;
        delete data;
    }
    void on_systemResult(SystemData* data)
    {
        results << data->type;
        if (data->type == RESULT_CONNECTION)
            connectValues << data->value;
        delete data;
    }
};

// Matches a substring and includes the line at from itself. Passing the previous hit as from
// therefore finds a marker that comes after it, and -1 means no such line.
int indexIn(const QStringList& log, const QString& line, int from = 0)
{
    for (int i = from; i < log.size(); ++i)
        if (log[i].contains(line))
            return i;
    return -1;
}
}  // namespace

// Start-up and shutdown of the device link as the program does them.
class TestDeviceStartup : public QObject {
    Q_OBJECT
private slots:
    void programConnectsReadsAndCoalesces()
    {
        // The simulated backend goes in before the link starts, so that the link finds the plugged
        // amplifier and not real hardware.
        auto hid = SimulatedHidBackend::install();
        auto amp = hid->plugAmplifier();
        amp->setFirmwareVersion("V1.00");
        DeviceEnvironment::setFirmwareVersionSource([]() { return QString("R310 ZQ-6DSP-V1.00"); });

        g_log.clear();
        // Installed before the start so that lines from the link's threads are caught from the
        // beginning. The handler found here is put back after shutdown.
        g_previous = qInstallMessageHandler(collect);
        DeviceLinkStartup::start();
        WindowStandIn window;
        QCOMPARE(DeviceLinkStartup::wireWindow(&window), 4);

        auto* connect = new SystemData;
        connect->type = SYSTEM_CONNECT;
        emit window.evt_systemFunc(connect, false);
        // The QTRY macros keep the event loop running while they wait, which lets replies from the
        // link's threads reach the window's slots.
        QTRY_VERIFY_WITH_TIMEOUT(window.connectValues.contains(CONNECT_OK), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(window.records, 7, 8000);  // six outputs and the system record

        // A dragged master volume: first at once, the last one always.
        amp->clearLog();
        // Ten writes of 0, -1, ... -9, spaced 20 ms apart, take about 200 ms in all. The link
        // deletes or merges what it does not send; the test keeps no pointer to a request after
        // emitting it.
        for (int i = 0; i < 10; ++i) {
            auto* r = new RequestData;
            r->moduleId = MODULE_MASTER_VOLUME;
            r->payloadType = PAYLOAD_FLOAT;
            r->command = CMD_WRITE;
            const float v = -1.0f * i;
            std::memcpy(r->payload, &v, 4);
            emit window.evt_dataChanged(r);
            QTest::qWait(20);
        }
        // Read under the amplifier's lock, never on a failed try: the check
        // is evaluated more than once, and a busy lock must not pass for a
        // volume.
        const auto volume = [&amp]() {
            QMutexLocker lock(&amp->lock());
            return amp->state().masterVolume();
        };
        // Waits for the value of the last request, i = 9. Counting the frames before it has
        // arrived could miss the final write.
        QTRY_COMPARE_WITH_TIMEOUT(volume(), -9.0f, 5000);
        int writes = 0;
        for (const AmplifierFrame& f : amp->frames())
            if (f.addressLo == 0x0C)
                ++writes;
        // Ten requests must shrink to two or three frames. One would mean that the first or the
        // last was lost, and more than three that the drag was not coalesced.
        QVERIFY2(writes >= 2 && writes <= 3, qPrintable(QString::number(writes)));

        // Shutdown runs while the handler is still installed, because the markers checked below
        // are logged during it.
        DeviceLinkStartup::shutdown();
        qInstallMessageHandler(g_previous);
        // Each search begins at the previous marker, so the three indexes prove an order: manager,
        // then thread loops, then device.
        const int comm = indexIn(g_log, "CommunicationManager~");
        const int loops = indexIn(g_log, "alll thread quit", comm);
        const int device = indexIn(g_log, "*****************************", loops);
        QVERIFY(comm >= 0);
        QVERIFY(loops > comm);
        QVERIFY(device > loops);
        DeviceEnvironment::setFirmwareVersionSource(nullptr);
        SimulatedHidBackend::uninstall();
    }

    void refusedInstanceTakesTheLinkDownInOrder()
    {
        // Holding the segment under the key the program uses makes this process look like a
        // running instance. It stays attached until the function returns, which outlasts the
        // child.
        QSharedMemory first("R310-ZQ-6DSP");
        // Creation fails when the segment already exists, for example after a killed run.
        // Attaching to it serves the same purpose.
        if (!first.create(1))
            QVERIFY(first.attach());
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QString(DSP_TUNER_PATH), QStringList());
        // A refused program has to end by itself, with a normal exit and code 0.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QStringList log = QString::fromUtf8(p.readAll()).split('\n');
        const int refused = indexIn(log, "Another instance is already running!");
        const int comm = indexIn(log, "CommunicationManager~", refused);
        const int loops = indexIn(log, "alll thread quit", comm);
        const int device = indexIn(log, "*****************************", loops);
        const int window = indexIn(log, "RV279_MainWindow::~RV279_MainWindow()", device);
        // The refusal must come first and the window's destructor last, with the link taken down
        // in between. On failure the whole output is printed.
        QVERIFY2(refused >= 0 && comm > refused && loops > comm && device > loops && window > device,
                 qPrintable(log.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestDeviceStartup)
#include "test_device_startup.moc"
