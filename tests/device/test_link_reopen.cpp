#include "communication/CommunicationManager.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/SystemResult.h"
#include "device/TransferFile.h"
#include "device/protocol/ModuleId.h"
#include "tests/device/DeviceLinkFixture.h"
#include "tests/device/FirmwareFiles.h"
#include "tests/support/SimulatedTransfers.h"
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

// The link closed and opened again while the amplifier still owes answers
// to the old link's writes (it answers what it was sent across a re-plug
// too, each reply stamped with its write): the new link's requests take
// only their own replies, and wait for no more than is still owed. And the
// two ends of a kept count: the last word before a close goes past it, and
// a write that never left makes none.
class TestLinkReopen : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    using Timings = VirtualDeviceRV278Executor::Timings;
    // No heartbeat, so each frame is one the test caused; the product's
    // connect check.
    static Timings quietLink() { return {600000, 1900, 200, 500}; }

    // The only writes the cases without a firmware update make besides the
    // connect and disconnect commands.
    static bool isGainWrite(const AmplifierFrame& fr)
    {
        return fr.command == 0xB7 && !(fr.addressHi == 0x00 && fr.addressLo == 0x03);
    }

    static bool isChannelRead(const AmplifierFrame& fr, int channel)
    {
        return fr.command == 0xB0 && fr.addressHi == 0x00 && fr.addressLo == 0x04 && !fr.payload.isEmpty()
            && quint8(fr.payload.at(0)) == channel;
    }

    static bool isConnectCommand(const AmplifierFrame& fr)
    {
        return fr.command == 0xB7 && fr.addressHi == 0x00 && fr.addressLo == 0x03
            && fr.payload.startsWith('\x11');
    }

    static bool isVersionRead(const AmplifierFrame& fr)
    {
        return fr.command == 0xB0 && fr.addressHi == 0x00 && fr.addressLo == 0x09;
    }

    static bool isFirmwareBlock(const AmplifierFrame& fr)
    {
        return fr.command == 0xB7 && fr.addressHi == 0x00 && fr.addressLo == 0x0A && fr.payload.size() > 1;
    }

    // The amplifier's input-report reads so far that found nothing to give:
    // the link polling an amplifier that has nothing to say.
    static int emptyReads(const SimulatedAmplifier& amp)
    {
        return amp.inputReportReads() - amp.inputReportsDelivered();
    }

    struct Arrival {
        AmplifierFrame frame;
        int emptyReads;  // by the time the frame came
    };
    // Every frame from now on, with the empty reads before it; read it under
    // the amplifier's lock.
    static std::shared_ptr<QList<Arrival>> logArrivals(SimulatedAmplifier* amp)
    {
        auto log = std::make_shared<QList<Arrival>>();
        amp->addFrameHandler([amp, log](const AmplifierFrame& fr, QList<QByteArray>*) {
            log->append({fr, emptyReads(*amp)});
            return false;
        });
        return log;
    }

    static QList<Arrival> arrivals(DeviceLinkFixture& f, const std::shared_ptr<QList<Arrival>>& log)
    {
        QMutexLocker lock(&f.amp->lock());
        return *log;
    }

    // Connects again; the frames from its command on, once the attempt has
    // its result (null when it has none).
    static std::shared_ptr<QList<Arrival>> connectAgain(DeviceLinkFixture& f)
    {
        const int before = f.countResults(RESULT_CONNECTION);
        auto log = logArrivals(f.amp.get());
        f.systemFunc(SYSTEM_CONNECT);
        if (!QTest::qWaitFor([&f, before]() { return f.countResults(RESULT_CONNECTION) > before; }, 15000))
            return nullptr;
        return log;
    }

    // Makes the amplifier updatable, starts an update of a 5-block image and
    // waits until its first block is on the wire; atBlock runs as the block
    // comes, before it is answered (on the link's thread, under the
    // amplifier's lock). Null when the block did not come.
    std::shared_ptr<SimulatedTransfers> firstFirmwareBlockOut(DeviceLinkFixture& f,
                                                              std::function<void()> atBlock)
    {
        const QByteArray image = FirmwareFiles::actImage(1000);
        auto transfers = SimulatedTransfers::install(*f.amp);
        transfers->setFirmwareImageSize(image.size());
        transfers->setFirmwareBlockSize(200);
        auto seen = std::make_shared<bool>(false);
        f.amp->addFrameHandler([seen, atBlock](const AmplifierFrame& fr, QList<QByteArray>*) {
            if (isFirmwareBlock(fr) && !*seen) {
                *seen = true;
                atBlock();
            }
            return false;
        });
        const QString path = m_dir.filePath("image.bin");
        if (!TransferFile::writeFile(path, image))
            return nullptr;
        const int from = f.amp->frameCount();
        f.systemFunc(SYSTEM_FIRMWARE_UPGRADE, path);
        if (!QTest::qWaitFor([&f, from]() { return framesOf(f, isFirmwareBlock, from) > 0; }, 15000))
            return nullptr;
        return transfers;
    }

    // Frames pick takes among those after the first from.
    static int framesOf(const DeviceLinkFixture& f, const std::function<bool(const AmplifierFrame&)>& pick,
                        int from = 0)
    {
        int n = 0;
        for (const SimulatedAmplifier::Received& r : f.receivedSince(from))
            n += pick(r.frame);
        return n;
    }

    // The requests handed back answered after the first from whose stamped
    // reply is not to a write of their own frame made at or after the
    // amplifier's frame plugged (writes to a gone device reach nothing, so
    // the whole log is not matched write by write here).
    static QStringList repliesFromElsewhere(const DeviceLinkFixture& f, int from, int plugged)
    {
        QStringList out;
        const QList<SimulatedAmplifier::Received> log = f.amp->received();
        for (const DeviceLinkFixture::Returned& r : f.returned().mid(from)) {
            if (r.status != COMMUNICATION_OK)
                continue;
            const int stamp = SimulatedAmplifier::stampOf(r.reply);
            if (stamp < 0 && r.reply.startsWith('\xEE'))
                continue;  // an acknowledgement two bytes alone tells nothing
            const auto write = std::find_if(log.cbegin(), log.cend(),
                                            [stamp](const SimulatedAmplifier::Received& w) { return w.serial == stamp; });
            if (stamp < plugged || write == log.cend() || write->frame.raw != r.frame.raw)
                out << QString("%1 took the reply to write %2 (the new link's first is %3)")
                           .arg(QString(r.frame.raw.toHex(' ')))
                           .arg(stamp)
                           .arg(plugged);
        }
        return out;
    }

    static QString results(const DeviceLinkFixture& f)
    {
        QStringList out;
        for (const DeviceLinkFixture::Result& r : f.results)
            out << QString("%1:%2").arg(r.type).arg(r.value);
        return out.join(' ');
    }

    // What the amplifier owes when the user disconnects.
    enum Owed {
        LateWrite,  // a gain write answered 1.5 s late, and the disconnect command as late
        LostBlock,  // silent from a firmware block on: the block and the disconnect command never answered
    };

private slots:
    void quickReplugTakesNoOldReply_data()
    {
        QTest::addColumn<int>("replugMs");
        QTest::addColumn<int>("readLateMs");
        QTest::addColumn<int>("stamps");
        for (int replug : {100, 1000})
            for (int late : {1900, 1500}) {
                QTest::addRow("plugged in again %d ms after, the read answered %d ms late", replug, late)
                    << replug << late << int(SimulatedAmplifier::Stamps::AllReplies);
                QTest::addRow("plugged in again %d ms after, the read answered %d ms late, bare acknowledgements",
                              replug, late)
                    << replug << late << int(SimulatedAmplifier::Stamps::DataReplies);
            }
    }

    // A gain write answered 0.3 s late while its repeats' acknowledgements
    // are still due 1.9 s late, a channel 4 read on the wire; the amplifier
    // is unplugged, plugged in again and connected at once. The connect
    // command waits for the old writes' answers: it takes its own
    // acknowledgement, the version read its own reply, and the link is up.
    void quickReplugTakesNoOldReply()
    {
        QFETCH(int, replugMs);
        QFETCH(int, readLateMs);
        QFETCH(int, stamps);
        DeviceLinkFixture f(quietLink());
        f.amp->setStampReplies(SimulatedAmplifier::Stamps(stamps));
        QVERIFY(f.connectAndRead(30000));
        SimulatedAmplifier* amp = f.amp.get();
        amp->setReplyDelayMs(300);
        auto gainFrames = std::make_shared<int>(0);
        amp->addFrameHandler([amp, gainFrames](const AmplifierFrame& fr, QList<QByteArray>*) {
            // Due times are set before handlers run: this sets the repeats'.
            if (isGainWrite(fr) && ++*gainFrames == 1)
                amp->setReplyDelayMs(1900);
            return false;
        });
        const int before = f.returned().size();
        f.send(f.write(channelModuleId(1, CH_GAIN), PAYLOAD_FLOAT, DeviceLinkFixture::floatBytes(-5.0f)));
        QTRY_VERIFY_WITH_TIMEOUT(f.returned().size() > before, 5000);
        QCOMPARE(f.returned().last().status, int(COMMUNICATION_OK));
        QVERIFY(*gainFrames > 1);
        amp->setReplyDelayMs(readLateMs);
        const int readFrom = f.amp->frameCount();
        f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 4));
        const auto isRead = [](const AmplifierFrame& fr) { return isChannelRead(fr, 4); };
        QTRY_COMPARE_WITH_TIMEOUT(framesOf(f, isRead, readFrom), 1, 5000);

        // Pulled out with the read on the wire, its repeats still to go.
        f.hid->unplug(f.amp);
        QTest::qWait(replugMs);
        amp->setReplyDelayMs(0);
        f.hid->plug(f.amp, 0x5555, 0x1234);
        const int plugged = f.amp->received().constLast().serial + 1;
        const int backBefore = f.returned().size();
        const int connectsBefore = f.countResults(RESULT_CONNECTION);
        f.systemFunc(SYSTEM_CONNECT);
        QTRY_VERIFY_WITH_TIMEOUT(f.countResults(RESULT_CONNECTION) > connectsBefore, 15000);
        qInfo("results %s", qPrintable(results(f)));
        QCOMPARE(f.resultValues(RESULT_CONNECTION), (QList<int>{CONNECT_OK, CONNECT_OK}));
        const QStringList foreign = repliesFromElsewhere(f, backBefore, plugged);
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join("; ")));
    }

    void reportsWithNoReplyAreDrainedToo_data()
    {
        QTest::addColumn<QByteArray>("report");  // input reports ahead of a refusal, each holding no reply
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("reconnect");
        QTest::newRow("two reports of length 0, at a second connect") << QByteArray(3, '\0') << 2 << true;
        QTest::newRow("a length of 0xFFFF, at the first connect")
            << QByteArray::fromHex("00FFFF") + QByteArray(254, '\x33') << 1 << false;
    }

    // The amplifier holds reports that carry no reply, and a refusal behind
    // them, when the window connects: the open reads all of them out, so
    // the connect command takes its own acknowledgement.
    void reportsWithNoReplyAreDrainedToo()
    {
        QFETCH(QByteArray, report);
        QFETCH(int, copies);
        QFETCH(bool, reconnect);
        DeviceLinkFixture f(quietLink());
        f.amp->setStampReplies(SimulatedAmplifier::Stamps::AllReplies);
        if (reconnect)
            QVERIFY(f.connectAndRead(30000));
        const QByteArray refusal = QByteArray::fromHex("EE55");
        for (int i = 0; i < copies; ++i)
            f.amp->queueInputReport(report);
        f.amp->queueReply(refusal);
        const int connects = f.countResults(RESULT_CONNECTION);
        const int backBefore = f.returned().size();
        f.systemFunc(SYSTEM_CONNECT);
        QTRY_VERIFY_WITH_TIMEOUT(f.countResults(RESULT_CONNECTION) > connects, 15000);
        qInfo("results %s", qPrintable(results(f)));
        QCOMPARE(f.resultValues(RESULT_CONNECTION).mid(connects), QList<int>{CONNECT_OK});
        for (const DeviceLinkFixture::Returned& r : f.returned().mid(backBefore))
            QVERIFY2(r.reply != refusal, qPrintable(r.frame.raw.toHex(' ')));
    }

    // Every reply 1.9 s late: each connect command times out, and the window
    // closes and opens the device again for a new one. The new link's
    // commands wait for the old one's acknowledgements, so each attempt ends
    // as a time-out, never as a failed device, and no command takes a reply
    // to a write of the previous open.
    void connectTimeoutsReopenTakingOwnReplies()
    {
        DeviceLinkFixture f(quietLink());
        f.amp->setStampReplies(SimulatedAmplifier::Stamps::AllReplies);
        f.amp->setReplyDelayMs(1900);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            f.systemFunc(SYSTEM_CONNECT);
            QVERIFY2(QTest::qWaitFor([&f, attempt]() { return f.countResults(RESULT_CONNECTION) >= attempt; }, 30000),
                     qPrintable(results(f)));
        }
        qInfo("results %s", qPrintable(results(f)));
        QCOMPARE(f.resultValues(RESULT_CONNECTION), (QList<int>{CONNECT_NO_REPLY, CONNECT_NO_REPLY, CONNECT_NO_REPLY}));
        const QStringList foreign = f.foreignReplies();
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join("; ")));
    }

    // A write's first acknowledgement is lost (its repeat's answers it, and
    // the repeat's own count is kept), and the user disconnects at once: the
    // disconnect command goes out before the link is closed.
    void disconnectGoesPastAKeptCount()
    {
        DeviceLinkFixture f(quietLink());
        QVERIFY(f.connectAndRead(30000));
        f.amp->clearLog();
        f.amp->dropReplies(1);
        f.send(f.write(channelModuleId(1, CH_GAIN), PAYLOAD_FLOAT, DeviceLinkFixture::floatBytes(-5.0f)));
        f.systemFunc(SYSTEM_DISCONNECT);
        QVERIFY(f.waitResult(RESULT_DISCONNECTED, -1, 10000));
        QStringList wire;
        bool disconnectSent = false;
        for (const AmplifierFrame& fr : f.amp->frames()) {
            wire << QString(fr.raw.toHex(' '));
            disconnectSent = disconnectSent
                || (fr.command == 0xB7 && fr.addressHi == 0x00 && fr.addressLo == 0x03 && fr.payload.startsWith('\xAA'));
        }
        QVERIFY2(framesOf(f, isGainWrite) >= 2, qPrintable(wire.join("; ")));
        QVERIFY2(disconnectSent, qPrintable(wire.join("; ")));
    }

    void reconnectAfterADisconnect_data()
    {
        QTest::addColumn<int>("owed");
        QTest::addColumn<int>("reconnectMs");  // after the disconnect was reported
        QTest::newRow("a write answered 1.5 s late, connected again at once") << int(LateWrite) << 0;
        // The block's count is given up 4 s after it, and listened for 2 s
        // more; the disconnect is reported 1.9 s after the block.
        QTest::newRow("a firmware block never answered, connected again 5 s later") << int(LostBlock) << 5000;
    }

    // The user disconnects while the amplifier still owes answers, or will
    // never give them: the link closes before they are in or given up.
    // Connected again at once: the counts kept across the close hold the
    // connect command back until the old answers are in, so every request
    // takes its own reply, and the link comes up. Connected again long after
    // those counts were due: they are given up at the open, and the idle
    // link does not listen for them any more, so no read goes between the
    // version check and the full read.
    void reconnectAfterADisconnect()
    {
        QFETCH(int, owed);
        QFETCH(int, reconnectMs);
        DeviceLinkFixture f(quietLink());
        f.amp->setStampReplies(SimulatedAmplifier::Stamps::AllReplies);
        QVERIFY(f.connectAndRead(30000));
        SimulatedAmplifier* amp = f.amp.get();
        std::shared_ptr<SimulatedTransfers> transfers;
        if (owed == LateWrite) {
            amp->setReplyDelayMs(1500);
            const int from = amp->frameCount();
            f.send(f.write(channelModuleId(1, CH_GAIN), PAYLOAD_FLOAT, DeviceLinkFixture::floatBytes(-5.0f)));
            QTRY_VERIFY_WITH_TIMEOUT(framesOf(f, isGainWrite, from) > 0, 5000);
        } else {
            transfers = firstFirmwareBlockOut(f, [amp]() { amp->setSilent(true); });
            QVERIFY(transfers);
        }
        f.systemFunc(SYSTEM_DISCONNECT);
        QVERIFY(f.waitResult(RESULT_DISCONNECTED, -1, 10000));
        amp->setReplyDelayMs(0);
        amp->setSilent(false);
        QTest::qWait(reconnectMs);

        const auto log = connectAgain(f);
        QVERIFY(log);
        // The full read follows the version check, after a pause.
        const auto versionRead = [](const QList<Arrival>& a) {
            return std::find_if(a.cbegin(), a.cend(),
                                [](const Arrival& x) { return isVersionRead(x.frame); });
        };
        const auto fullReadBegun = [&f, &log, &versionRead]() {
            const QList<Arrival> a = arrivals(f, log);
            const auto v = versionRead(a);
            return v != a.cend() && v + 1 != a.cend();
        };
        QTRY_VERIFY_WITH_TIMEOUT(fullReadBegun(), 15000);
        qInfo("results %s", qPrintable(results(f)));
        QCOMPARE(f.resultValues(RESULT_CONNECTION), (QList<int>{CONNECT_OK, CONNECT_OK}));
        // Every write reached the amplifier: each request is judged by its own.
        const QStringList foreign = f.foreignReplies();
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join("; ")));
        const QList<Arrival> a = arrivals(f, log);
        const auto v = versionRead(a);
        const int idleReads = (v + 1)->emptyReads - v->emptyReads;
        qInfo("empty reads between the version read and the full read: %d", idleReads);
        QCOMPARE(idleReads, 0);
    }

    void replugDuringAFirmwareBlock_data()
    {
        QTest::addColumn<int>("answerLateMs");  // the block's; -1: never answered
        QTest::addColumn<bool>("heldBack");
        QTest::newRow("the block never answered") << -1 << true;
        QTest::newRow("the block answered 0.5 s late, before the new open") << 500 << false;
    }

    // A firmware update under way, the amplifier unplugged as a block goes
    // out, plugged in again 100 ms later and connected, with the product's
    // connect check. The link keeps the block's count (a transfer step's,
    // 4 s) across the re-plug, and the connect command waits for it; its
    // check allows for that wait, so the link comes up, every request with
    // its own reply. An answer the device holds at the open uses the count
    // up: then the command goes as soon as the device has been read out.
    void replugDuringAFirmwareBlock()
    {
        QFETCH(int, answerLateMs);
        QFETCH(bool, heldBack);
        DeviceLinkFixture f(quietLink());
        f.amp->setStampReplies(SimulatedAmplifier::Stamps::AllReplies);
        QVERIFY(f.connectAndRead(30000));
        SimulatedAmplifier* amp = f.amp.get();
        SimulatedHidBackend* hid = f.hid.get();
        const QString node = hid->pathOf(f.amp);
        const auto transfers = firstFirmwareBlockOut(f, [amp, hid, node, answerLateMs]() {
            if (answerLateMs < 0)
                amp->dropReplies(1);
            else
                amp->delayNextReply(answerLateMs);
            hid->unplug(node);
        });
        QVERIFY(transfers);
        QTest::qWait(100);
        f.hid->plug(f.amp, 0x5555, 0x1234);
        const int plugged = amp->received().constLast().serial + 1;
        const int backBefore = f.returned().size();
        const int emptyBefore = emptyReads(*amp);
        const auto log = connectAgain(f);
        QVERIFY(log);
        qInfo("results %s", qPrintable(results(f)));
        QCOMPARE(f.resultValues(RESULT_CONNECTION), (QList<int>{CONNECT_OK, CONNECT_OK}));
        const QStringList foreign = repliesFromElsewhere(f, backBefore, plugged);
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join("; ")));
        // The open reads the device out until a read finds nothing; any
        // empty read after that is the link holding the command back.
        const QList<Arrival> a = arrivals(f, log);
        const auto command = std::find_if(
            a.cbegin(), a.cend(), [](const Arrival& x) { return isConnectCommand(x.frame); });
        QVERIFY(command != a.cend());
        const int polls = command->emptyReads - emptyBefore - 1;
        qInfo("empty reads before the connect command, after the open's: %d", polls);
        QCOMPARE(polls > 0, heldBack);
    }

    void connectCommandFromATick_data()
    {
        QTest::addColumn<int>("answerLateMs");  // the block's; -1: never answered
        QTest::newRow("the block answered 3 s late") << 3000;
        QTest::newRow("the block never answered") << -1;
    }

    // A firmware update under way, the window connects again as a block
    // goes out, and a heartbeat tick comes before the old link is closed:
    // the tick sends the connect command. The link keeps the block's count
    // (a transfer step's, 4 s) across the re-open, and the command waits
    // for its answer or for it to be given up; the command's check allows
    // for that wait, so the link comes up, every request with its own reply.
    void connectCommandFromATick()
    {
        QFETCH(int, answerLateMs);
        // The product's connect check; a heartbeat that ticks before the
        // re-open is over.
        DeviceLinkFixture f(Timings{300, 1900, 200, 500});
        f.amp->setStampReplies(SimulatedAmplifier::Stamps::AllReplies);
        QVERIFY(f.connectAndRead(30000));
        SimulatedAmplifier* amp = f.amp.get();
        const auto transfers = firstFirmwareBlockOut(f, [amp, answerLateMs]() {
            if (answerLateMs < 0)
                amp->dropReplies(1);
            else
                amp->delayNextReply(answerLateMs);
        });
        QVERIFY(transfers);
        const auto log = connectAgain(f);
        QVERIFY(log);
        qInfo("results %s", qPrintable(results(f)));
        QCOMPARE(f.resultValues(RESULT_CONNECTION), (QList<int>{CONNECT_OK, CONNECT_OK}));
        const QList<Arrival> a = arrivals(f, log);
        const auto isCommand = [](const Arrival& x) { return isConnectCommand(x.frame); };
        const auto commands = std::count_if(a.cbegin(), a.cend(), isCommand);
        QCOMPARE(int(commands), 1);
        const QStringList foreign = f.foreignReplies();
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join("; ")));
    }

    // Writes to an amplifier that is gone never reach it: none is counted,
    // so nothing after them waits for an answer to them.
    void failedWritesAreNotCounted()
    {
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        const int before = f.returned().size();
        f.hid->unplug(f.amp);
        f.send(f.write(channelModuleId(1, CH_GAIN), PAYLOAD_FLOAT, DeviceLinkFixture::floatBytes(-5.0f)));
        QTRY_VERIFY_WITH_TIMEOUT(f.returned().size() > before, 10000);
        QCOMPARE(f.returned().last().status, int(COMMUNICATION_ERROR_TIMEOUT));
        QCOMPARE(f.returned().last().writes, 4);
        QCOMPARE(f.amp->frameCount(), 0);
        QCOMPARE(f.comm->keptReplyMs(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLinkReopen)
#include "test_link_reopen.moc"
