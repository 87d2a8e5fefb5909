/*
 * Checks the HID layer mostly against simulated devices: calls on one device run one at a time,
 * closed or unplugged devices fail their calls, and enumeration and the monitor follow what is
 * plugged in. The endpoint counts the calls that reach it, so the tests read overlap and rejection
 * from its counters. The simulated backend is put in place through the registry, which is shared
 * by the whole process, so it is uninstalled after each test. The last test asks the system
 * backend for a path that does not exist.
 */
#include "platform/HidBackendRegistry.h"
#include "platform/HidDeviceMonitor.h"
#include "platform/HidapiBackend.h"
#include "tests/support/SimulatedHidBackend.h"
#include "tests/support/SimulatedHidDevice.h"

#include <QtConcurrent>
#include <QtTest>

#include <atomic>

namespace {

// Counts how many calls are inside the device at once, each lasting a while.
class SlowEndpoint : public SimulatedHidEndpoint {
public:
    std::atomic<int> inside{0};
    std::atomic<int> mostInside{0};
    std::atomic<int> calls{0};

    // Counts itself in, raises the recorded peak if needed, stays a while and counts itself out.
    // Two overlapping calls would give now = 2 and leave a peak of 2 behind.
    int enter()
    {
        const int now = ++inside;
        int seen = mostInside;
        // A failed exchange reloads seen with the current peak, so the loop ends once this thread
        // has stored its value or another has stored one at least as high.
        while (now > seen && !mostInside.compare_exchange_weak(seen, now)) {
        }
        // Two milliseconds inside make an overlap likely to be caught if calls are not kept apart.
        QThread::msleep(2);
        ++calls;
        --inside;
        return 1;
    }
    int outputReport(const quint8*, int) override { return enter(); }
    int getInputReport(quint8*, int) override { return enter(); }
    int featureReport(const quint8*, int) override { return enter(); }
    // Closing goes through the same counter, so a close that overlaps a running call raises the
    // peak as well.
    void closed() override { enter(); }
};

}

class TestHidPlatform : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void callsOnOneDeviceNeverOverlap();
    void callsAfterCloseFail();
    void registryFallsBackToTheSystemBackend();
    void enumerationKeepsPlugOrderAndFilters();
    void monitorFollowsPlugAndUnplug();
    void systemBackendOpenOfMissingPathIsNotFound();
};

void TestHidPlatform::cleanup()
{
    SimulatedHidBackend::uninstall();
}

void TestHidPlatform::callsOnOneDeviceNeverOverlap()
{
    auto endpoint = std::make_shared<SlowEndpoint>();
    auto present = std::make_shared<std::atomic<bool>>(true);
    HidDeviceInfo info;
    info.path = QStringLiteral("/sim/slow");
    auto device = std::make_shared<SimulatedHidDevice>(info, endpoint, present);
    const quint8 report[257] = {};
    // The report is captured by reference, so it must outlive the workers; the three waits below
    // see to that. The device is shared by value.
    auto hammer = [device, &report](int kind) {
        quint8 in[257] = {};
        for (int i = 0; i < 40; ++i) {
            if (kind == 0)
                device->write(report, 257);
            else if (kind == 1)
                device->getInputReport(in, 257);
            else
                device->sendFeatureReport(report, 2);
        }
    };
    QThreadPool pool;
    // One thread for each worker. With fewer, a worker would queue and the calls could not
    // compete.
    pool.setMaxThreadCount(3);
    QFuture<void> a = QtConcurrent::run(&pool, hammer, 0);
    QFuture<void> b = QtConcurrent::run(&pool, hammer, 1);
    QFuture<void> c = QtConcurrent::run(&pool, hammer, 2);
    // Three workers with 40 calls of at least 2 ms need 240 ms when serialised, so a close after
    // 30 ms comes while they are busy.
    QTest::qWait(30);
    device->close();  // lands between two calls, never inside one
    a.waitForFinished();
    b.waitForFinished();
    c.waitForFinished();
    QCOMPARE(endpoint->mostInside.load(), 1);
    QVERIFY(!device->isOpen());
}

void TestHidPlatform::callsAfterCloseFail()
{
    auto hid = SimulatedHidBackend::install();
    auto endpoint = std::make_shared<SlowEndpoint>();
    const QString path = hid->plug(endpoint, 0x5555, 0x1234);
    HidOpenResult opened = HidBackendRegistry::backend()->open(path);
    QVERIFY(opened.ok());
    quint8 buf[257] = {};
    QCOMPARE(opened.device->write(buf, 257), 1);
    opened.device->close();
    // Closing twice is allowed. The call count is taken after both, so that what closing adds does
    // not disturb the comparison.
    opened.device->close();
    const int callsAfterClose = endpoint->calls;
    QCOMPARE(opened.device->write(buf, 257), -1);
    QCOMPARE(opened.device->getInputReport(buf, 257), -1);
    QCOMPARE(opened.device->read(buf, 257, 0), -1);
    QCOMPARE(opened.device->sendFeatureReport(buf, 2), -1);
    // An unchanged count shows that the calls were turned away before they reached the endpoint.
    QCOMPARE(endpoint->calls.load(), callsAfterClose);

    // An unplugged node fails its calls while the handle is still open.
    HidOpenResult again = hid->open(path);
    QVERIFY(again.ok());
    hid->unplug(path);
    QCOMPARE(again.device->write(buf, 257), -1);
    QCOMPARE(hid->open(path).error, HidOpenResult::NotFound);
}

void TestHidPlatform::registryFallsBackToTheSystemBackend()
{
    QVERIFY(dynamic_cast<HidapiBackend*>(HidBackendRegistry::backend().get()));
    auto hid = SimulatedHidBackend::install();
    QCOMPARE(HidBackendRegistry::backend().get(), static_cast<HidBackend*>(hid.get()));
    SimulatedHidBackend::uninstall();
    QVERIFY(dynamic_cast<HidapiBackend*>(HidBackendRegistry::backend().get()));
}

void TestHidPlatform::enumerationKeepsPlugOrderAndFilters()
{
    auto hid = SimulatedHidBackend::install();
    auto a = std::make_shared<SlowEndpoint>();
    auto other = std::make_shared<SlowEndpoint>();
    auto loader = std::make_shared<SlowEndpoint>();
    const QString first = hid->plug(a, 0x5555, 0x1234);
    hid->plug(other, 0x0001, 0x0002);
    // The same ids as the first device but another usage pair, so the id filter keeps both and the
    // usage tells them apart.
    const QString boot = hid->plug(loader, 0x5555, 0x1234, 0xFF00, 0xAA55);
    const HidDeviceInfoList amps = HidBackendRegistry::backend()->enumerate(0x5555, 0x1234);
    QCOMPARE(amps.size(), 2);
    QCOMPARE(amps[0].path, first);
    QCOMPARE(amps[1].path, boot);
    QVERIFY(amps[1].hasUsage(0xFF00, 0xAA55));
    QVERIFY(!amps[0].hasUsage(0xFF00, 0xAA55));
    // Ids of 0 match any device, so the one with foreign ids is listed too.
    QCOMPARE(HidBackendRegistry::backend()->enumerate(0, 0).size(), 3);
}

void TestHidPlatform::monitorFollowsPlugAndUnplug()
{
    auto hid = SimulatedHidBackend::install();
    HidDeviceMonitor monitor(0x5555, 0x1234);
    QSignalSpy arrived(&monitor, &HidDeviceMonitor::evt_deviceArrived);
    QSignalSpy removed(&monitor, &HidDeviceMonitor::evt_deviceRemoved);
    QSignalSpy changed(&monitor, &HidDeviceMonitor::evt_devicesChanged);
    monitor.start();
    QCOMPARE(monitor.count(), 0);
    // Drops what start may have emitted, so the waits below concern the plugging alone.
    changed.clear();

    auto endpoint = std::make_shared<SlowEndpoint>();
    const QString path = hid->plug(endpoint, 0x5555, 0x1234);
    QVERIFY(arrived.wait(5000));
    QCOMPARE(arrived.at(0).at(0).value<quint16>(), quint16(0x5555));
    QCOMPARE(arrived.at(0).at(2).toString(), path);
    // The list is read again a moment later, once access rights are in place.
    QVERIFY(changed.wait(5000));
    QCOMPARE(changed.last().at(0).toInt(), 1);
    QCOMPARE(monitor.devices().value(0).path, path);

    hid->unplug(path);
    QVERIFY(removed.wait(5000));
    // Polled, because the count may follow the removal signal with a delay.
    QTRY_COMPARE_WITH_TIMEOUT(monitor.count(), 0, 5000);
}

void TestHidPlatform::systemBackendOpenOfMissingPathIsNotFound()
{
    HidapiBackend system;
    system.enumerate(0x5555, 0x1234);  // whatever is plugged here; must not fail
    const HidOpenResult result = system.open(QStringLiteral("/dev/hidraw-none-such"));
    QVERIFY(!result.ok());
    QCOMPARE(result.error, HidOpenResult::NotFound);
}

QTEST_GUILESS_MAIN(TestHidPlatform)
#include "test_hid_platform.moc"
