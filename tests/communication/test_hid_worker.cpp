#include "communication/CommunicationExecutor.h"
#include "communication/CommunicationWHidWorker.h"
#include "communication/HidReportLayout.h"
#include "communication/LateReplyFilter.h"
#include "communication/records/CommunicationType.h"
#include "communication/records/HidConnectionInfo.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/WorkerLinkState.h"
#include "tests/support/AmplifierFrame.h"
#include "tests/support/RequestCollector.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"

#include <QtTest>

#include <memory>

namespace {

const QByteArray HEARTBEAT = QByteArray::fromHex("E0A20400B00015A5");
const QByteArray CONNECT = QByteArray::fromHex("E0A20500B7000311AB");
// Writes of one request are a whole reply window apart (less timer slack).
constexpr int MIN_WRITE_GAP_MS = CommunicationWHidWorker::REPLY_WINDOW_MS - 10;

QByteArray bytes(const quint8* data, int n)
{
    return QByteArray(reinterpret_cast<const char*>(data), n);
}

}

// A USB HID transport in its own thread, as the program runs it, with
// simulated amplifiers behind the HID layer.
class TestHidWorker : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void answeredRequestTakesTheFirstReport();
    void silentDeviceGetsFourWritesThenTimeout();
    void outputReportsAreZeroFilled_data();
    void outputReportsAreZeroFilled();
    void lateReplyAnswersTheNextWrite();
    void lateWriteAckIsNotReadData_data();
    void lateWriteAckIsNotReadData();
    void replyLengthIsBounded_data();
    void replyLengthIsBounded();
    void requestsQueuedBeforeConnectAreFlushed();
    void deviceIndexCountsMatchingInterfaces_data();
    void deviceIndexCountsMatchingInterfaces();
    void inaccessibleDeviceIsReportedAsSuch();
    void closeKeepsTheQueueAndStopsSending();
    void closeLetsTheWriteInFlightHaveItsWindow();
    void unplugDuringTransferEndsRequests();
    void shutdownWithLoopsRunningIsClean();

private:
    void connectTo(int index = 0);
    void send(const QByteArray& frame, int delayMs = 0);
    int state() const { return m_executor->connectState(); }

    std::shared_ptr<SimulatedHidBackend> m_hid;
    std::unique_ptr<CommunicationExecutor> m_executor;
    std::unique_ptr<RequestCollector> m_back;
};

void TestHidWorker::init()
{
    m_hid = SimulatedHidBackend::install();
    m_back = std::make_unique<RequestCollector>();
    m_executor = std::make_unique<CommunicationExecutor>();
    connect(m_executor.get(), &CommunicationExecutor::evt_recvMessage, m_back.get(),
            &RequestCollector::on_recvMessage);
    m_executor->selectCommunication(COMMUNICATION_TYPE_USB_HID);
}

void TestHidWorker::cleanup()
{
    m_executor.reset();
    QCoreApplication::sendPostedEvents();
    m_back.reset();
    SimulatedHidBackend::uninstall();
    m_hid.reset();
}

void TestHidWorker::connectTo(int index)
{
    m_executor->changeCommunicationInfo(new HidConnectionInfo{0x5555, 0x1234, index});
    QTRY_VERIFY_WITH_TIMEOUT(state() != LINK_IDLE, 5000);
}

void TestHidWorker::send(const QByteArray& frame, int delayMs)
{
    emit m_executor->evt_sendPacket(RequestCollector::makeRequest(frame, delayMs));
}

void TestHidWorker::answeredRequestTakesTheFirstReport()
{
    auto amp = m_hid->plugAmplifier();
    connectTo();
    QCOMPARE(state(), int(LINK_OPEN));
    QVERIFY(m_executor->isConnected());
    send(HEARTBEAT);
    QVERIFY(m_back->waitFor(1));
    SystemRequest* r = m_back->at(0);
    QCOMPARE(r->status(), int(COMMUNICATION_OK));
    QCOMPARE(r->sendCount(), 1);
    QCOMPARE(amp->frameCount(), 1);
    // The reply is the report's bytes from offset 3, as long as its length word.
    const AmplifierFrame request = AmplifierFrame::parse(HEARTBEAT);
    int channel = -1;
    const QByteArray expected =
        AmplifierFrame::dataReply(request, amp->state().readData(request, &channel));
    QCOMPARE(bytes(r->replyData(), r->replyLength()), expected);
}

void TestHidWorker::silentDeviceGetsFourWritesThenTimeout()
{
    auto amp = m_hid->plugAmplifier();
    amp->setSilent(true);
    connectTo();
    send(CONNECT);
    QVERIFY(m_back->waitFor(1));
    SystemRequest* r = m_back->at(0);
    QCOMPARE(r->status(), int(COMMUNICATION_ERROR_TIMEOUT));
    QCOMPARE(r->sendCount(), 4);
    QCOMPARE(r->replyLength(), 0);
    QCOMPARE(amp->frameCount(), 4);
    for (const AmplifierFrame& f : amp->frames())
        QCOMPARE(f.raw, CONNECT);
    // Each write got its own full reply window before the next one.
    const auto log = amp->received();
    for (int i = 1; i < log.size(); ++i)
        QVERIFY(log[i].atMs - log[i - 1].atMs >= MIN_WRITE_GAP_MS);
}

void TestHidWorker::outputReportsAreZeroFilled_data()
{
    QTest::addColumn<int>("payload");
    QTest::newRow("8-byte frame") << 0;
    QTest::newRow("mode chunk, 137 bytes") << 129;
    QTest::newRow("exactly one report") << 248;
}

void TestHidWorker::outputReportsAreZeroFilled()
{
    QFETCH(int, payload);
    auto amp = m_hid->plugAmplifier();
    connectTo();
    // A long frame first, so stale bytes would show in the shorter one.
    const QByteArray longFrame = AmplifierFrame::build(0xB7, 0x00, 0xF1, QByteArray(240, '\x77'));
    const QByteArray frame = AmplifierFrame::build(0xB7, 0x00, 0x05, QByteArray(payload, '\x11'));
    send(longFrame);
    send(frame);
    QVERIFY(m_back->waitFor(2));
    const auto log = amp->received();
    QCOMPARE(log.size(), 2);
    for (const auto& entry : log) {
        QCOMPARE(entry.report.size(), HidReportLayout::REPORT_SIZE);
        QCOMPARE(int(entry.report[0]), 0);
    }
    const QByteArray report = log[1].report;
    QCOMPARE(report.mid(1, frame.size()), frame);
    QCOMPARE(report.mid(1 + frame.size()), QByteArray(256 - frame.size(), '\0'));
    QVERIFY(log[1].frame.checksumOk);
}

void TestHidWorker::lateReplyAnswersTheNextWrite()
{
    // Replies come 150 ms after their frame: past the 100 ms window.
    auto amp = m_hid->plugAmplifier();
    amp->setReplyDelayMs(150);
    connectTo();
    const QByteArray first = AmplifierFrame::build(0xB7, 0x00, 0x0D, QByteArray(1, '\x01'));
    const QByteArray second = AmplifierFrame::build(0xB7, 0x00, 0x0B, QByteArray(1, '\x02'));
    send(first);
    send(second);
    QVERIFY(m_back->waitFor(2));
    // The reply to the first write landed in the window of its second write,
    // and the reply to that one in the window of the next frame written.
    SystemRequest* a = m_back->at(0);
    SystemRequest* b = m_back->at(1);
    QCOMPARE(a->status(), int(COMMUNICATION_OK));
    QVERIFY(a->sendCount() >= 2);
    QCOMPARE(b->status(), int(COMMUNICATION_OK));
    const AmplifierFrame ackOfFirst = AmplifierFrame::parse(first);
    QCOMPARE(bytes(b->replyData(), b->replyLength()), AmplifierFrame::ackReply(ackOfFirst, true));
}

void TestHidWorker::lateWriteAckIsNotReadData_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("staleTaken");
    QTest::newRow("ack before a read's data") << HEARTBEAT << false << false;
    QTest::newRow("refusal before a read's data") << HEARTBEAT << true << false;
    QTest::newRow("ack answers a write")
        << AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray(4, '\0')) << false << true;
    QTest::newRow("archive read keeps its refusal")
        << AmplifierFrame::build(0xB0, 0x00, 0xF1, QByteArray::fromHex("0000F0601D01")) << true
        << true;
}

void TestHidWorker::lateWriteAckIsNotReadData()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, refused);
    QFETCH(bool, staleTaken);
    auto amp = m_hid->plugAmplifier();
    const AmplifierFrame earlierWrite =
        AmplifierFrame::parse(AmplifierFrame::build(0xB7, 0x00, 0x0D, QByteArray(1, '\x01')));
    const QByteArray stale = AmplifierFrame::ackReply(earlierWrite, !refused);
    // The stale answer of an earlier write is due first, then the real answer.
    amp->addFrameHandler([stale](const AmplifierFrame& f, QList<QByteArray>* replies) {
        replies->append(stale);
        replies->append(AmplifierFrame::dataReply(f, QByteArray(7, '\x42')));
        return true;
    });
    connectTo();
    send(frame);
    QVERIFY(m_back->waitFor(1));
    SystemRequest* r = m_back->at(0);
    QCOMPARE(r->status(), int(COMMUNICATION_OK));
    QCOMPARE(r->sendCount(), 1);
    const QByteArray reply = bytes(r->replyData(), r->replyLength());
    QCOMPARE(reply == stale, staleTaken);
    if (!staleTaken)
        QCOMPARE(reply.mid(7, 7), QByteArray(7, '\x42'));
}

void TestHidWorker::replyLengthIsBounded_data()
{
    QTest::addColumn<int>("lengthWord");
    QTest::addColumn<int>("replyLength");
    QTest::newRow("empty reply") << 0 << 0;
    QTest::newRow("whole report") << 254 << 254;
    QTest::newRow("longer than the report") << 600 << 254;
    QTest::newRow("beyond any reply") << 2000 << 0;
}

void TestHidWorker::replyLengthIsBounded()
{
    QFETCH(int, lengthWord);
    QFETCH(int, replyLength);
    auto amp = m_hid->plugAmplifier();
    SimulatedAmplifier* raw = amp.get();
    amp->addFrameHandler([raw, lengthWord](const AmplifierFrame&, QList<QByteArray>*) {
        QByteArray report(257, '\x33');
        report[0] = 0;
        report[1] = char(lengthWord & 0xFF);
        report[2] = char(lengthWord >> 8);
        raw->queueInputReport(report);
        return true;
    });
    connectTo();
    send(HEARTBEAT);
    QVERIFY(m_back->waitFor(1));
    SystemRequest* r = m_back->at(0);
    QCOMPARE(r->status(), int(COMMUNICATION_OK));
    QCOMPARE(r->replyLength(), replyLength);
    for (int i = 0; i < RECORD_BUFFER_SIZE; ++i)
        QCOMPARE(int(r->replyData()[i]), i < replyLength ? 0x33 : 0);
}

void TestHidWorker::requestsQueuedBeforeConnectAreFlushed()
{
    auto amp = m_hid->plugAmplifier();
    QList<SystemRequest*> sent;
    for (int i = 0; i < 3; ++i) {
        sent << RequestCollector::makeRequest(
            AmplifierFrame::build(0xB7, 0x00, 0x05, QByteArray(1, char(i))));
        emit m_executor->evt_sendPacket(sent.last());
    }
    // No device open: they wait, neither written nor timed out.
    QTest::qWait(800);
    QCOMPARE(m_back->count(), 0);
    QCOMPARE(amp->frameCount(), 0);

    connectTo();
    QVERIFY(m_back->waitFor(3));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_back->at(i), sent[i]);
        QCOMPARE(m_back->at(i)->status(), int(COMMUNICATION_ERROR_LINK_CHANGED));
        QCOMPARE(m_back->at(i)->sendCount(), 0);
        QCOMPARE(m_back->at(i)->replyLength(), 0);
    }
    QTest::qWait(300);
    QCOMPARE(amp->frameCount(), 0);
    QCOMPARE(m_back->count(), 3);
}

void TestHidWorker::deviceIndexCountsMatchingInterfaces_data()
{
    QTest::addColumn<int>("amplifiers");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kept");  // which amplifier gets the frames, -1 none
    QTest::newRow("first of one") << 1 << 0 << 0;
    QTest::newRow("second of two") << 2 << 1 << 1;
    QTest::newRow("index past the last") << 1 << 1 << -1;
    QTest::newRow("none present") << 0 << 0 << -1;
}

void TestHidWorker::deviceIndexCountsMatchingInterfaces()
{
    QFETCH(int, amplifiers);
    QFETCH(int, index);
    QFETCH(int, kept);
    // An interface of another vendor sits first; it never counts.
    auto foreign = std::make_shared<SimulatedAmplifier>();
    const QString foreignPath = m_hid->plug(foreign, 0x1111, 0x1234);
    QList<std::shared_ptr<SimulatedAmplifier>> amps;
    for (int i = 0; i < amplifiers; ++i)
        amps << m_hid->plugAmplifier();
    connectTo(index);
    QCOMPARE(state(), int(kept >= 0 ? LINK_OPEN : LINK_NOT_FOUND));
    QCOMPARE(m_executor->isConnected(), kept >= 0);
    send(HEARTBEAT);
    if (kept >= 0) {
        QVERIFY(m_back->waitFor(1));
        QCOMPARE(m_back->at(0)->status(), int(COMMUNICATION_OK));
    } else {
        QTest::qWait(300);
        QCOMPARE(m_back->count(), 0);
    }
    for (int i = 0; i < amplifiers; ++i)
        QCOMPARE(amps[i]->frameCount(), i == kept ? 1 : 0);
    QCOMPARE(foreign->frameCount(), 0);
    QCOMPARE(m_hid->openCount(foreignPath), 0);
}

void TestHidWorker::inaccessibleDeviceIsReportedAsSuch()
{
    auto amp = m_hid->plugAmplifier();
    m_hid->setAccessDenied(m_hid->pathOf(amp), true);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("permission denied.*udev rule"));
    connectTo();
    QCOMPARE(state(), int(LINK_NOT_FOUND));
}

void TestHidWorker::closeKeepsTheQueueAndStopsSending()
{
    auto amp = m_hid->plugAmplifier();
    connectTo();
    m_executor->closeCommunication();
    QTRY_COMPARE_WITH_TIMEOUT(state(), int(LINK_IDLE), 5000);
    QVERIFY(!m_executor->isConnected());
    send(HEARTBEAT);
    QTest::qWait(300);
    QCOMPARE(amp->frameCount(), 0);
    QCOMPARE(m_back->count(), 0);
    // Reconnecting flushes what waited.
    connectTo();
    QVERIFY(m_back->waitFor(1));
    QCOMPARE(m_back->at(0)->status(), int(COMMUNICATION_ERROR_LINK_CHANGED));
}

void TestHidWorker::closeLetsTheWriteInFlightHaveItsWindow()
{
    // The reply comes 40 ms after the frame; the close is asked as soon as
    // the frame is on the wire.
    auto amp = m_hid->plugAmplifier();
    amp->setReplyDelayMs(40);
    connectTo();
    send(HEARTBEAT);
    QVERIFY(amp->waitForFrames(1));
    m_executor->closeCommunication();
    QVERIFY(m_back->waitFor(1));
    QCOMPARE(m_back->at(0)->status(), int(COMMUNICATION_OK));
    QTRY_COMPARE_WITH_TIMEOUT(state(), int(LINK_IDLE), 5000);
    // Nothing of the first session is left for the next one's first request.
    QCOMPARE(amp->pendingReplies(), 0);
    amp->setReplyDelayMs(0);
    connectTo();
    send(CONNECT);
    QVERIFY(m_back->waitFor(2));
    QCOMPARE(bytes(m_back->at(1)->replyData(), m_back->at(1)->replyLength()),
             AmplifierFrame::ackReply(AmplifierFrame::parse(CONNECT), true));
}

void TestHidWorker::unplugDuringTransferEndsRequests()
{
    auto amp = m_hid->plugAmplifier();
    amp->setReplyDelayMs(60);
    connectTo();
    for (int i = 0; i < 5; ++i)
        send(AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray(4, char(i))));
    QVERIFY(amp->waitForFrames(2));
    m_hid->unplug(amp);
    // Each waiting request runs through its writes on the vanished device.
    QVERIFY(m_back->waitFor(5, 20000));
    int timedOut = 0;
    for (SystemRequest* r : m_back->requests())
        timedOut += r->status() == COMMUNICATION_ERROR_TIMEOUT;
    QVERIFY(timedOut >= 3);
    m_executor->closeCommunication();
    QTRY_COMPARE_WITH_TIMEOUT(state(), int(LINK_IDLE), 5000);
}

void TestHidWorker::shutdownWithLoopsRunningIsClean()
{
    auto amp = m_hid->plugAmplifier();
    amp->setReplyDelayMs(30);
    connectTo();
    for (int i = 0; i < 20; ++i)
        send(AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray(4, char(i))));
    QVERIFY(amp->waitForFrames(2));
    // Requests still queued or in flight go with the worker (LeakSanitizer
    // checks that); no loop touches the worker once it is gone.
    m_executor.reset();
    QCoreApplication::sendPostedEvents();
    QVERIFY(m_back->count() < 20);
    const int written = amp->frameCount();
    QTest::qWait(100);
    QCOMPARE(amp->frameCount(), written);
}

QTEST_GUILESS_MAIN(TestHidWorker)
#include "test_hid_worker.moc"
