#include "communication/CommunicationExecutor.h"
#include "communication/CommunicationWHidWorker.h"
#include "communication/HidReportLayout.h"
#include "communication/records/ReplyExpectation.h"
#include "communication/records/CommunicationType.h"
#include "communication/records/HidConnectionInfo.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/WorkerLinkState.h"
#include "tests/support/AmplifierFrame.h"
#include "tests/support/RequestCollector.h"
#include "tests/support/LatencyCases.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"

#include <QtTest>

#include <atomic>
#include <cstring>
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
    void lateRepliesAnswerOnlyTheirOwnRequest_data();
    void lateRepliesAnswerOnlyTheirOwnRequest();
    void replyCases_data();
    void replyCases();
    void eachReportReadTakesItsOwnReply_data();
    void eachReportReadTakesItsOwnReply();
    void oneFaultCostsOneRequest_data();
    void oneFaultCostsOneRequest();
    void leftoverRepliesAreNotTaken_data();
    void leftoverRepliesAreNotTaken();
    void writeOnceRequestGoesOutOnce_data();
    void writeOnceRequestGoesOutOnce();
    void writeOnceRequestTakesItsOwnRefusal_data();
    void writeOnceRequestTakesItsOwnRefusal();
    void spacedStepsTakeOnlyTheirOwnReplies_data();
    void spacedStepsTakeOnlyTheirOwnReplies();
    void repeatsReplyAfterTheStepCameBack_data();
    void repeatsReplyAfterTheStepCameBack();
    void withdrawnRequestIsNotWrittenAgain_data();
    void withdrawnRequestIsNotWrittenAgain();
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
    // Replies carry the number of the frame they answer as their last byte.
    static void tagReplies(SimulatedAmplifier* amp);
    // Sends a request and waits for it; logs its writes and time to answer.
    SystemRequest* exchange(const QByteArray& frame, const ReplyExpectation& expectation,
                            const char* what);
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
    const QByteArray expected = amp->dataReply(request, amp->state().readData(request, &channel));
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

void TestHidWorker::lateRepliesAnswerOnlyTheirOwnRequest_data()
{
    LatencyCases::addRows();
}

void TestHidWorker::lateRepliesAnswerOnlyTheirOwnRequest()
{
    // Every reply comes after its 100 ms window has closed, so each frame is
    // written again and the replies to the extra writes arrive while later
    // requests wait. The amplifier answers as it would and appends the
    // number of the frame it answers.
    QFETCH(int, latencyMs);
    QFETCH(int, jitterMs);
    QFETCH(bool, longForm);
    auto amp = m_hid->plugAmplifier();
    SimulatedAmplifier* raw = amp.get();
    if (longForm)
        amp->setReplyForm(SimulatedAmplifier::ReplyForm::Long);
    amp->setReplyJitterMs(jitterMs);
    tagReplies(raw);
    amp->setReplyDelayMs(latencyMs);
    connectTo();

    struct Asked {
        QByteArray frame;
        int byte5;
        int length;
    };
    const QByteArray heartbeat = HEARTBEAT;
    const QList<QList<Asked>> batches{
        {
            {AmplifierFrame::build(0xB0, 0x00, 0x65, QByteArray()), -1, 7 + 200},   // names
            {AmplifierFrame::build(0xB0, 0x00, 0x04, QByteArray(1, '\0')), 0, 7 + 149},  // system
            {AmplifierFrame::build(0xB0, 0x00, 0x04, QByteArray(1, '\x01')), 1, 7 + 216},  // channel 1
            {AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray::fromHex("000020C1")), -1, 0},  // gain
            {heartbeat, -1, 7 + 7},
        },
        // After the replies of the last extra writes are due: the same read again.
        {
            {heartbeat, -1, 7 + 7},
            {AmplifierFrame::build(0xB7, 0x00, 0x03, QByteArray(1, '\xAA')), -1, 0},  // disconnect
        },
    };
    QList<Asked> all;
    QList<int> runOf;  // per request: index of its first frame in the log
    for (const QList<Asked>& batch : batches) {
        const int first = amp->frameCount();
        for (const Asked& a : batch) {
            SystemRequest* r = RequestCollector::makeRequest(a.frame);
            if (a.length > 0)
                r->expectReply(ReplyExpectation::data(a.length, a.byte5));
            emit m_executor->evt_sendPacket(r);
            all << a;
        }
        QVERIFY(m_back->waitFor(all.size(), 30000));
        // The runs of writes in this batch: one per request, in order.
        const auto log = amp->received();
        for (int i = first; i < log.size(); ++i)
            if (i == first || log[i].frame.raw != log[i - 1].frame.raw)
                runOf << i;
        QTest::qWait(latencyMs + jitterMs + 50);
    }
    QCOMPARE(runOf.size(), all.size());
    runOf << amp->frameCount();
    const auto log = amp->received();
    for (int i = 0; i < all.size(); ++i) {
        SystemRequest* r = m_back->at(i);
        QCOMPARE(bytes(r->frameData(), r->frameLength()), all[i].frame);
        QVERIFY2(r->status() == COMMUNICATION_OK, qPrintable(all[i].frame.toHex()));
        // Answered by the reply to one of its own writes.
        const int answered = quint8(r->replyData()[r->replyLength() - 1]);
        QVERIFY2(answered >= runOf[i] && answered < runOf[i + 1],
                 qPrintable(QString("request %1 answered by frame %2, its writes are %3..%4")
                                .arg(i).arg(answered).arg(runOf[i]).arg(runOf[i + 1] - 1)));
        QCOMPARE(log[answered].frame.raw, all[i].frame);
    }
    QMutexLocker lock(&amp->lock());
    QCOMPARE(raw->state().masterVolume(), -10.0f);
}

namespace {

QByteArray reply(const char* hex, int fillTo = 0, char fill = '\x5A')
{
    QByteArray r = QByteArray::fromHex(hex);
    if (r.size() < fillTo)
        r.append(QByteArray(fillTo - r.size(), fill));
    return r;
}

// A data reply whose header bytes are zero but for a channel code.
QByteArray zeroHeaderData(const QByteArray& data, int channelCode = 0)
{
    QByteArray r(7, '\0');
    r[5] = char(channelCode);
    return r + data;
}

}

void TestHidWorker::replyCases_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("kind");       // ReplyExpectation::Kind
    QTest::addColumn<int>("minLength");
    QTest::addColumn<int>("byte5");
    QTest::addColumn<QByteArray>("first");  // answer to the first write ("-" none)
    QTest::addColumn<QByteArray>("later");  // answer to every later write
    QTest::addColumn<QByteArray>("taken");  // the reply the request comes back with
    QTest::addColumn<int>("writes");

    const QByteArray write = AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray(4, '\0'));
    const QByteArray beatData = QByteArray::fromHex("00010200002041");
    const QByteArray channel1 = AmplifierFrame::build(0xB0, 0x00, 0x04, QByteArray(1, '\x01'));
    const QByteArray exportRead = AmplifierFrame::build(0xB0, 0x00, 0xF1, QByteArray::fromHex("0000F05C2201"));
    const QByteArray poll = AmplifierFrame::build(0xB0, 0x00, 0x0A, QByteArray("V"));
    const QByteArray block = AmplifierFrame::build(0xB7, 0x00, 0x0A, QByteArray("V") + QByteArray(200, '\x21'));
    const QByteArray ack254 = reply("EEBB", 254);
    const QByteArray nextAsk = zeroHeaderData(QByteArray("V") + QByteArray::fromHex("C800000020000000"));
    const int ack = ReplyExpectation::Acknowledgement;
    const int data = ReplyExpectation::Data;
    const QByteArray none("-");

    QTest::newRow("write, bare acknowledgement") << write << ack << 2 << -1 << reply("EEBB") << none << reply("EEBB") << 1;
    QTest::newRow("write, 7-byte acknowledgement") << write << ack << 2 << -1 << reply("EEBB", 7, '\0') << none
                                                   << reply("EEBB", 7, '\0') << 1;
    QTest::newRow("write, 254-byte acknowledgement") << write << ack << 2 << -1 << ack254 << none << ack254 << 1;
    QTest::newRow("write, bare refusal") << write << ack << 2 << -1 << reply("EE55") << none << reply("EE55") << 1;
    QTest::newRow("write, empty reply is no acknowledgement")
        << write << ack << 2 << -1 << QByteArray() << reply("EEBB") << reply("EEBB") << 2;
    QTest::newRow("write, data reply is no acknowledgement")
        << write << ack << 2 << -1 << zeroHeaderData(beatData) << reply("EEBB") << reply("EEBB") << 2;
    QTest::newRow("heartbeat, header bytes zero") << HEARTBEAT << data << 14 << -1 << zeroHeaderData(beatData)
                                                  << none << zeroHeaderData(beatData) << 1;
    QTest::newRow("heartbeat, acknowledgement is no data")
        << HEARTBEAT << data << 14 << -1 << reply("EEBB") << zeroHeaderData(beatData) << zeroHeaderData(beatData) << 2;
    QTest::newRow("heartbeat, short reply") << HEARTBEAT << data << 14 << -1 << zeroHeaderData(beatData.left(3))
                                            << zeroHeaderData(beatData) << zeroHeaderData(beatData) << 2;
    QTest::newRow("heartbeat refused") << HEARTBEAT << data << 14 << -1 << reply("EE55") << none << reply("EE55") << 1;
    QTest::newRow("channel 1, another channel's block")
        << channel1 << data << 7 + 216 << 1 << zeroHeaderData(QByteArray(216, '\x02'), 2)
        << zeroHeaderData(QByteArray(216, '\x01'), 1) << zeroHeaderData(QByteArray(216, '\x01'), 1) << 2;
    QTest::newRow("export read refused") << exportRead << data << 7 + 6 + 240 << -1 << reply("EE55") << none
                                         << reply("EE55") << 1;
    QTest::newRow("firmware poll refused") << poll << data << 8 << -1 << reply("EE55") << none << reply("EE55") << 1;
    QTest::newRow("firmware block answered by the next request")
        << block << int(ReplyExpectation::AcknowledgementOrData) << 2 << -1 << nextAsk << none << nextAsk << 1;
}

void TestHidWorker::replyCases()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, kind);
    QFETCH(int, minLength);
    QFETCH(int, byte5);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, later);
    QFETCH(QByteArray, taken);
    QFETCH(int, writes);
    auto amp = m_hid->plugAmplifier();
    SimulatedAmplifier* raw = amp.get();
    amp->addFrameHandler([raw, first, later](const AmplifierFrame&, QList<QByteArray>* replies) {
        const QByteArray answer = raw->frameCount() == 1 ? first : later;
        if (answer != "-")
            replies->append(answer);
        return true;
    });
    connectTo();
    SystemRequest* r = RequestCollector::makeRequest(frame);
    r->expectReply({ReplyExpectation::Kind(kind), minLength, byte5});
    emit m_executor->evt_sendPacket(r);
    QVERIFY(m_back->waitFor(1));
    QCOMPARE(m_back->at(0)->status(), int(COMMUNICATION_OK));
    QCOMPARE(bytes(m_back->at(0)->replyData(), m_back->at(0)->replyLength()).toHex(), taken.toHex());
    QCOMPARE(m_back->at(0)->sendCount(), writes);
    QCOMPARE(amp->frameCount(), writes);
}

void TestHidWorker::eachReportReadTakesItsOwnReply_data()
{
    QTest::addColumn<int>("reads");
    QTest::addColumn<bool>("varying");
    QTest::newRow("fails when nothing is new") << int(SimulatedAmplifier::ReportReads::FailWhenNothingNew) << false;
    QTest::newRow("empty report when nothing is new")
        << int(SimulatedAmplifier::ReportReads::EmptyWhenNothingNew) << false;
    QTest::newRow("empty report when nothing is new, headers vary")
        << int(SimulatedAmplifier::ReportReads::EmptyWhenNothingNew) << true;
    QTest::newRow("blocks while nothing is new") << int(SimulatedAmplifier::ReportReads::Block) << false;
}

void TestHidWorker::eachReportReadTakesItsOwnReply()
{
    // Heartbeats with a new master volume each, writes between them, some
    // heartbeats alike: each request is written once and comes back with its
    // own reply, for a bounded number of report reads.
    QFETCH(int, reads);
    QFETCH(bool, varying);
    auto amp = m_hid->plugAmplifier();
    amp->setReportReads(SimulatedAmplifier::ReportReads(reads));
    amp->setVaryingHeaders(varying);
    connectTo();
    const QList<float> volumes{-1, -2, -2, -3, -4, -4, -4, -5};
    for (int i = 0; i < volumes.size(); ++i) {
        {
            QMutexLocker lock(&amp->lock());
            amp->state().setMasterVolume(volumes[i]);
        }
        SystemRequest* beat = RequestCollector::makeRequest(HEARTBEAT);
        beat->expectReply(ReplyExpectation::data(14));
        emit m_executor->evt_sendPacket(beat);
        QVERIFY(m_back->waitFor(2 * i + 1));
        send(AmplifierFrame::build(0xB7, 0x00, 0x0D, QByteArray(1, char(i & 1))));
        QVERIFY(m_back->waitFor(2 * i + 2));
    }
    QCOMPARE(amp->frameCount(), 2 * volumes.size());
    for (int i = 0; i < volumes.size(); ++i) {
        SystemRequest* beat = m_back->at(2 * i);
        QCOMPARE(beat->status(), int(COMMUNICATION_OK));
        QCOMPARE(beat->sendCount(), 1);
        QCOMPARE(beat->replyLength(), 14);
        float v = 0;
        std::memcpy(&v, beat->replyData() + 10, 4);
        QCOMPARE(v, volumes[i]);
        SystemRequest* write = m_back->at(2 * i + 1);
        QCOMPARE(write->sendCount(), 1);
        QCOMPARE(bytes(write->replyData(), write->replyLength()).toHex(), QByteArray("eebb"));
    }
    // About the polls of one reply window per exchange, not a drain of the
    // device before each write.
    QVERIFY2(amp->inputReportReads() <= 2 * volumes.size() * 11,
             qPrintable(QString::number(amp->inputReportReads())));
}

void TestHidWorker::tagReplies(SimulatedAmplifier* amp)
{
    amp->addFrameHandler([amp](const AmplifierFrame& f, QList<QByteArray>* replies) {
        QByteArray reply;
        if (f.command == 0xB7) {
            reply = amp->acknowledgement(f, amp->state().applyWrite(f));
        } else {
            int channel = -1;
            const QByteArray data = amp->state().readData(f, &channel);
            reply = amp->dataReply(f, data, channel);
        }
        replies->append(reply.append(char(amp->frameCount() - 1)));
        return true;
    });
}

SystemRequest* TestHidWorker::exchange(const QByteArray& frame, const ReplyExpectation& expectation,
                                       const char* what)
{
    const int before = m_back->count();
    SystemRequest* r = RequestCollector::makeRequest(frame);
    r->expectReply(expectation);
    QElapsedTimer took;
    took.start();
    emit m_executor->evt_sendPacket(r);
    if (!m_back->waitFor(before + 1, 15000))
        return nullptr;
    qInfo("%s: %d write(s), back after %lld ms, status %d", what, r->sendCount(), took.elapsed(),
          r->status());
    return m_back->at(before);
}

void TestHidWorker::oneFaultCostsOneRequest_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("minLength");
    QTest::addColumn<int>("byte5");
    QTest::addColumn<int>("reads");

    const QByteArray channel1 = AmplifierFrame::build(0xB0, 0x00, 0x04, QByteArray(1, '\x01'));
    const QByteArray gainA = AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray::fromHex("000080BF"));
    const QByteArray gainB = AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray::fromHex("000000C0"));
    const int data = ReplyExpectation::Data;
    const int ack = ReplyExpectation::Acknowledgement;
    const QList<QPair<const char*, int>> modes{
        {"fails", int(SimulatedAmplifier::ReportReads::FailWhenNothingNew)},
        {"blocks", int(SimulatedAmplifier::ReportReads::Block)}};
    for (const char* fault : {"lost reply", "lost frame", "unanswered"}) {
        for (const auto& mode : modes) {
            QTest::addRow("heartbeat, %s, %s", fault, mode.first)
                << fault << HEARTBEAT << HEARTBEAT << data << 14 << -1 << mode.second;
            QTest::addRow("read, %s, %s", fault, mode.first)
                << fault << channel1 << channel1 << data << 7 + 216 << 1 << mode.second;
            QTest::addRow("write, %s, %s", fault, mode.first)
                << fault << gainA << gainB << ack << 2 << -1 << mode.second;
        }
    }
}

void TestHidWorker::oneFaultCostsOneRequest()
{
    // One request meets the fault; the next one of its kind, right behind
    // it, and the one after that are each written once and take the reply
    // to their own write.
    QFETCH(QString, fault);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, kind);
    QFETCH(int, minLength);
    QFETCH(int, byte5);
    QFETCH(int, reads);
    auto amp = m_hid->plugAmplifier();
    amp->setReportReads(SimulatedAmplifier::ReportReads(reads));
    tagReplies(amp.get());
    connectTo();
    const ReplyExpectation expectation{ReplyExpectation::Kind(kind), minLength, byte5};

    if (fault == "lost reply")
        amp->dropReplies(1);
    else if (fault == "lost frame")
        amp->loseFrames(1);
    else
        amp->leaveUnanswered(CommunicationWHidWorker::MAX_SENDS);
    SystemRequest* hit = exchange(first, expectation, qPrintable(fault));
    QVERIFY(hit);
    const int afterHit = amp->frameCount();
    if (fault == "unanswered") {
        QCOMPARE(hit->status(), int(COMMUNICATION_ERROR_TIMEOUT));
        QCOMPARE(afterHit, CommunicationWHidWorker::MAX_SENDS);
    } else {
        QCOMPARE(hit->status(), int(COMMUNICATION_OK));
        QCOMPARE(afterHit, 2);
        QCOMPARE(int(quint8(hit->replyData()[hit->replyLength() - 1])), 1);
    }

    int written = afterHit;
    for (const char* what : {"next request", "the one after"}) {
        SystemRequest* r = exchange(second, expectation, what);
        QVERIFY(r);
        QCOMPARE(r->status(), int(COMMUNICATION_OK));
        QCOMPARE(r->sendCount(), 1);
        QCOMPARE(amp->frameCount(), written + 1);
        QCOMPARE(int(quint8(r->replyData()[r->replyLength() - 1])), written);
        ++written;
    }
}

void TestHidWorker::leftoverRepliesAreNotTaken_data()
{
    QTest::addColumn<QString>("leftover");
    QTest::addColumn<int>("reads");
    for (const char* leftover : {"refusal before the open", "data reply before the open",
                                 "late reply at a re-target"}) {
        QTest::addRow("%s, fails", leftover)
            << leftover << int(SimulatedAmplifier::ReportReads::FailWhenNothingNew);
        QTest::addRow("%s, blocks", leftover) << leftover << int(SimulatedAmplifier::ReportReads::Block);
    }
}

void TestHidWorker::leftoverRepliesAreNotTaken()
{
    // The amplifier keeps what was not read across a close and an open: none
    // of it answers the new connection's first requests.
    QFETCH(QString, leftover);
    QFETCH(int, reads);
    auto amp = m_hid->plugAmplifier();
    // A read that waits less than the late reply's latency: the request is
    // written again in both modes.
    amp->setReportReads(SimulatedAmplifier::ReportReads(reads), 50);
    tagReplies(amp.get());
    const ReplyExpectation beat = ReplyExpectation::data(14);
    if (leftover == "late reply at a re-target") {
        // Written again at 100 ms: the first reply answers it, the second
        // one is still in the amplifier when the link is re-targeted.
        amp->setReplyDelayMs(160);
        connectTo();
        SystemRequest* late = exchange(HEARTBEAT, beat, "late read");
        QVERIFY(late);
        QCOMPARE(late->sendCount(), 2);
        connectTo();
        amp->setReplyDelayMs(0);
    } else {
        amp->queueReply(leftover.startsWith("refusal") ? QByteArray::fromHex("EE55")
                                                       : QByteArray(14, '\0') + char(100));
        connectTo();
    }
    const int before = amp->frameCount();
    SystemRequest* connect = exchange(CONNECT, ReplyExpectation::acknowledgement(), "connect");
    QVERIFY(connect);
    QCOMPARE(connect->sendCount(), 1);
    QCOMPARE(bytes(connect->replyData(), 2), QByteArray::fromHex("EEBB"));
    QCOMPARE(int(quint8(connect->replyData()[connect->replyLength() - 1])), before);
    SystemRequest* read = exchange(HEARTBEAT, beat, "first read");
    QVERIFY(read);
    QCOMPARE(read->sendCount(), 1);
    QCOMPARE(int(quint8(read->replyData()[read->replyLength() - 1])), before + 1);
    QCOMPARE(amp->pendingReplies(), 0);
}

void TestHidWorker::writeOnceRequestGoesOutOnce_data()
{
    QTest::addColumn<int>("latencyMs");
    QTest::addColumn<bool>("silent");
    QTest::newRow("answered at once") << 0 << false;
    QTest::newRow("answered after 400 ms") << 400 << false;
    QTest::newRow("answered after 700 ms") << 700 << false;
    QTest::newRow("never answered") << 0 << true;
}

void TestHidWorker::writeOnceRequestGoesOutOnce()
{
    QFETCH(int, latencyMs);
    QFETCH(bool, silent);
    auto amp = m_hid->plugAmplifier();
    amp->setReplyDelayMs(latencyMs);
    amp->setSilent(silent);
    connectTo();
    const QByteArray chunk = AmplifierFrame::build(0xB7, 0x00, 0x05, QByteArray(129, '\x11'));
    SystemRequest* r = RequestCollector::makeRequest(chunk);
    r->setWriteOnce(true);
    emit m_executor->evt_sendPacket(r);
    // The next request's reply is not taken for the chunk's.
    send(HEARTBEAT);
    QVERIFY(m_back->waitFor(2));
    QCOMPARE(m_back->at(0)->status(), int(silent ? COMMUNICATION_ERROR_TIMEOUT : COMMUNICATION_OK));
    QCOMPARE(m_back->at(0)->sendCount(), 1);
    QCOMPARE(bytes(m_back->at(0)->replyData(), m_back->at(0)->replyLength()), silent ? QByteArray() : QByteArray::fromHex("eebb"));
    int chunkWrites = 0;
    for (const AmplifierFrame& f : amp->frames())
        chunkWrites += f.raw == chunk;
    QCOMPARE(chunkWrites, 1);
}

void TestHidWorker::writeOnceRequestTakesItsOwnRefusal_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("reads");
    for (int late : {600, 1200, 1600, 1900}) {
        QTest::addRow("earlier reply %d ms late, fails", late)
            << late << int(SimulatedAmplifier::ReportReads::FailWhenNothingNew);
        QTest::addRow("earlier reply %d ms late, blocks", late)
            << late << int(SimulatedAmplifier::ReportReads::Block);
    }
}

// An acknowledged write whose reply comes late, past its give-up time, then
// a write-once request the amplifier refuses: the refusal, and nothing
// else, is the write-once request's reply.
void TestHidWorker::writeOnceRequestTakesItsOwnRefusal()
{
    QFETCH(int, lateMs);
    QFETCH(int, reads);
    auto amp = m_hid->plugAmplifier();
    amp->setReportReads(SimulatedAmplifier::ReportReads(reads));
    tagReplies(amp.get());
    SimulatedAmplifier* raw = amp.get();
    amp->addFrameHandler([raw](const AmplifierFrame& f, QList<QByteArray>* replies) {
        if (f.command != 0xB7 || f.addressLo != 0x05)
            return false;
        replies->append(raw->acknowledgement(f, false).append(char(raw->frameCount() - 1)));
        return true;
    });
    connectTo();
    amp->delayNextReply(lateMs);
    send(CONNECT);
    const QByteArray chunk = AmplifierFrame::build(0xB7, 0x00, 0x05, QByteArray(129, '\x11'));
    SystemRequest* r = RequestCollector::makeRequest(chunk);
    r->setWriteOnce(true);
    emit m_executor->evt_sendPacket(r);
    QVERIFY(m_back->waitFor(2, 15000));
    const QList<AmplifierFrame> frames = amp->frames();
    int chunkAt = -1;
    for (int i = 0; i < frames.size(); ++i)
        if (frames.at(i).raw == chunk)
            chunkAt = chunkAt < 0 ? i : -2;
    const SystemRequest* got = m_back->at(1);
    qInfo("connect written %d time(s), status %d; chunk is frame %d of %d, written at %lld ms, "
          "status %d, reply %s",
          m_back->at(0)->sendCount(), m_back->at(0)->status(), chunkAt, int(frames.size()),
          chunkAt >= 0 ? amp->received().at(chunkAt).atMs - amp->received().first().atMs : -1LL,
          got->status(), bytes(got->replyData(), got->replyLength()).toHex().constData());
    QVERIFY(chunkAt >= 0);  // written once
    QCOMPARE(got->status(), int(COMMUNICATION_OK));
    QCOMPARE(bytes(got->replyData(), got->replyLength()), QByteArray::fromHex("ee55") + char(chunkAt));
}

void TestHidWorker::spacedStepsTakeOnlyTheirOwnReplies_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::newRow("answered at once") << 0;
    QTest::newRow("first reply 1.2 s late") << 1200;
    QTest::newRow("first reply 2.5 s late") << 2500;
    QTest::newRow("first reply 3.5 s late") << 3500;
}

// A spaced transfer step (a firmware poll) whose first reply comes late is
// written again a window apart; the replies to its repeats, which come
// behind the late one, answer none of the requests after it: a spaced
// write, a write-once step and an ordinary read.
void TestHidWorker::spacedStepsTakeOnlyTheirOwnReplies()
{
    QFETCH(int, lateMs);
    auto amp = m_hid->plugAmplifier();
    tagReplies(amp.get());
    connectTo();
    amp->delayNextReply(lateMs);
    struct Asked {
        QByteArray frame;
        SystemRequest::Step step;
        ReplyExpectation expectation;
    };
    const QList<Asked> asked{
        {AmplifierFrame::build(0xB0, 0x00, 0x0A, QByteArray(1, 'V')), SystemRequest::Step::Spaced,
         ReplyExpectation::data(8)},
        {AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray::fromHex("000020C1")), SystemRequest::Step::Spaced,
         ReplyExpectation{ReplyExpectation::AcknowledgementOrData, 2, -1}},
        {AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray::fromHex("000040C1")), SystemRequest::Step::Once,
         ReplyExpectation::acknowledgement()},
        {HEARTBEAT, SystemRequest::Step::None, ReplyExpectation::data(14)},
    };
    for (const Asked& a : asked) {
        SystemRequest* r = RequestCollector::makeRequest(a.frame);
        r->setTransferStep(a.step);
        r->expectReply(a.expectation);
        emit m_executor->evt_sendPacket(r);
    }
    QVERIFY(m_back->waitFor(asked.size(), 30000));
    const QList<SimulatedAmplifier::Received> log = amp->received();
    QStringList writes;
    for (int i = 0; i < asked.size(); ++i) {
        const SystemRequest* r = m_back->at(i);
        QVERIFY2(r->status() == COMMUNICATION_OK, qPrintable(asked[i].frame.toHex()));
        QList<int> own;
        for (int k = 0; k < log.size(); ++k)
            if (log[k].frame.raw == asked[i].frame)
                own << k;
        writes << QString::number(own.size());
        QCOMPARE(own.size(), r->sendCount());
        const int answered = quint8(r->replyData()[r->replyLength() - 1]);
        QVERIFY2(own.contains(answered), qPrintable(QString("request %1 answered by frame %2").arg(i).arg(answered)));
        // Writes of one spaced step are a spaced window apart.
        for (int k = 1; k < own.size(); ++k)
            QVERIFY(log[own[k]].atMs - log[own[k - 1]].atMs >= CommunicationWHidWorker::SPACED_WINDOW_MS - 10);
    }
    qInfo("writes per request: %s", qPrintable(writes.join(' ')));
    // The poll was written again while its first reply was late.
    QCOMPARE(m_back->at(0)->sendCount() > 1, lateMs > CommunicationWHidWorker::SPACED_WINDOW_MS);
    QCOMPARE(m_back->at(1)->sendCount(), 1);
}

void TestHidWorker::repeatsReplyAfterTheStepCameBack_data()
{
    QTest::addColumn<bool>("poll");   // a poll (a read) or a block (a write)
    QTest::addColumn<bool>("nextIsRead");
    QTest::newRow("poll, then a write") << true << false;
    QTest::newRow("poll, then a read") << true << true;
    QTest::newRow("block, then a write") << false << false;
    QTest::newRow("block, then a read") << false << true;
}

// Every reply to a spaced step comes 1.5 s late, so the step is written again
// and comes back with its first write's reply while the repeat's is still
// due. The request sent the moment the step comes back takes its own reply,
// not the repeat's (also when the repeat is refused).
void TestHidWorker::repeatsReplyAfterTheStepCameBack()
{
    QFETCH(bool, poll);
    QFETCH(bool, nextIsRead);
    auto amp = m_hid->plugAmplifier();
    tagReplies(amp.get());
    connectTo();
    const QByteArray stepFrame = poll ? AmplifierFrame::build(0xB0, 0x00, 0x0A, QByteArray(1, 'V'))
                                      : AmplifierFrame::build(0xB7, 0x00, 0x0A, QByteArray("V\x01\x02", 3));
    // The step's first write is answered, its repeats are refused (an
    // amplifier done with the transfer).
    SimulatedAmplifier* raw = amp.get();
    auto stepWrites = std::make_shared<int>(0);
    amp->addFrameHandler([raw, poll, stepFrame, stepWrites](const AmplifierFrame& f, QList<QByteArray>* replies) {
        if (f.raw != stepFrame)
            return false;
        QByteArray reply = ++*stepWrites > 1 ? raw->acknowledgement(f, false)
            : poll ? raw->dataReply(f, QByteArray("W\x33", 2)) : raw->acknowledgement(f, true);
        replies->append(reply.append(char(raw->frameCount() - 1)));
        return true;
    });
    amp->setReplyDelayMs(1500);
    SystemRequest* step = RequestCollector::makeRequest(stepFrame);
    step->setTransferStep(SystemRequest::Step::Spaced);
    step->expectReply(poll ? ReplyExpectation::data(8)
                           : ReplyExpectation{ReplyExpectation::AcknowledgementOrData, 2, -1});
    emit m_executor->evt_sendPacket(step);
    QVERIFY(m_back->waitFor(1, 15000));
    amp->setReplyDelayMs(0);
    const QByteArray nextFrame = nextIsRead ? HEARTBEAT
                                            : AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray::fromHex("000020C1"));
    SystemRequest* next = RequestCollector::makeRequest(nextFrame);
    next->expectReply(nextIsRead ? ReplyExpectation::data(14) : ReplyExpectation::acknowledgement());
    emit m_executor->evt_sendPacket(next);
    QVERIFY(m_back->waitFor(2, 15000));

    const QList<SimulatedAmplifier::Received> log = amp->received();
    QStringList written;
    for (const SimulatedAmplifier::Received& r : log)
        written << QStringLiteral("%1@%2").arg(r.frame.raw == stepFrame ? "step" : "next").arg(r.atMs - log.first().atMs);
    for (int i = 0; i < 2; ++i) {
        const SystemRequest* r = m_back->at(i);
        qInfo("request %d: status %d, %d write(s), reply %s; frames %s", i, r->status(), r->sendCount(),
              bytes(r->replyData(), r->replyLength()).toHex().constData(), qPrintable(written.join(' ')));
    }
    QVERIFY(m_back->at(0)->sendCount() > 1);
    for (int i = 0; i < 2; ++i) {
        const SystemRequest* r = m_back->at(i);
        const QByteArray& frame = i == 0 ? stepFrame : nextFrame;
        QCOMPARE(r->status(), int(COMMUNICATION_OK));
        const int answered = quint8(r->replyData()[r->replyLength() - 1]);
        QVERIFY2(answered < log.size() && log[answered].frame.raw == frame,
                 qPrintable(QString("request %1 answered by frame %2").arg(i).arg(answered)));
    }
    // The step came back with its first write's reply, not a repeat's refusal.
    int firstStep = 0;
    while (log[firstStep].frame.raw != stepFrame)
        ++firstStep;
    QCOMPARE(int(m_back->at(0)->replyData()[m_back->at(0)->replyLength() - 1]), firstStep);
}

void TestHidWorker::withdrawnRequestIsNotWrittenAgain_data()
{
    QTest::addColumn<bool>("afterAWrite");
    QTest::newRow("in its send delay") << false;
    QTest::newRow("after its first write") << true;
}

// A request withdrawn by its sender (a cut transfer) is handed back flushed
// and not written (again); the request behind it goes out.
void TestHidWorker::withdrawnRequestIsNotWrittenAgain()
{
    QFETCH(bool, afterAWrite);
    auto amp = m_hid->plugAmplifier();
    connectTo();
    const QByteArray poll = AmplifierFrame::build(0xB0, 0x00, 0x0A, QByteArray(1, 'V'));
    auto cut = std::make_shared<std::atomic<bool>>(false);
    SystemRequest* r = RequestCollector::makeRequest(poll, afterAWrite ? 0 : 1000);
    r->setTransferStep(SystemRequest::Step::Spaced);
    r->setWithdrawal(cut);
    if (afterAWrite)
        amp->setSilent(true);
    const int reads = amp->inputReportReads();
    emit m_executor->evt_sendPacket(r);
    send(CONNECT);
    // In the send delay the worker reads; after a write it waits for a reply.
    if (afterAWrite)
        QVERIFY(amp->waitForFrames(1));
    else
        QTRY_VERIFY_WITH_TIMEOUT(amp->inputReportReads() > reads + 2, 5000);
    amp->setSilent(false);
    cut->store(true);
    QVERIFY(m_back->waitFor(2, 10000));
    QCOMPARE(m_back->at(0)->status(), int(COMMUNICATION_ERROR_LINK_CHANGED));
    QCOMPARE(m_back->at(0)->sendCount(), afterAWrite ? 1 : 0);
    QCOMPARE(m_back->at(1)->status(), int(COMMUNICATION_OK));
    int polls = 0;
    for (const AmplifierFrame& f : amp->frames())
        polls += f.raw == poll;
    QCOMPARE(polls, afterAWrite ? 1 : 0);
    QCOMPARE(amp->frames().last().raw, CONNECT);
}

void TestHidWorker::replyLengthIsBounded_data()
{
    QTest::addColumn<int>("lengthWord");
    QTest::addColumn<int>("replyLength");  // -1: no reply that fits, the read times out
    QTest::newRow("empty reply") << 0 << -1;
    QTest::newRow("whole report") << 254 << 254;
    QTest::newRow("longer than the report") << 600 << 254;
    QTest::newRow("beyond any reply") << 2000 << -1;
}

void TestHidWorker::replyLengthIsBounded()
{
    QFETCH(int, lengthWord);
    QFETCH(int, replyLength);
    auto amp = m_hid->plugAmplifier();
    SimulatedAmplifier* raw = amp.get();
    amp->addFrameHandler([raw, lengthWord](const AmplifierFrame&, QList<QByteArray>*) {
        // A data reply to the heartbeat read (address 00 15 in reply bytes 5, 6).
        QByteArray report(257, '\x33');
        report[0] = 0;
        report[1] = char(lengthWord & 0xFF);
        report[2] = char(lengthWord >> 8);
        report[3 + 5] = 0x00;
        report[3 + 6] = 0x15;
        raw->queueInputReport(report);
        return true;
    });
    connectTo();
    send(HEARTBEAT);
    QVERIFY(m_back->waitFor(1));
    SystemRequest* r = m_back->at(0);
    QCOMPARE(r->status(), int(replyLength < 0 ? COMMUNICATION_ERROR_TIMEOUT : COMMUNICATION_OK));
    QCOMPARE(r->replyLength(), qMax(replyLength, 0));
    for (int i = 0; i < RECORD_BUFFER_SIZE; ++i) {
        const int expected = i >= replyLength ? 0 : i == 5 ? 0x00 : i == 6 ? 0x15 : 0x33;
        QCOMPARE(int(r->replyData()[i]), expected);
    }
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
             amp->acknowledgement(AmplifierFrame::parse(CONNECT), true));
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
