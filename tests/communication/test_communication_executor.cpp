/*
 * Checks how the executor creates, keeps and replaces the worker for a transport, and how the
 * manager passes requests and replies through it. Workers live in threads of their own, so the
 * cases wait for states and replies with the event loop running. A simulated HID backend surrounds
 * each case. One case also inspects the process's memory map to see which transport libraries have
 * been loaded, which makes its place in the run matter.
 */
#include "communication/CommunicationExecutor.h"
#include "communication/CommunicationManager.h"
#include "communication/CommunicationWHidWorker.h"
#include "communication/records/CommunicationType.h"
#include "communication/records/HidConnectionInfo.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/WorkerLinkState.h"
#include "tests/support/AmplifierFrame.h"
#include "tests/support/RequestCollector.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"

#include <QtTest>

class TestCommunicationExecutor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // First: no other case has selected a transport of the library yet.
    void otherTransportsAreLoadedWhenFirstSelected();
    void selectCommunicationMakesOneWorker_data();
    void selectCommunicationMakesOneWorker();
    void unknownTypeKeepsTheWorker();
    void reselectingDeletesTheOldWorkerAndItsQueue();
    void managerRelaysBothWays();

private:
    std::shared_ptr<SimulatedHidBackend> m_hid;
};

void TestCommunicationExecutor::init()
{
    m_hid = SimulatedHidBackend::install();
}

void TestCommunicationExecutor::cleanup()
{
    // The locals of a case, executors included, are already destroyed here, so no worker of theirs
    // still uses the backend.
    SimulatedHidBackend::uninstall();
    m_hid.reset();
}

void TestCommunicationExecutor::selectCommunicationMakesOneWorker_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("worker");
    QTest::newRow("USB HID") << int(COMMUNICATION_TYPE_USB_HID) << "CommunicationWHidWorker";
    // Bluetooth LE and serial share 4; the serial worker, made last, stays.
    QTest::newRow("serial") << int(COMMUNICATION_TYPE_SERIAL) << "CommunicationComWorker";
    QTest::newRow("TCP") << int(COMMUNICATION_TYPE_TCP) << "CommunicationTcpWorker";
}

void TestCommunicationExecutor::selectCommunicationMakesOneWorker()
{
    QFETCH(int, type);
    QFETCH(QString, worker);
    CommunicationExecutor executor;
    QVERIFY(executor.selectCommunication(type));
    QCOMPARE(executor.selectedType(), type);
    QVERIFY(executor.worker());
    // The class name is compared as text, which spares this test the headers of the serial and TCP
    // workers.
    QCOMPARE(QString(executor.worker()->metaObject()->className()), worker);
    // The worker must not belong to the test's thread, or its transport work would block the
    // caller.
    QVERIFY(executor.worker()->thread() != QThread::currentThread());
    QCOMPARE(executor.connectState(), 0);
    QVERIFY(!executor.isConnected());
}

void TestCommunicationExecutor::unknownTypeKeepsTheWorker()
{
    CommunicationExecutor executor;
    executor.selectCommunication(COMMUNICATION_TYPE_USB_HID);
    CommunicationWorker* worker = executor.worker();
    // Type 7 matches no transport, yet the call returns true and the type is recorded. The
    // existing worker stays in place, so selectedType alone does not tell which worker is active.
    QVERIFY(executor.selectCommunication(7));
    QCOMPARE(executor.selectedType(), 7);
    QCOMPARE(executor.worker(), worker);
}

void TestCommunicationExecutor::reselectingDeletesTheOldWorkerAndItsQueue()
{
    CommunicationExecutor executor;
    RequestCollector back;
    connect(&executor, &CommunicationExecutor::evt_recvMessage, &back,
            &RequestCollector::on_recvMessage);
    executor.selectCommunication(COMMUNICATION_TYPE_USB_HID);
    // QPointers become null when their objects are deleted, so the old worker and thread can be
    // checked without touching freed memory.
    QPointer<CommunicationWorker> first = executor.worker();
    QPointer<QThread> firstThread = first->thread();
    // Waits in the queue: no device is open.
    emit executor.evt_sendPacket(RequestCollector::makeRequest(
        AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray(4, '\0'))));
    // Gives the request time to cross into the worker's thread, so that it is waiting there when
    // the worker is replaced.
    QTest::qWait(100);
    // Both idle loops end well within the grace period.
    QTest::ignoreMessage(QtDebugMsg, "alll thread quit");
    // Selecting the same type again still builds a new worker. The old one and its thread must be
    // gone when the call returns, as the checks follow without a wait. ignoreMessage also fails
    // the case if the expected line is not logged.
    executor.selectCommunication(COMMUNICATION_TYPE_USB_HID);
    QVERIFY(first.isNull());
    QVERIFY(firstThread.isNull());
    QVERIFY(executor.worker());
    QCOMPARE(back.count(), 0);  // deleted with the worker, not handed back
}

void TestCommunicationExecutor::managerRelaysBothWays()
{
    CommunicationManager* manager = CommunicationManager::instance();
    QCOMPARE(CommunicationManager::instance(), manager);
    manager->selectCommunication(COMMUNICATION_TYPE_USB_HID);
    // The amplifier is plugged in before the connection details are given, so the worker has a
    // device to open.
    auto amp = m_hid->plugAmplifier();
    RequestCollector back;
    connect(manager, &CommunicationManager::evt_recvMessage, &back,
            &RequestCollector::on_recvMessage);
    manager->changeCommunicationInfo(QString(), new HidConnectionInfo{0x5555, 0x1234, 0});
    // Opening happens in the worker's thread, so the state is polled and not read once.
    QTRY_COMPARE_WITH_TIMEOUT(manager->connectState(), int(LINK_OPEN), 5000);
    QVERIFY(manager->isConnected());
    emit manager->evt_sendPacket(RequestCollector::makeRequest(
        QByteArray::fromHex("E0A20400B0000999")));
    QVERIFY(back.waitFor(1));
    QCOMPARE(back.at(0)->status(), int(COMMUNICATION_OK));
    // The frame must reach the amplifier byte for byte as it was sent, with nothing added or
    // rebuilt on the way.
    QCOMPARE(amp->frames().value(0).raw, QByteArray::fromHex("E0A20400B0000999"));
    manager->closeCommunication();
    QTRY_COMPARE_WITH_TIMEOUT(manager->connectState(), int(LINK_IDLE), 5000);
    // Deleting the manager must also clear the stored instance, so that the next call makes a new
    // one and does not return a dangling pointer. That new one is deleted in turn.
    delete manager;
    QVERIFY(CommunicationManager::instance() != nullptr);
    delete CommunicationManager::instance();
}

namespace {
// Whether a library whose file name contains part is mapped into this process.
bool mapped(const char* part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(part);
}
}  // namespace

// USB HID, the transport every start selects, brings no other transport's
// libraries in; serial, Bluetooth and TCP come with their own library when
// one of them is first selected.
void TestCommunicationExecutor::otherTransportsAreLoadedWhenFirstSelected()
{
    // Confirms the starting point: had the library been loaded already, the checks below would say
    // nothing about USB HID.
    QVERIFY(!mapped("libdsp_streams.so"));
    {
        // The block destroys the USB HID executor before the maps are read, so its whole life is
        // covered, teardown included.
        CommunicationExecutor executor;
        QVERIFY(executor.selectCommunication(COMMUNICATION_TYPE_USB_HID));
        QCOMPARE(QString(executor.worker()->metaObject()->className()), QStringLiteral("CommunicationWHidWorker"));
    }
    for (const char* library : {"libdsp_streams.so", "libQt5Network", "libQt5SerialPort", "libQt5Bluetooth"})
        QVERIFY2(!mapped(library), library);
    // Selecting TCP alone must bring in all four libraries, because the serial and Bluetooth ones
    // arrive together with libdsp_streams.so.
    CommunicationExecutor executor;
    QVERIFY(executor.selectCommunication(COMMUNICATION_TYPE_TCP));
    QCOMPARE(QString(executor.worker()->metaObject()->className()), QStringLiteral("CommunicationTcpWorker"));
    for (const char* library : {"libdsp_streams.so", "libQt5Network", "libQt5SerialPort", "libQt5Bluetooth"})
        QVERIFY2(mapped(library), library);
}

QTEST_GUILESS_MAIN(TestCommunicationExecutor)
#include "test_communication_executor.moc"
