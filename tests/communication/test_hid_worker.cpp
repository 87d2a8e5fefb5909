#include "communication/CommunicationWHidWorker.h"
#include "communication/HidReportLayout.h"
#include "communication/records/ReplyExpectation.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemRequestStatus.h"
#include "tests/communication/HidWorkerFixture.h"
#include "tests/support/LatencyCases.h"

#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Writes of one request are a whole reply window apart (less timer slack).
constexpr int MIN_WRITE_GAP_MS = CommunicationWHidWorker::REPLY_WINDOW_MS - 10;

}

// Requests and their replies, connection and shutdown.
class TestHidWorker : public HidWorkerFixture {
    Q_OBJECT
private slots:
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
    void openReadHeldUpPastAKeptTime_data();
    void openReadHeldUpPastAKeptTime();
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
    // Sends a request and waits for it; logs its writes and time to answer.
    SystemRequest* exchange(const QByteArray& frame, const ReplyExpectation& expectation,
                            const char* what);
};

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
    // An amplifier that answers every read never runs dry: the open reads it
    // until a few of its reports in a row hold no reply.
    const int drainReads = amp->inputReportReads();
    QVERIFY2(drainReads <= CommunicationWHidWorker::DRAIN_EMPTY_RUN,
             qPrintable(QString::number(drainReads)));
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
    QVERIFY2(amp->inputReportReads() - drainReads <= 2 * volumes.size() * 11,
             qPrintable(QString::number(amp->inputReportReads() - drainReads)));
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
                                 "late reply at a re-target",
                                 "junk reports ahead of a refusal at a re-target",
                                 "oversized report ahead of a refusal before the open"}) {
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
        if (leftover.endsWith("at a re-target"))
            connectTo();
        // Reports that hold no reply: the drain reads on past them.
        if (leftover.startsWith("junk")) {
            amp->queueInputReport(QByteArray(3, '\0'));
            amp->queueInputReport(QByteArray(3, '\0'));
        } else if (leftover.startsWith("oversized")) {
            amp->queueInputReport(QByteArray::fromHex("00FFFF") + QByteArray(254, '\x33'));
        }
        amp->queueReply(leftover.startsWith("data") ? QByteArray(14, '\0') + char(100)
                                                    : QByteArray::fromHex("EE55"));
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

void TestHidWorker::openReadHeldUpPastAKeptTime_data()
{
    QTest::addColumn<int>("reads");
    QTest::addColumn<bool>("answered");    // the old write's last frame, just past its kept time
    QTest::addColumn<int>("readsAtMost");  // before the next request is written
    // The held-up read asked before the count's kept time ended, so it gives
    // nothing up: the reply behind it goes to the old write's count, and one
    // more read finds nothing for the old write's other frames.
    QTest::newRow("fails, the old write answered")
        << int(SimulatedAmplifier::ReportReads::FailWhenNothingNew) << true << 3;
    // The empty report after the held-up one, asked past the kept time,
    // gives the count up: the next request goes at once.
    QTest::newRow("empty reports, the old write never answered")
        << int(SimulatedAmplifier::ReportReads::EmptyWhenNothingNew) << false
        << CommunicationWHidWorker::DRAIN_EMPTY_RUN;
}

void TestHidWorker::openReadHeldUpPastAKeptTime()
{
    // The link is closed as a write's last frame goes out, and opened again
    // with a request queued behind the open. The write's count is kept 2 s
    // past that frame; the open's first read asks well before then and is
    // back only after it.
    QFETCH(int, reads);
    QFETCH(bool, answered);
    QFETCH(int, readsAtMost);
    auto amp = m_hid->plugAmplifier();
    SimulatedAmplifier* raw = amp.get();
    amp->setReportReads(SimulatedAmplifier::ReportReads(reads));
    tagReplies(raw);
    connectTo();
    const int sends = CommunicationWHidWorker::MAX_SENDS;
    amp->leaveUnanswered(answered ? sends - 1 : sends);
    if (answered)
        amp->delayNextReply(CommunicationWHidWorker::KEPT_REPLY_MS + 100);
    send(AmplifierFrame::build(0xB7, 0x00, 0x0C, QByteArray(4, '\0')));
    QVERIFY(amp->waitForFrames(sends));
    // The close waits until that frame is 1 s old (a quiet window more at
    // most); once it is through, no read reaches the amplifier before the
    // open's.
    m_executor->closeCommunication();
    QMetaObject::invokeMethod(m_executor->worker(), [] {}, Qt::BlockingQueuedConnection);
    QCOMPARE(state(), int(LINK_IDLE));
    amp->stallEmptyRead(0, 1100);
    const int readsBefore = amp->inputReportReads();
    auto readsAtWrite = std::make_shared<int>(-1);
    amp->addFrameHandler([raw, readsAtWrite](const AmplifierFrame&, QList<QByteArray>*) {
        *readsAtWrite = raw->inputReportReads();
        return false;
    });
    const int frame = amp->frameCount();
    m_executor->changeCommunicationInfo(new HidConnectionInfo{0x5555, 0x1234, 0});
    SystemRequest* next = RequestCollector::makeRequest(CONNECT);
    next->expectReply(ReplyExpectation::acknowledgement());
    emit m_executor->evt_sendPacket(next);
    // The old write, flushed at the open, then the next request.
    QVERIFY(m_back->waitFor(2, 15000));
    QCOMPARE(m_back->at(1), next);
    QCOMPARE(next->status(), int(COMMUNICATION_OK));
    QCOMPARE(next->sendCount(), 1);
    QCOMPARE(bytes(next->replyData(), 2), QByteArray::fromHex("EEBB"));
    QCOMPARE(int(quint8(next->replyData()[next->replyLength() - 1])), frame);
    QMutexLocker lock(&amp->lock());
    const int readsFirst = *readsAtWrite - readsBefore;
    lock.unlock();
    QVERIFY2(readsFirst <= readsAtMost, qPrintable(QString::number(readsFirst)));
    QCOMPARE(amp->pendingReplies(), 0);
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
