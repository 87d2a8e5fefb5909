// The device-driven firmware transfer through an amplifier that is slow
// after a block, as while it flashes: silent for seconds, answering a poll
// late, losing a block's acknowledgement, or busy. The update must end with
// the amplifier's status and the image whole; a Disconnect cuts it at once
// and nothing of it goes out after. Through the whole device link against
// the simulated amplifier, with the frames on the wire as the assertion.
#include "FirmwareLinkSteps.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemRequest.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "communication/records/SystemResult.h"
#include "device/FirmwareTransfer.h"
#include "device/TransferFile.h"
#include "device/VirtualDeviceManager.h"
#include "tests/support/SimulatedTransfers.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <functional>

using namespace FirmwareLinkSteps;

namespace {

enum Fault {
    SilentAfterBlock,    // block 1 is taken and acknowledged, then nothing is heard for ms
    LatePollReply,       // the reply to the poll after block 1 comes ms late
    LostBlockAck,        // block 1's acknowledgement is lost
    BusyAfterBlock,      // the polls after block 1 are answered 'X', ms times
    RefusedPoll,         // the poll after block 1 is refused, ms late
};

}  // namespace

class TestFirmwareLink : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void slowAmplifierAfterABlock_data();
    void slowAmplifierAfterABlock();
    void disconnectDuringAPollsSendDelay();
    void blocksAnsweredWithTheNextRequest_data();
    void blocksAnsweredWithTheNextRequest();
    void lateBlockAnswersAreTheBlocks_data();
    void lateBlockAnswersAreTheBlocks();
    void answersPastTheKeptTimeLeaveTheImageWhole_data();
    void answersPastTheKeptTimeLeaveTheImageWhole();
    void imageAstrayIsNeverDone_data();
    void imageAstrayIsNeverDone();
    void startAnsweredLateOrLost_data();
    void startAnsweredLateOrLost();
    void lateRepliesAfterTheEnd_data();
    void lateRepliesAfterTheEnd();
};

void TestFirmwareLink::slowAmplifierAfterABlock_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("result");
    QTest::newRow("silent 1.5 s after block 1") << int(SilentAfterBlock) << 1500 << int(kStatus);
    QTest::newRow("silent 2.5 s after block 1") << int(SilentAfterBlock) << 2500 << int(kStatus);
    QTest::newRow("silent 4 s after block 1") << int(SilentAfterBlock) << 4000 << int(kStatus);
    QTest::newRow("poll reply 1.2 s late") << int(LatePollReply) << 1200 << int(kStatus);
    QTest::newRow("poll reply 2.5 s late") << int(LatePollReply) << 2500 << int(kStatus);
    QTest::newRow("block 1's acknowledgement lost") << int(LostBlockAck) << 0 << int(kStatus);
    QTest::newRow("busy 6 times after block 1") << int(BusyAfterBlock) << 6 << int(kStatus);
    QTest::newRow("poll after block 1 refused") << int(RefusedPoll) << 0 << int(FirmwareTransfer::kResultRefused);
    QTest::newRow("poll after block 1 refused 2.5 s late")
        << int(RefusedPoll) << 2500 << int(FirmwareTransfer::kResultRefused);
}

void TestFirmwareLink::slowAmplifierAfterABlock()
{
    QFETCH(int, fault);
    QFETCH(int, amount);
    QFETCH(int, result);
    DeviceLinkFixture f(timings());
    const QByteArray image = FirmwareFiles::actImage(1000);  // 5 blocks
    auto transfers = updatable(f, image, kBlockSize);
    QVERIFY(f.connectAndRead(30000));

    SimulatedAmplifier* amp = f.amp.get();
    SimulatedTransfers* sim = transfers.get();
    const auto firstBlock = [](const AmplifierFrame& fr) { return isBlock(fr); };
    auto blockSeen = std::make_shared<std::atomic<bool>>(false);
    const auto pollAfterBlock = [blockSeen](const AmplifierFrame& fr) {
        if (isBlock(fr))
            *blockSeen = true;
        return *blockSeen && isPoll(fr);
    };
    switch (fault) {
    case SilentAfterBlock:
        onFirst(*amp, firstBlock, [amp, amount]() { amp->bootFor(amount); });
        break;
    case LatePollReply:
        onFirst(*amp, pollAfterBlock, [amp, amount]() { amp->delayNextReply(amount); });
        break;
    case LostBlockAck:
        onFirst(*amp, firstBlock, [amp]() { amp->dropReplies(1); });
        break;
    case BusyAfterBlock:
        onFirst(*amp, firstBlock, [sim, amount]() { sim->setFirmwareBusyPolls(amount); });
        break;
    case RefusedPoll: {
        // Every poll after block 1, repeats included, is refused; the first
        // refusal comes ms late.
        auto late = std::make_shared<bool>(amount > 0);
        amp->addFrameHandler([amp, pollAfterBlock, late, amount](const AmplifierFrame& fr,
                                                                 QList<QByteArray>* replies) {
            if (!pollAfterBlock(fr))
                return false;
            if (*late) {
                *late = false;
                amp->delayNextReply(amount);
            }
            replies->append(amp->acknowledgement(fr, false));
            return true;
        });
        break;
    }
    }

    const QString path = m_dir.filePath("image.bin");
    QVERIFY(TransferFile::writeFile(path, image));
    const int from = f.amp->frameCount();
    f.systemFunc(SYSTEM_FIRMWARE_UPGRADE, path);
    QTRY_VERIFY_WITH_TIMEOUT(f.countResults(RESULT_FIRMWARE) > 0, 90000);
    // The heartbeat runs again after the transfer: its first read shows
    // that nothing of the transfer was still on its way.
    const auto heartbeatAfterTransfer = [&f, from]() {
        const QList<SimulatedAmplifier::Received> log = f.receivedSince(from);
        bool seen = false;
        for (int i = log.size() - 1; i >= 0 && !seen; --i) {
            if (log[i].frame.addressLo == kFirmwareLo)
                return false;
            seen = log[i].frame.addressLo == 0x15;
        }
        return seen;
    };
    QTest::qWaitFor(heartbeatAfterTransfer, 15000);

    const QList<SimulatedAmplifier::Received> log = f.receivedSince(from);
    const QList<SimulatedTransfers::FirmwareBlock> blocks = transfers->firmwareBlocks();
    int blockFrames = 0;
    for (const SimulatedAmplifier::Received& r : log)
        blockFrames += isBlock(r.frame);
    qInfo("firmware frames %s (ms from the start); %d block writes; results %s",
          qPrintable(wireLog(log)), blockFrames,
          qPrintable([&]() {
              QStringList v;
              for (const DeviceLinkFixture::Result& r : f.results)
                  v << QStringLiteral("%1:%2").arg(r.type).arg(r.value);
              return v.join(' ');
          }()));

    QCOMPARE(f.resultValues(RESULT_FIRMWARE), QList<int>{result});
    // The link was never taken as lost.
    QCOMPARE(f.resultValues(RESULT_CONNECTION), QList<int>{CONNECT_OK});
    QVERIFY(heartbeatAfterTransfer());
    QCOMPARE(blocks.size(), blockFrames);
    // Each block the amplifier took holds the image's bytes at the offset it
    // asked for.
    for (const SimulatedTransfers::FirmwareBlock& b : blocks)
        QVERIFY2(b.bytes == image.mid(int(b.offset), b.bytes.size()),
                 qPrintable(QStringLiteral("block stored at %1, %2 bytes").arg(b.offset).arg(b.bytes.size())));
    if (result == FirmwareTransfer::kResultRefused) {
        // Nothing of the transfer after the refused poll's writes.
        QCOMPARE(blockFrames, 1);
        int lastFirmware = -1, lastBlock = -1;
        for (int i = 0; i < log.size(); ++i) {
            if (log[i].frame.addressLo == kFirmwareLo)
                lastFirmware = i;
            if (isBlock(log[i].frame))
                lastBlock = i;
        }
        for (int i = lastBlock + 1; i <= lastFirmware; ++i)
            QVERIFY(isPoll(log[i].frame));
        return;
    }
    QCOMPARE(transfers->firmwareReceived(), image);
    // Each block goes once: after a lost acknowledgement a poll asks for the
    // next one.
    QCOMPARE(blockFrames, 5);
}

// The user disconnects while the poll after block 1 waits out its send
// delay: the transfer is reported cut at once, before the disconnect is
// done, and no firmware frame follows block 1 on the wire, before the
// disconnect command or after it.
void TestFirmwareLink::disconnectDuringAPollsSendDelay()
{
    VirtualDeviceRV278Executor::Timings t = timings();
    t.connectCheckMs = 1900;
    DeviceLinkFixture f(t);
    auto transfers = SimulatedTransfers::install(*f.amp);
    const QByteArray image = FirmwareFiles::actImage(40000);
    transfers->setFirmwareImageSize(image.size());
    transfers->setFirmwareBlockSize(kBlockSize);
    QVERIFY(f.connectAndRead(30000));

    // The Disconnect is asked the moment the executor hands the link its
    // second poll, a second before that poll may be written.
    std::atomic<int> polls{0};
    VirtualDeviceManager* device = f.device;
    connect(f.device, &VirtualDeviceManager::evt_sendMsg, this,
            [&polls, device](void* p) {
                const auto* r = static_cast<const SystemRequest*>(p);
                const AmplifierFrame fr = AmplifierFrame::parse(
                    QByteArray(reinterpret_cast<const char*>(r->frameData()), r->frameLength()));
                if (!isPoll(fr) || ++polls != 2)
                    return;
                auto* d = new SystemData;
                d->type = SYSTEM_DISCONNECT;
                emit device->evt_systemFunc(d, false);
            },
            Qt::DirectConnection);

    const QString path = m_dir.filePath("image.bin");
    QVERIFY(TransferFile::writeFile(path, image));
    const int from = f.amp->frameCount();
    f.systemFunc(SYSTEM_FIRMWARE_UPGRADE, path);
    QVERIFY(f.waitResult(RESULT_DISCONNECTED, -1, 20000));
    // Once the disconnect command is answered the link is closed: nothing
    // can follow it.
    const QList<SimulatedAmplifier::Received> log = f.receivedSince(from);
    QStringList resultLog;
    for (const DeviceLinkFixture::Result& r : f.results)
        resultLog << QStringLiteral("%1:%2").arg(r.type).arg(r.value);
    qInfo("firmware frames %s; results %s", qPrintable(wireLog(log)), qPrintable(resultLog.join(' ')));

    QCOMPARE(polls.load(), 2);
    QCOMPARE(f.resultValues(RESULT_FIRMWARE), QList<int>{FirmwareTransfer::kResultLinkCut});
    int firmwareAt = -1, disconnectAt = -1;
    for (int i = 0; i < f.results.size(); ++i) {
        if (f.results[i].type == RESULT_FIRMWARE && firmwareAt < 0)
            firmwareAt = i;
        if (f.results[i].type == RESULT_DISCONNECTED && disconnectAt < 0)
            disconnectAt = i;
    }
    QVERIFY(firmwareAt >= 0 && firmwareAt < disconnectAt);
    int blockAt = -1, commandAt = -1;
    for (int i = 0; i < log.size(); ++i) {
        if (isBlock(log[i].frame) && blockAt < 0)
            blockAt = i;
        const AmplifierFrame& fr = log[i].frame;
        if (fr.addressLo == 0x03 && fr.command == 0xB7 && fr.payload.startsWith('\xAA'))
            commandAt = i;
    }
    QVERIFY(blockAt >= 0);
    QVERIFY(commandAt > blockAt);
    for (int i = blockAt + 1; i < log.size(); ++i)
        QVERIFY2(log[i].frame.addressLo != kFirmwareLo, qPrintable(wireLog(log)));
}

// An amplifier that answers each block with its next request (a block frame
// names no offset: it is stored where the amplifier asked last). A block
// answered late within its window is answered by that: no poll is needed,
// and the update ends with its status and every block stored where it was
// asked. The last block may be answered with the status itself.
void TestFirmwareLink::blocksAnsweredWithTheNextRequest_data()
{
    QTest::addColumn<int>("lateBlock");  // from 1; 0: none
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<bool>("statusOnLast");
    QTest::addColumn<int>("polls");
    QTest::newRow("block 2 answered 1.5 s late") << 2 << 1500 << false << 2;
    QTest::newRow("block 2 answered 0.5 s late") << 2 << 500 << false << 2;
    QTest::newRow("last block answered 'W'") << 0 << 0 << true << 1;
    QTest::newRow("last block answered 'W' 1.5 s late") << 5 << 1500 << true << 1;
}

void TestFirmwareLink::blocksAnsweredWithTheNextRequest()
{
    QFETCH(int, lateBlock);
    QFETCH(int, lateMs);
    QFETCH(bool, statusOnLast);
    QFETCH(int, polls);
    DeviceLinkFixture f(timings());
    const QByteArray image = FirmwareFiles::actImage(1000);  // 5 blocks of 200
    auto transfers = directUpdate(f, image, statusOnLast);
    QVERIFY(f.connectAndRead(30000));
    SimulatedAmplifier* amp = f.amp.get();
    if (lateBlock > 0)
        onFirst(*amp, fromBlock(lateBlock), [amp, lateMs]() { amp->delayNextReply(lateMs); });

    QList<SimulatedAmplifier::Received> log;
    QVERIFY(runUpdate(f, m_dir.filePath("image.bin"), image, &log));
    const QStringList misplaced = misplacedBlocks(transfers->firmwareBlocks(), image);
    qInfo("firmware frames %s; results %s; misplaced %s", qPrintable(wireLog(log)), qPrintable(resultLog(f)),
          qPrintable(misplaced.join(", ")));

    QCOMPARE(f.resultValues(RESULT_FIRMWARE), QList<int>{kStatus});
    QCOMPARE(f.resultValues(RESULT_CONNECTION), QList<int>{CONNECT_OK});
    QVERIFY(heartbeatAfterTransfer(log));
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(", ")));
    QCOMPARE(transfers->firmwareReceived(), image);
    QCOMPARE(transfers->firmwareBlocks().size(), 5);
    // The first poll, and one after a last block acknowledged: the 'W' to the
    // last block ends the update.
    QCOMPARE(transfers->firmwarePolls(), polls);
}

// A block's answer late, up to the time the link keeps its count, with the
// poll after it late too: the block hears it itself (a late 'W' ends the
// update with its status, though the amplifier, done, refuses every poll
// after it; a late refusal ends it refused), and no poll goes between. Every
// step takes the reply to its own write, and the update never ends with the
// status over a damaged image. Run with every reply stamped, and with
// acknowledgements two bytes alone.
void TestFirmwareLink::lateBlockAnswersAreTheBlocks_data()
{
    QTest::addColumn<int>("lateBlock");  // from 1
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("pollLateMs");  // the poll after that block; 0: at once
    QTest::addColumn<bool>("refused");    // the late answer is a refusal
    QTest::addColumn<int>("stallMs");  // the link's reader held up from 100 ms before the answer
    QTest::addColumn<int>("stamps");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("steps");
    struct Row {
        const char* name;
        int block, lateMs, pollLateMs;
        bool refused;
        int result;
        const char* steps;
        int stallMs = 0;
    };
    const int refusedResult = FirmwareTransfer::kResultRefused;
    const Row rows[] = {
        {"'W' to the last block 1.5 s late", 5, 1500, 0, false, kStatus, "S P B B B B B"},
        {"'W' to the last block 2.5 s late", 5, 2500, 0, false, kStatus, "S P B B B B B"},
        {"'W' to the last block 3.5 s late", 5, 3500, 0, false, kStatus, "S P B B B B B"},
        {"'W' to the last block 3.9 s late", 5, 3900, 0, false, kStatus, "S P B B B B B"},
        {"block 3 answered 2.1 s late", 3, 2100, 0, false, kStatus, "S P B B B B B"},
        {"block 3 answered 2.1 s late, the poll after it 300 ms late", 3, 2100, 300, false, kStatus,
         "S P B B B B B"},
        {"block 2 answered 2.5 s late", 2, 2500, 0, false, kStatus, "S P B B B B B"},
        {"block 2 answered 2.5 s late, the poll after it 600 ms late", 2, 2500, 600, false, kStatus,
         "S P B B B B B"},
        {"block 3 answered 3.5 s late, the poll after it 300 ms late", 3, 3500, 300, false, kStatus,
         "S P B B B B B"},
        {"block 3 refused 3.5 s late", 3, 3500, 0, true, refusedResult, "S P B B B"},
        // The reader finds nothing just before the answer, and is back only
        // past the window's end: the answer, in the device then, is the
        // block's.
        {"'W' to the last block 3.8 s late, the reader held up 0.5 s", 5, 3800, 0, false, kStatus,
         "S P B B B B B", 500},
        {"block 3 refused 3.8 s late, the reader held up 0.5 s", 3, 3800, 0, true, refusedResult, "S P B B B",
         500},
    };
    for (const Row& r : rows) {
        QTest::addRow("%s", r.name) << r.block << r.lateMs << r.pollLateMs << r.refused << r.stallMs
                                    << int(SimulatedAmplifier::Stamps::AllReplies) << r.result << r.steps;
        QTest::addRow("%s, bare acknowledgements", r.name)
            << r.block << r.lateMs << r.pollLateMs << r.refused << r.stallMs
            << int(SimulatedAmplifier::Stamps::DataReplies) << r.result << r.steps;
    }
}

void TestFirmwareLink::lateBlockAnswersAreTheBlocks()
{
    QFETCH(int, lateBlock);
    QFETCH(int, lateMs);
    QFETCH(int, pollLateMs);
    QFETCH(bool, refused);
    QFETCH(int, stallMs);
    QFETCH(int, stamps);
    QFETCH(int, result);
    QFETCH(QString, steps);
    DeviceLinkFixture f(timings());
    f.amp->setStampReplies(SimulatedAmplifier::Stamps(stamps));
    const QByteArray image = FirmwareFiles::actImage(1000);  // 5 blocks of 200
    auto transfers = directUpdate(f, image, true);
    transfers->refuseOnceDone(true);
    QVERIFY(f.connectAndRead(30000));
    answerLate(f.amp.get(), lateBlock, lateMs, refused, pollLateMs, stallMs);

    QList<SimulatedAmplifier::Received> log;
    QVERIFY(runUpdate(f, m_dir.filePath("image.bin"), image, &log));
    const QStringList misplaced = misplacedBlocks(transfers->firmwareBlocks(), image);
    const QStringList foreign = f.foreignReplies();
    qInfo("firmware frames %s; results %s; misplaced %s; foreign %s", qPrintable(wireLog(log)),
          qPrintable(resultLog(f)), qPrintable(misplaced.join(", ")), qPrintable(foreign.join("; ")));

    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join("; ")));
    QCOMPARE(f.resultValues(RESULT_FIRMWARE), QList<int>{result});
    QCOMPARE(f.resultValues(RESULT_CONNECTION), QList<int>{CONNECT_OK});
    QVERIFY(heartbeatAfterTransfer(log));
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(", ")));
    if (result == kStatus)
        QCOMPARE(transfers->firmwareReceived(), image);
    QCOMPARE(stepLog(log), steps);
}

// A block's answer later than the link keeps its count: it may be taken by
// the poll after it, and everything after by the request after its own. A
// block goes on an ask for the bytes right after the one just sent; any
// other ask a block gets (here its own, stale) is first put to a poll. So
// the update ends with the status only over the whole image, or fails.
void TestFirmwareLink::answersPastTheKeptTimeLeaveTheImageWhole_data()
{
    QTest::addColumn<int>("lateBlock");  // from 1
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("pollLateMs");
    QTest::addColumn<bool>("statusOnLast");
    QTest::addColumn<int>("stamps");
    struct Row {
        const char* name;
        int block, lateMs, pollLateMs;
    };
    const Row rows[] = {
        {"block 3 answered 4.2 s late, the poll after it 300 ms late", 3, 4200, 300},
        {"block 3 answered 8 s late, the poll after it 300 ms late", 3, 8000, 300},
        {"block 2 answered 6 s late, the poll after it 600 ms late", 2, 6000, 600},
        {"the last block answered 6 s late, the poll after it 300 ms late", 5, 6000, 300},
    };
    for (const Row& r : rows)
        for (bool statusOnLast : {true, false}) {
            const char* last = statusOnLast ? "the last block answered 'W'" : "'W' to a poll";
            QTest::addRow("%s, %s", r.name, last) << r.block << r.lateMs << r.pollLateMs << statusOnLast
                                                  << int(SimulatedAmplifier::Stamps::AllReplies);
            QTest::addRow("%s, %s, bare acknowledgements", r.name, last)
                << r.block << r.lateMs << r.pollLateMs << statusOnLast
                << int(SimulatedAmplifier::Stamps::DataReplies);
        }
}

void TestFirmwareLink::answersPastTheKeptTimeLeaveTheImageWhole()
{
    QFETCH(int, lateBlock);
    QFETCH(int, lateMs);
    QFETCH(int, pollLateMs);
    QFETCH(bool, statusOnLast);
    QFETCH(int, stamps);
    DeviceLinkFixture f(timings());
    f.amp->setStampReplies(SimulatedAmplifier::Stamps(stamps));
    const QByteArray image = FirmwareFiles::actImage(1000);  // 5 blocks of 200
    auto transfers = directUpdate(f, image, statusOnLast);
    QVERIFY(f.connectAndRead(30000));
    answerLate(f.amp.get(), lateBlock, lateMs, false, pollLateMs);

    QList<SimulatedAmplifier::Received> log;
    QVERIFY(runUpdate(f, m_dir.filePath("image.bin"), image, &log));
    const QStringList misplaced = misplacedBlocks(transfers->firmwareBlocks(), image);
    qInfo("firmware frames %s; steps %s; results %s; misplaced %s", qPrintable(wireLog(log)),
          qPrintable(stepLog(log)), qPrintable(resultLog(f)), qPrintable(misplaced.join(", ")));

    const QList<int> values = f.resultValues(RESULT_FIRMWARE);
    QCOMPARE(values.size(), 1);
    QVERIFY(heartbeatAfterTransfer(log));
    if (values.first() == kStatus) {
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(", ")));
        QCOMPARE(transfers->firmwareReceived(), image);
    }
    // An amplifier that answers in order and loses nothing is updated.
    QCOMPARE(values.first(), int(kStatus));
}

enum BlockFault {
    FourthAnswerLost,     // the answer to block 4 of 5 is lost
    LateThenRestart,      // block 2 answered 4.5 s late; at block 3 the amplifier asks again from 0
    BusyToABlock,         // block 2 is answered 'X' twice
    UnknownAnswers,       // every block is answered with a bare 7-byte data reply
    BackAfterLostAnswer,  // asks 0, 200, 400, 200, 600, 800: block 400's answer (back to 200) is lost
    BackToTheTag,         // asks 0, 200, 0, 400, 600, 800: block 200's answer (back to 0) is lost
    LostBlockFrame,       // block 3 is lost on the way
    AskedAgain,           // block 3 is answered with an ask for itself (a checksum failure)
    AskedBack,            // block 3 is answered with an ask for block 2 again
    AskedOverAndOver,     // every copy of block 3 is answered with an ask for itself
    AskedThreeTimes,      // the first three copies of block 3 are
};

void TestFirmwareLink::imageAstrayIsNeverDone_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("statusOnLast");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("steps");
    QTest::newRow("4th block's answer lost, the last block answered 'W'")
        << int(FourthAnswerLost) << true << int(kStatus) << "S P B B B B P B";
    QTest::newRow("4th block's answer lost, last block acknowledged, then 'W'")
        << int(FourthAnswerLost) << false << int(kStatus) << "S P B B B B P B P";
    QTest::newRow("block 2 answered too late, then asked again from offset 0")
        << int(LateThenRestart) << false << int(kStatus) << "S P B B P B B B B B B P";
    QTest::newRow("a block answered 'X'") << int(BusyToABlock) << false << int(kStatus) << "S P B B P P B B B P";
    QTest::newRow("blocks answered with data of no known kind")
        << int(UnknownAnswers) << false << int(FirmwareTransfer::kResultNoAnswer) << "S P B P B P B P B";
    QTest::newRow("asks 0, 200, 400, back to 200: block 400's answer lost")
        << int(BackAfterLostAnswer) << false << int(kStatus) << "S P B B B P P B B B P";
    QTest::newRow("asks 0, 200, back to 0: block 200's answer lost")
        << int(BackToTheTag) << false << int(kStatus) << "S P B B P P B B B B P";
    QTest::newRow("block 3 lost on the way")
        << int(LostBlockFrame) << false << int(kStatus) << "S P B B b P P B B B P";
    QTest::newRow("block 3 asked for again")
        << int(AskedAgain) << false << int(kStatus) << "S P B B B B B B P";
    QTest::newRow("asked back to block 2 after block 3")
        << int(AskedBack) << false << int(kStatus) << "S P B B B B B B P";
    QTest::newRow("block 3 asked for after each copy")
        << int(AskedOverAndOver) << false << int(FirmwareTransfer::kResultBlockRejected)
        << "S P B B B B B B B B B B";
    QTest::newRow("block 3 asked for three times more, then taken")
        << int(AskedThreeTimes) << false << int(kStatus) << "S P B B B B B B B B P";
}

// 51 only with every byte where the amplifier asked for it; any other end is
// a failure with the heartbeat back, and every update ends. A block goes
// once per ask: where its answer does not come, a poll asks what the
// amplifier wants now (a block written again would be stored there).
void TestFirmwareLink::imageAstrayIsNeverDone()
{
    QFETCH(int, fault);
    QFETCH(bool, statusOnLast);
    QFETCH(int, result);
    QFETCH(QString, steps);
    DeviceLinkFixture f(timings());
    const QByteArray image = FirmwareFiles::actImage(1000);  // 5 blocks of 200
    auto transfers = directUpdate(f, image, statusOnLast);
    QVERIFY(f.connectAndRead(30000));
    SimulatedAmplifier* amp = f.amp.get();
    SimulatedTransfers* sim = transfers.get();
    switch (fault) {
    case FourthAnswerLost:
        onFirst(*amp, fromBlock(4), [amp]() { amp->dropReplies(1); });
        break;
    case LateThenRestart:
        onFirst(*amp, fromBlock(2), [amp]() { amp->delayNextReply(4500); });
        onFirst(*amp, fromBlock(3), [sim]() { sim->restartFirmwareAt(0); });
        break;
    case BusyToABlock:
        onFirst(*amp, fromBlock(2), [sim]() { sim->setFirmwareBusyPolls(2); });
        break;
    case UnknownAnswers:
        amp->addFrameHandler([amp](const AmplifierFrame& fr, QList<QByteArray>* replies) {
            if (!isBlock(fr))
                return false;
            replies->append(amp->dataReply(fr, QByteArray()));
            return true;
        });
        break;
    case BackAfterLostAnswer:
        onFirst(*amp, fromBlock(3), [amp, sim]() {
            sim->askFirmwareBlock(200, 200);
            amp->dropReplies(1);
        });
        break;
    case BackToTheTag:
        onFirst(*amp, fromBlock(2), [amp, sim]() {
            sim->askFirmwareBlock(0, 200);
            amp->dropReplies(1);
        });
        break;
    case LostBlockFrame:
        onFirst(*amp, fromBlock(2), [amp]() { amp->loseFrames(1); });
        break;
    case AskedAgain:
        onFirst(*amp, fromBlock(3), [sim]() { sim->askFirmwareBlock(400, 200); });
        break;
    case AskedBack:
        onFirst(*amp, fromBlock(3), [sim]() { sim->askFirmwareBlock(200, 200); });
        break;
    case AskedOverAndOver:
    case AskedThreeTimes: {
        auto copies = std::make_shared<int>(0);
        const int most = fault == AskedThreeTimes ? 3 : 1000;
        amp->addFrameHandler([sim, copies, most, pick = fromBlock(3)](const AmplifierFrame& fr,
                                                                     QList<QByteArray>*) {
            if (pick(fr) && ++*copies <= most)
                sim->askFirmwareBlock(400, 200);
            return false;
        });
        break;
    }
    }

    QList<SimulatedAmplifier::Received> log;
    QVERIFY(runUpdate(f, m_dir.filePath("image.bin"), image, &log));
    const QStringList misplaced = misplacedBlocks(transfers->firmwareBlocks(), image);
    qInfo("firmware frames %s; results %s; misplaced %s", qPrintable(wireLog(log)), qPrintable(resultLog(f)),
          qPrintable(misplaced.join(", ")));
    QCOMPARE(f.resultValues(RESULT_FIRMWARE), QList<int>{result});
    QCOMPARE(f.resultValues(RESULT_CONNECTION), QList<int>{CONNECT_OK});
    QVERIFY(heartbeatAfterTransfer(log));
    if (result == kStatus) {
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(", ")));
        QCOMPARE(transfers->firmwareReceived(), image);
    }
    QCOMPARE(stepLog(log), steps);
    if (fault == BusyToABlock)
        QVERIFY(transfers->firmwarePolls() >= 2);
    if (fault == UnknownAnswers) {
        // The first block, asked for again after each answer, four times.
        int blocks = 0;
        for (const SimulatedAmplifier::Received& r : log)
            blocks += isBlock(r.frame) ? 1 : 0;
        QCOMPARE(blocks, 4);
    }
}

// The start's acknowledgement lost or late: the start goes again (nothing of
// the image has gone out) and the update ends whole.
void TestFirmwareLink::startAnsweredLateOrLost_data()
{
    QTest::addColumn<bool>("lost");
    QTest::newRow("start acknowledgement lost") << true;
    QTest::newRow("start acknowledged 1.5 s late") << false;
}

void TestFirmwareLink::startAnsweredLateOrLost()
{
    QFETCH(bool, lost);
    DeviceLinkFixture f(timings());
    const QByteArray image = FirmwareFiles::actImage(1000);
    auto transfers = updatable(f, image, kBlockSize);
    QVERIFY(f.connectAndRead(30000));
    SimulatedAmplifier* amp = f.amp.get();
    onFirst(*amp, isStart, [amp, lost]() {
        if (lost)
            amp->dropReplies(1);
        else
            amp->delayNextReply(1500);
    });

    const QString path = m_dir.filePath("image.bin");
    QVERIFY(TransferFile::writeFile(path, image));
    const int from = f.amp->frameCount();
    f.systemFunc(SYSTEM_FIRMWARE_UPGRADE, path);
    QTRY_VERIFY_WITH_TIMEOUT(f.countResults(RESULT_FIRMWARE) > 0, 60000);
    (void)QTest::qWaitFor([&f, from]() { return heartbeatAfterTransfer(f.receivedSince(from)); }, 15000);
    const QList<SimulatedAmplifier::Received> log = f.receivedSince(from);
    qInfo("firmware frames %s; results %s", qPrintable(wireLog(log)), qPrintable(resultLog(f)));

    QCOMPARE(f.resultValues(RESULT_FIRMWARE), QList<int>{kStatus});
    QCOMPARE(f.resultValues(RESULT_CONNECTION), QList<int>{CONNECT_OK});
    QVERIFY(heartbeatAfterTransfer(log));
    QCOMPARE(transfers->firmwareReceived(), image);
    QVERIFY(misplacedBlocks(transfers->firmwareBlocks(), image).isEmpty());
    int starts = 0, blockFrames = 0;
    for (const SimulatedAmplifier::Received& r : log) {
        starts += isStart(r.frame);
        blockFrames += isBlock(r.frame);
    }
    QCOMPARE(blockFrames, 5);
    // The start goes again; every start precedes the first poll.
    if (lost)
        QCOMPARE(starts, 2);
    bool polled = false;
    for (const SimulatedAmplifier::Received& r : log) {
        polled = polled || isPoll(r.frame);
        QVERIFY(!(polled && isStart(r.frame)));
    }
}

enum EndingStep {
    RefusedStart,    // the start and its repeats are refused, each late
    RefusedBlock,    // block 3 is refused late whenever it goes
    LateFinalPoll,   // the poll after block 5 is answered late, its repeats refused as late
};

// The step that ends the update went more than once, or a block's refusal
// came late: the late replies still go to that step, or to nobody, never to
// the master-volume write sent at the result, which gets its own
// acknowledgement. A repeated start or poll takes its first reply; a block
// refused while the link still counts it ends the update as refused, and
// goes once per ask, so one refused later still is asked for again by the
// next poll, and the update ends with the fourth. A refusal that late is
// past its kept time: the idle link reads it and drops it, so a write made
// once it is read takes its own.
void TestFirmwareLink::lateRepliesAfterTheEnd_data()
{
    QTest::addColumn<int>("ender");
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("steps");  // empty: not checked
    // The master-volume write goes once every reply is read, not at the result.
    QTest::addColumn<bool>("writeWhenRead");
    QTest::newRow("start refused 1.5 s late")
        << int(RefusedStart) << 1500 << int(FirmwareTransfer::kResultRefused) << QString() << false;
    QTest::newRow("block 3 refused 1.5 s late")
        << int(RefusedBlock) << 1500 << int(FirmwareTransfer::kResultRefused) << "S P B P B P B" << false;
    QTest::newRow("block 3 refused 3.5 s late")
        << int(RefusedBlock) << 3500 << int(FirmwareTransfer::kResultRefused) << "S P B P B P B" << false;
    QTest::newRow("block 3 refused 4.5 s late, each time")
        << int(RefusedBlock) << 4500 << int(FirmwareTransfer::kResultNoAnswer) << "S P B P B P B P B P B P B"
        << true;
    QTest::newRow("final poll answered 1.5 s late, its repeat refused")
        << int(LateFinalPoll) << 1500 << int(kStatus) << QString() << false;
}

void TestFirmwareLink::lateRepliesAfterTheEnd()
{
    QFETCH(int, ender);
    QFETCH(int, lateMs);
    QFETCH(int, result);
    QFETCH(QString, steps);
    QFETCH(bool, writeWhenRead);
    DeviceLinkFixture f(timings());
    const QByteArray image = FirmwareFiles::actImage(1000);  // 5 blocks of 200
    auto transfers = updatable(f, image, 200);
    QVERIFY(f.connectAndRead(30000));
    SimulatedAmplifier* amp = f.amp.get();
    auto blocksSeen = std::make_shared<int>(0);
    auto answered = std::make_shared<bool>(false);
    amp->addFrameHandler([amp, ender, lateMs, blocksSeen, answered](const AmplifierFrame& fr,
                                                                    QList<QByteArray>* replies) {
        if (isBlock(fr))
            ++*blocksSeen;
        const bool hit = ender == RefusedStart   ? isStart(fr)
                         : ender == RefusedBlock ? isBlock(fr) && *blocksSeen >= 3
                                                 : isPoll(fr) && *blocksSeen >= 5;
        if (!hit)
            return false;
        amp->delayNextReply(lateMs);
        if (ender == LateFinalPoll && !*answered) {
            *answered = true;
            return false;
        }
        replies->append(amp->acknowledgement(fr, false));
        return true;
    });

    const QString path = m_dir.filePath("image.bin");
    QVERIFY(TransferFile::writeFile(path, image));
    const int from = f.amp->frameCount();
    f.systemFunc(SYSTEM_FIRMWARE_UPGRADE, path);
    QTRY_VERIFY_WITH_TIMEOUT(f.countResults(RESULT_FIRMWARE) > 0, 60000);
    if (writeWhenRead)
        QTRY_COMPARE_WITH_TIMEOUT(f.amp->pendingReplies(), 0, 10000);
    const QByteArray volume = DeviceLinkFixture::floatBytes(-7.0f);
    f.send(f.write(MODULE_MASTER_VOLUME, PAYLOAD_FLOAT, volume));
    const auto volumeBack = [&f]() {
        for (const DeviceLinkFixture::Returned& r : f.returned())
            if (isMasterVolume(r.frame))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(volumeBack(), 20000);
    (void)QTest::qWaitFor([&f, from]() { return heartbeatAfterTransfer(f.receivedSince(from)); }, 15000);

    const QList<SimulatedAmplifier::Received> log = f.receivedSince(from);
    const QList<DeviceLinkFixture::Returned> back = f.returned();
    QStringList backLog;
    for (const DeviceLinkFixture::Returned& r : back)
        if (r.frame.addressLo == kFirmwareLo || isMasterVolume(r.frame))
            backLog << QStringLiteral("%1:%2:%3")
                           .arg(isBlock(r.frame) ? "B" : isPoll(r.frame) ? "P" : isStart(r.frame) ? "S" : "M")
                           .arg(r.status)
                           .arg(QString::fromLatin1(r.reply.left(9).toHex()));
    qInfo("firmware frames %s; results %s; handed back %s", qPrintable(wireLog(log)), qPrintable(resultLog(f)),
          qPrintable(backLog.join(' ')));

    QCOMPARE(f.resultValues(RESULT_FIRMWARE), QList<int>{result});
    QCOMPARE(f.resultValues(RESULT_CONNECTION), QList<int>{CONNECT_OK});
    QVERIFY(heartbeatAfterTransfer(log));
    int lastBlock = -1, starts = 0, blockFrames = 0, finalPolls = 0, volumeWrites = 0;
    for (int i = 0; i < log.size(); ++i)
        if (isBlock(log[i].frame)) {
            lastBlock = i;
            ++blockFrames;
        }
    for (int i = 0; i < log.size(); ++i) {
        starts += isStart(log[i].frame);
        finalPolls += i > lastBlock && isPoll(log[i].frame);
        volumeWrites += isMasterVolume(log[i].frame) && log[i].frame.payload == volume;
    }
    // A start or a final poll answered late went more than once.
    if (ender == RefusedStart)
        QVERIFY(starts > 1);
    else if (ender == LateFinalPoll)
        QVERIFY(finalPolls > 1);
    if (!steps.isEmpty())
        QCOMPARE(stepLog(log), steps);
    const bool blockGivenUp = result == FirmwareTransfer::kResultNoAnswer;
    QCOMPARE(volumeWrites, 1);
    // Each request handed back with its own reply: the last firmware step
    // with the refusal or the status (a block refused too late with none),
    // the write with EE BB.
    const DeviceLinkFixture::Returned* lastStep = nullptr;
    const DeviceLinkFixture::Returned* volumeReply = nullptr;
    for (const DeviceLinkFixture::Returned& r : back) {
        const bool lateBlock = blockGivenUp && isBlock(r.frame) && r.status == COMMUNICATION_ERROR_TIMEOUT;
        QVERIFY2(r.status == COMMUNICATION_OK || lateBlock, qPrintable(backLog.join(' ')));
        if (r.frame.addressLo == kFirmwareLo)
            lastStep = &r;
        if (isMasterVolume(r.frame))
            volumeReply = &r;
    }
    QVERIFY(lastStep && volumeReply);
    if (ender == LateFinalPoll) {
        QVERIFY(isPoll(lastStep->frame));
        QCOMPARE(lastStep->reply.mid(7, 2), QByteArray("W") + char(kStatus));
    } else if (ender == RefusedBlock) {
        QVERIFY(isBlock(lastStep->frame));
        if (blockGivenUp) {
            QCOMPARE(lastStep->status, int(COMMUNICATION_ERROR_TIMEOUT));
        } else {
            QCOMPARE(lastStep->status, int(COMMUNICATION_OK));
            QCOMPARE(lastStep->reply.left(2), QByteArray("\xEE\x55", 2));
        }
    } else {
        QVERIFY(isStart(lastStep->frame));
        QCOMPARE(lastStep->reply.left(2), QByteArray("\xEE\x55", 2));
    }
    QCOMPARE(volumeReply->reply.left(2), QByteArray("\xEE\xBB", 2));
}

QTEST_GUILESS_MAIN(TestFirmwareLink)
#include "test_firmware_link.moc"
