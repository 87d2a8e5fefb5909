#include "communication/CommunicationWHidWorker.h"
#include "communication/records/ReplyExpectation.h"
#include "communication/records/SystemRequestStatus.h"
#include "tests/communication/HidWorkerFixture.h"

#include <QtTest>

#include <atomic>
#include <memory>

// Transfer steps: write-once requests, spaced steps and their repeats, and
// requests their sender withdraws.
class TestHidWorkerSteps : public HidWorkerFixture {
    Q_OBJECT
private slots:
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
};

void TestHidWorkerSteps::writeOnceRequestGoesOutOnce_data()
{
    QTest::addColumn<int>("latencyMs");
    QTest::addColumn<bool>("silent");
    QTest::newRow("answered at once") << 0 << false;
    QTest::newRow("answered after 400 ms") << 400 << false;
    QTest::newRow("answered after 700 ms") << 700 << false;
    QTest::newRow("never answered") << 0 << true;
}

void TestHidWorkerSteps::writeOnceRequestGoesOutOnce()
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

void TestHidWorkerSteps::writeOnceRequestTakesItsOwnRefusal_data()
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
void TestHidWorkerSteps::writeOnceRequestTakesItsOwnRefusal()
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

void TestHidWorkerSteps::spacedStepsTakeOnlyTheirOwnReplies_data()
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
void TestHidWorkerSteps::spacedStepsTakeOnlyTheirOwnReplies()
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

void TestHidWorkerSteps::repeatsReplyAfterTheStepCameBack_data()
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
void TestHidWorkerSteps::repeatsReplyAfterTheStepCameBack()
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

void TestHidWorkerSteps::withdrawnRequestIsNotWrittenAgain_data()
{
    QTest::addColumn<bool>("afterAWrite");
    QTest::newRow("in its send delay") << false;
    QTest::newRow("after its first write") << true;
}

// A request withdrawn by its sender (a cut transfer) is handed back flushed
// and not written (again); the request behind it goes out.
void TestHidWorkerSteps::withdrawnRequestIsNotWrittenAgain()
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

QTEST_GUILESS_MAIN(TestHidWorkerSteps)
#include "test_hid_worker_steps.moc"
