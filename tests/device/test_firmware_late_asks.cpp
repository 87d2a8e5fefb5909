// The device-driven firmware transfer against answers later than the link
// keeps their counts: such an answer is taken by the step after, and every
// answer after it shifts along. The amplifier answers in order and asks
// anew only when it takes a block, so a late answer can only repeat an ask
// the update already acted on; the update acts on an ask only where no late
// answer can have made it. It ends 51 over the whole image, or fails; never
// 51 over a damaged one, and an amplifier that asks out of order while
// nothing is owed costs no poll. Through the whole device link against the
// simulated amplifier, the amplifier's copy of the image as the assertion.
#include "communication/records/ConnectResult.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/SystemResult.h"
#include "device/FirmwareTransfer.h"
#include "device/protocol/ModuleId.h"
#include "FirmwareLinkSteps.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace FirmwareLinkSteps;

namespace {

enum Chain {
    PollLate,    // block n answered late, the poll after it next late
    BlocksLate,  // blocks n and n + 1 answered late and next late
    ReAsked,     // block 3 asked for again (a checksum failure), that answer late
    AskedBack,   // at block 3 the amplifier asks for block 2 again, that answer late
    Restarted,   // at block 3 the amplifier asks again from 0, that answer late
};

// Puts the chain on the amplifier: the answer to block `block` comes lateMs
// late; nextMs is the lateness of the answer after it (the first poll's, or
// with BlocksLate the next block's), -1 that answer lost.
void applyChain(SimulatedAmplifier* amp, SimulatedTransfers* sim, Chain chain, int block,
                int lateMs, int nextMs)
{
    const int late = chain == PollLate || chain == BlocksLate ? block : 3;
    onFirst(*amp, fromBlock(late), [amp, sim, chain, lateMs]() {
        if (chain == ReAsked)
            sim->askFirmwareBlock(400, 200);
        else if (chain == AskedBack)
            sim->askFirmwareBlock(200, 200);
        else if (chain == Restarted)
            sim->restartFirmwareAt(0);
        if (lateMs > 0)
            amp->delayNextReply(lateMs);
    });
    if (nextMs == 0)
        return;
    const auto act = [amp, nextMs]() {
        if (nextMs < 0)
            amp->dropReplies(1);
        else
            amp->delayNextReply(nextMs);
    };
    if (chain == BlocksLate) {
        onFirst(*amp, fromBlock(late + 1), act);
        return;
    }
    auto blocks = std::make_shared<int>(0);
    onFirst(
        *amp,
        [blocks, late](const AmplifierFrame& fr) {
            *blocks += isBlock(fr);
            return *blocks >= late && isPoll(fr);
        },
        act);
}

// Block frames on the wire.
int blockFrames(const QList<SimulatedAmplifier::Received>& log)
{
    int n = 0;
    for (const SimulatedAmplifier::Received& r : log)
        n += isBlock(r.frame);
    return n;
}

}  // namespace

class TestFirmwareLateAsks : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void lateAnswersInARow_data();
    void lateAnswersInARow();
    void answerFromBeforeTheUpdate_data();
    void answerFromBeforeTheUpdate();
    void everyTenthAnswerLost_data();
    void everyTenthAnswerLost();
};

void TestFirmwareLateAsks::lateAnswersInARow_data()
{
    QTest::addColumn<bool>("direct");  // blocks answered with the next ask
    QTest::addColumn<int>("chain");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("nextMs");
    QTest::addColumn<bool>("refuseOnceDone");  // the last block answered 'W', polls refused after
    QTest::addColumn<int>("stamps");
    QTest::addColumn<bool>("mustUpdate");  // 51 is the only sound end
    QTest::addColumn<QString>("steps");    // empty: not checked
    struct Row {
        const char* name;
        bool direct;
        Chain chain;
        int block, lateMs, nextMs;
        bool refuseOnceDone, bothStamps, mustUpdate;
        const char* steps;
    };
    const Row rows[] = {
        {"block 3 6 s late, the poll after it 6.5 s late", true, PollLate, 3, 6000, 6500, false,
         true, true, ""},
        {"block 3 6 s late, the poll after it 6.5 s late, polls refused once done", true, PollLate,
         3, 6000, 6500, true, false, true, ""},
        {"blocks 3 and 4 6 and 6.5 s late", true, BlocksLate, 3, 6000, 6500, false, true, false,
         ""},
        {"block 2 6 s late, the poll after it 7.5 s late", true, PollLate, 2, 6000, 7500, false,
         true, true, ""},
        {"block 2 6 s late, the poll after it 7.5 s late, polls refused once done", true, PollLate,
         2, 6000, 7500, true, false, true, ""},
        {"block 3 asked for again 6 s late, the poll after it 6.5 s late", true, ReAsked, 3, 6000,
         6500, false, true, false, ""},
        {"block 3 asked for again 4.5 s late, the poll after it lost", true, ReAsked, 3, 4500, -1,
         false, false, true, ""},
        // Nothing owed: the ask is the amplifier's own, and costs no poll.
        {"block 3 asked for again 2.5 s late", true, ReAsked, 3, 2500, 0, false, false, true,
         "S P B B B B B B P"},
        {"asked back to block 2, 6 s late, the poll after it 6.5 s late", true, AskedBack, 3, 6000,
         6500, false, false, false, ""},
        {"asked back to block 2, 3.5 s late", true, AskedBack, 3, 3500, 0, false, false, true,
         "S P B B B B B B P"},
        {"asked again from 0, 6 s late", true, Restarted, 3, 6000, 0, false, true, true, ""},
        {"asked again from 0, 4.5 s late, the poll after it 2 s late", true, Restarted, 3, 4500,
         2000, false, false, true, ""},
        // The ask comes with the poll after a block acknowledged.
        {"acknowledged, block 3 6 s late, the poll after it 6.5 s late", false, PollLate, 3, 6000,
         6500, false, false, false, ""},
        {"acknowledged, block 3 asked for again, block 3 6 s late, the poll 6.5 s late", false,
         ReAsked, 3, 6000, 6500, false, false, false, ""},
        {"acknowledged, asked again from 0, block 3 4.5 s late", false, Restarted, 3, 4500, 0,
         false, false, true, ""},
    };
    for (const Row& r : rows) {
        QTest::addRow("%s", r.name)
            << r.direct << int(r.chain) << r.block << r.lateMs << r.nextMs << r.refuseOnceDone
            << int(SimulatedAmplifier::Stamps::AllReplies) << r.mustUpdate << QString(r.steps);
        if (r.bothStamps)
            QTest::addRow("%s, bare acknowledgements", r.name)
                << r.direct << int(r.chain) << r.block << r.lateMs << r.nextMs << r.refuseOnceDone
                << int(SimulatedAmplifier::Stamps::DataReplies) << r.mustUpdate << QString(r.steps);
    }
}

void TestFirmwareLateAsks::lateAnswersInARow()
{
    QFETCH(bool, direct);
    QFETCH(int, chain);
    QFETCH(int, block);
    QFETCH(int, lateMs);
    QFETCH(int, nextMs);
    QFETCH(bool, refuseOnceDone);
    QFETCH(int, stamps);
    QFETCH(bool, mustUpdate);
    QFETCH(QString, steps);
    DeviceLinkFixture f(timings());
    f.amp->setStampReplies(SimulatedAmplifier::Stamps(stamps));
    const QByteArray image = FirmwareFiles::actImage(1000);  // 5 blocks of 200
    auto transfers = direct ? directUpdate(f, image, refuseOnceDone) : updatable(f, image, 200);
    transfers->refuseOnceDone(refuseOnceDone);
    QVERIFY(f.connectAndRead(30000));
    applyChain(f.amp.get(), transfers.get(), Chain(chain), block, lateMs, nextMs);

    QList<SimulatedAmplifier::Received> log;
    QVERIFY(runUpdate(f, m_dir.filePath("image.bin"), image, &log));
    const QStringList misplaced = misplacedBlocks(transfers->firmwareBlocks(), image);
    qInfo("firmware frames %s; steps %s; results %s; misplaced %s", qPrintable(wireLog(log)),
          qPrintable(stepLog(log)), qPrintable(resultLog(f)), qPrintable(misplaced.join(", ")));

    const QList<int> values = f.resultValues(RESULT_FIRMWARE);
    QCOMPARE(values.size(), 1);
    if (values.first() == kStatus) {
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(", ")));
        QCOMPARE(transfers->firmwareReceived(), image);
    }
    if (mustUpdate)
        QCOMPARE(values.first(), int(kStatus));
    if (!steps.isEmpty())
        QCOMPARE(stepLog(log), steps);
}

// A read given up 4.5 s before the update, its answer (a data reply that
// reads as an ask for block 2, or as a 'W') coming as the first poll goes:
// answers from before the update may still come, so the first ask waits for
// a run of poll answers, and the update ends whole.
void TestFirmwareLateAsks::answerFromBeforeTheUpdate_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("an ask for block 2")
        << QByteArray("V") + FirmwareFiles::u32(200) + FirmwareFiles::u32(200);
    QTest::newRow("a 'W'") << QByteArray("W\x09");
}

void TestFirmwareLateAsks::answerFromBeforeTheUpdate()
{
    QFETCH(QByteArray, answer);
    DeviceLinkFixture f(timings());
    const QByteArray image = FirmwareFiles::actImage(1000);
    auto transfers = updatable(f, image, 200);
    QVERIFY(f.connectAndRead(30000));
    SimulatedAmplifier* amp = f.amp.get();

    // Every write of the read goes unanswered for now.
    auto readSeen = std::make_shared<int>(0);
    amp->addFrameHandler([readSeen](const AmplifierFrame& fr, QList<QByteArray>*) {
        return fr.addressLo == 0x04 && fr.command == 0xB0 && fr.payload.startsWith('\x01')
            && ++*readSeen <= CommunicationWHidWorker::MAX_SENDS;
    });
    f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 1));
    const auto readBack = [&f]() {
        for (const DeviceLinkFixture::Returned& r : f.returned())
            if (r.frame.addressLo == 0x04 && r.status == COMMUNICATION_ERROR_TIMEOUT)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(readBack(), 10000);
    QTest::qWait(4500);
    // The read's answer comes now, ahead of the first poll's.
    QByteArray reply(7, '\0');
    reply[5] = 1;
    reply.append(answer);
    onFirst(*amp, isPoll, [amp, reply]() { amp->queueReply(reply); });

    QList<SimulatedAmplifier::Received> log;
    QVERIFY(runUpdate(f, m_dir.filePath("image.bin"), image, &log));
    const QStringList misplaced = misplacedBlocks(transfers->firmwareBlocks(), image);
    qInfo("firmware frames %s; steps %s; results %s; misplaced %s", qPrintable(wireLog(log)),
          qPrintable(stepLog(log)), qPrintable(resultLog(f)), qPrintable(misplaced.join(", ")));

    QCOMPARE(f.resultValues(RESULT_FIRMWARE), QList<int>{kStatus});
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(", ")));
    QCOMPARE(transfers->firmwareReceived(), image);
    QCOMPARE(blockFrames(log), 5);
}

// What rode out before still does: an answer lost now and then costs a poll,
// each block goes once.
void TestFirmwareLateAsks::everyTenthAnswerLost_data()
{
    QTest::addColumn<bool>("direct");
    QTest::newRow("blocks answered with the next ask") << true;
    QTest::newRow("blocks acknowledged") << false;
}

void TestFirmwareLateAsks::everyTenthAnswerLost()
{
    QFETCH(bool, direct);
    DeviceLinkFixture f(timings());
    const QByteArray image = FirmwareFiles::actImage(6000);  // 30 blocks of 200
    auto transfers = direct ? directUpdate(f, image, false) : updatable(f, image, 200);
    QVERIFY(f.connectAndRead(30000));
    SimulatedAmplifier* amp = f.amp.get();
    auto blocks = std::make_shared<int>(0);
    amp->addFrameHandler([amp, blocks](const AmplifierFrame& fr, QList<QByteArray>*) {
        if (isBlock(fr) && ++*blocks % 10 == 0)
            amp->dropReplies(1);
        return false;
    });

    QList<SimulatedAmplifier::Received> log;
    QVERIFY(runUpdate(f, m_dir.filePath("image.bin"), image, &log));
    qInfo("steps %s; results %s", qPrintable(stepLog(log)), qPrintable(resultLog(f)));
    QCOMPARE(f.resultValues(RESULT_FIRMWARE), QList<int>{kStatus});
    QCOMPARE(f.resultValues(RESULT_CONNECTION), QList<int>{CONNECT_OK});
    QCOMPARE(transfers->firmwareReceived(), image);
    QVERIFY(misplacedBlocks(transfers->firmwareBlocks(), image).isEmpty());
    QCOMPARE(blockFrames(log), 30);
}

QTEST_GUILESS_MAIN(TestFirmwareLateAsks)
#include "test_firmware_late_asks.moc"
