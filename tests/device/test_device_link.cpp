#include "communication/records/ConnectResult.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "communication/records/WorkerLinkState.h"
#include "communication/CommunicationExecutor.h"
#include "communication/CommunicationManager.h"
#include "communication/CommunicationWorker.h"
#include "tests/device/DeviceLinkFixture.h"
#include "tests/support/LatencyCases.h"
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <cstring>

namespace {

// Sets each master volume and reads the heartbeat after it; what the
// heartbeats show, with each exchange's writes and time logged.
QList<float> setAndReadBack(DeviceLinkFixture& f, const QList<float>& volumes, bool lateFirst)
{
    QList<float> shown;
    for (int i = 0; i < volumes.size(); ++i) {
        const int writes = f.framesTo(0x00, 0x0C).size();
        const int beats = f.framesTo(0x00, 0x15).size();
        int updates = 0;
        for (const DeviceLinkFixture::Update& u : f.updates)
            updates += u.data->moduleId == MODULE_HEARTBEAT;
        if (lateFirst && i == 0)
            f.amp->delayNextReply(1500);
        QElapsedTimer took;
        took.start();
        f.send(f.write(MODULE_MASTER_VOLUME, PAYLOAD_FLOAT, DeviceLinkFixture::floatBytes(volumes[i])));
        // The heartbeat goes once the write is on the wire, behind it in the
        // link's queue: a write still held back would be shown instead of
        // what the amplifier says.
        const QByteArray written = DeviceLinkFixture::floatBytes(volumes[i]);
        if (!QTest::qWaitFor([&]() {
                const QList<AmplifierFrame> sent = f.framesTo(0x00, 0x0C);
                return sent.size() > writes && sent.last().payload == written;
            }, 15000))
            return shown;
        const qint64 writeMs = took.elapsed();
        f.send(f.read(MODULE_HEARTBEAT));
        const auto beat = [&f, updates]() -> const RequestData* {
            int n = 0;
            for (const DeviceLinkFixture::Update& u : f.updates)
                if (u.data->moduleId == MODULE_HEARTBEAT && ++n > updates)
                    return u.data;
            return nullptr;
        };
        if (!QTest::qWaitFor([&]() { return beat() != nullptr; }, 15000))
            return shown;
        float v = 0;
        std::memcpy(&v, beat()->payload + 3, 4);
        shown << v;
        qInfo("volume %g: write written %d time(s), first on the wire after %lld ms; heartbeat written "
              "%d time(s), shows %g after %lld ms",
              double(volumes[i]), f.framesTo(0x00, 0x0C).size() - writes, writeMs,
              f.framesTo(0x00, 0x15).size() - beats, double(v), took.elapsed() - writeMs);
    }
    return shown;
}

}  // namespace

// Connection, heartbeat and version check against the simulated amplifier.
class TestDeviceLink : public QObject {
    Q_OBJECT

    using Timings = VirtualDeviceRV278Executor::Timings;
    // For cases that do not measure the link's own delays.
    static Timings quick() { return Timings{800, 1900, 200, 50}; }

    // Waits in an event loop, as the program's window does: a record posted
    // to this thread is relayed at once, not after a sleep of the test.
    static bool waitInLoop(const std::function<bool()>& done, int timeoutMs)
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
            if (done())
                loop.quit();
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        poll.start(2);
        if (!done())
            loop.exec();
        return done();
    }

private slots:
    void versionIsChecked_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("shortReply");  // the text alone, not zero-filled to 12 bytes
        QTest::newRow("tail of the expected text") << QByteArray("V1.00") << int(CONNECT_OK) << false;
        QTest::newRow("12-byte reply") << QByteArray("V1.00") << int(CONNECT_OK) << true;
        QTest::newRow("other version") << QByteArray("V2.00") << int(CONNECT_VERSION_MISMATCH) << false;
        QTest::newRow("other version, 12-byte reply") << QByteArray("V2.00") << int(CONNECT_VERSION_MISMATCH)
                                                      << true;
        QTest::newRow("other case") << QByteArray("v1.00") << int(CONNECT_VERSION_MISMATCH) << false;
        QTest::newRow("empty text") << QByteArray() << int(CONNECT_VERSION_MISMATCH) << false;
    }

    void versionIsChecked()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, result);
        QFETCH(bool, shortReply);
        DeviceLinkFixture f(quick());
        f.amp->setFirmwareVersion(version);
        f.amp->setShortVersionReply(shortReply);
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.waitResult(RESULT_CONNECTION, -1, 8000));
        QCOMPARE(f.results.first().value, result);
        // One version read, answered at once.
        QCOMPARE(f.framesTo(0x00, 0x09).size(), 1);
        if (result == CONNECT_OK)
            return;
        // Heartbeat stopped and the link closed: nothing more goes out.
        const int frames = f.amp->frameCount();
        QTest::qWait(1000);
        QCOMPARE(f.amp->frameCount(), frames);
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
        QCOMPARE(f.countResults(RESULT_SHOW_LOADING), 0);
    }

    void silentAmplifierGivesOneResult()
    {
        DeviceLinkFixture f(quick());
        f.amp->setSilent(true);
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_NO_REPLY, 12000));
        // Three connect commands of four writes each (the amplifier may be
        // starting), then the 1900 ms check passes by.
        QTest::qWait(2200);
        QCOMPARE(f.framesTo(0x00, 0x03).size(), 12);
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
        QCOMPARE(f.amp->frameCount(), 12);  // heartbeat stopped
    }

    void startingAmplifierIsConnected_data()
    {
        QTest::addColumn<int>("bootMs");
        QTest::newRow("answers at once") << 0;
        QTest::newRow("silent for 1.5 s") << 1500;
    }

    void startingAmplifierIsConnected()
    {
        // Just plugged in: the connect command goes out as soon as the device
        // is open, while the amplifier may still be starting.
        QFETCH(int, bootMs);
        DeviceLinkFixture f(quick());
        f.amp->bootFor(bootMs);
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.waitResult(RESULT_CONNECTION, -1, 8000));
        QCOMPARE(f.results.first().value, int(CONNECT_OK));
        QTest::qWait(1000);
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
        QVERIFY(f.framesTo(0x00, 0x03).size() <= 3 * 4);
    }

    void refusedReadsDoNotLoseTheLink()
    {
        DeviceLinkFixture f(quick());
        QVERIFY(f.connectAndRead());
        f.amp->setRefuseReads(true);
        const int beats = f.framesTo(0x00, 0x15).size();
        QTRY_VERIFY_WITH_TIMEOUT(f.framesTo(0x00, 0x15).size() >= beats + 5, 15000);
        // Each refused once, not written again as if unanswered: one write
        // per heartbeat tick.
        qint64 lastBeat = -1;
        for (const SimulatedAmplifier::Received& r : f.receivedSince(0)) {
            if (r.frame.addressLo != 0x15)
                continue;
            QVERIFY2(lastBeat < 0 || r.atMs - lastBeat > 400, "heartbeat written again");
            lastBeat = r.atMs;
        }
        f.amp->setRefuseReads(false);
        const int updated = f.updates.size();
        QTRY_VERIFY_WITH_TIMEOUT(f.updates.size() > updated, 5000);
        QCOMPARE(f.updates.last().data->moduleId, int(MODULE_HEARTBEAT));
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
        QCOMPARE(f.countResults(RESULT_CONNECTION, CONNECT_NO_REPLY), 0);
        QCOMPARE(f.comm->connectState(), int(LINK_OPEN));
    }

    void linkHoldsForEachReportRead_data()
    {
        QTest::addColumn<int>("reads");
        QTest::addColumn<bool>("varying");
        QTest::addColumn<int>("latencyMs");
        QTest::addColumn<int>("blockMs");
        const int fails = int(SimulatedAmplifier::ReportReads::FailWhenNothingNew);
        const int empty = int(SimulatedAmplifier::ReportReads::EmptyWhenNothingNew);
        const int blocks = int(SimulatedAmplifier::ReportReads::Block);
        QTest::newRow("fails when nothing is new") << fails << true << 0 << 0;
        QTest::newRow("empty report when nothing is new") << empty << false << 0 << 0;
        QTest::newRow("empty report when nothing is new, headers vary") << empty << true << 0 << 0;
        QTest::newRow("empty report when nothing is new, replies 30 ms late") << empty << false << 30 << 0;
        QTest::newRow("blocks up to 300 ms") << blocks << false << 0 << 300;
        QTest::newRow("blocks up to 2.5 s") << blocks << false << 0 << 2500;
    }

    void linkHoldsForEachReportRead()
    {
        QFETCH(int, reads);
        QFETCH(bool, varying);
        QFETCH(int, latencyMs);
        QFETCH(int, blockMs);
        DeviceLinkFixture f(quick());
        f.amp->setReportReads(SimulatedAmplifier::ReportReads(reads), blockMs);
        f.amp->setVaryingHeaders(varying);
        f.amp->setReplyDelayMs(latencyMs);
        QElapsedTimer took;
        took.start();
        QVERIFY(f.connectAndRead(20000));
        qInfo("connected and read in %lld ms, %d frames", took.elapsed(), f.amp->frameCount());
        f.send(f.write(MODULE_MASTER_VOLUME, PAYLOAD_FLOAT, DeviceLinkFixture::floatBytes(-7.0f)));
        const int beats = f.framesTo(0x00, 0x15).size();
        QTRY_VERIFY_WITH_TIMEOUT(f.framesTo(0x00, 0x15).size() >= beats + 3, 10000);
        QTest::qWait(300);
        // Every request written once: each took its own reply.
        QCOMPARE(f.framesTo(0x00, 0x0C).size(), 1);
        QCOMPARE(f.framesTo(0x00, 0x03).size(), 1);
        QCOMPARE(f.framesTo(0x00, 0x04).size(), 7);
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
        QMutexLocker lock(&f.amp->lock());
        QCOMPARE(f.amp->state().masterVolume(), -7.0f);
    }

    void lostLinkWhileConnected()
    {
        DeviceLinkFixture f(quick());
        QVERIFY(f.connectAndRead());
        f.amp->setSilent(true);
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_NO_REPLY, 8000));
        QTest::qWait(800);
        QCOMPARE(f.countResults(RESULT_CONNECTION, CONNECT_NO_REPLY), 1);
        QCOMPARE(f.countResults(RESULT_DISCONNECTED), 0);
    }

    void checkOfAnOlderAttemptIsIgnored()
    {
        DeviceLinkFixture f;
        f.amp->setSilent(true);
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.amp->waitForFrames(1, 5000));
        // A second connect while the first command waits: its check at 1900 ms
        // must not end the new attempt.
        f.systemFunc(SYSTEM_CONNECT, 0);
        QTest::qWait(50);
        f.amp->setSilent(false);
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_OK, 8000));
        QTest::qWait(2000);
        // The first attempt ends as replaced, the second connects.
        QCOMPARE(f.countResults(RESULT_CONNECTION), 2);
        QCOMPARE(f.results.first().value, int(CONNECT_REPLACED));
        QCOMPARE(f.countResults(RESULT_CONNECTION, CONNECT_OK), 1);
    }

    void userDisconnect_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("acknowledged") << false;
        QTest::newRow("unanswered") << true;
    }

    void userDisconnect()
    {
        QFETCH(bool, silent);
        DeviceLinkFixture f(quick());
        QVERIFY(f.connectAndRead());
        f.amp->setSilent(silent);
        const int before = f.amp->frameCount();
        f.systemFunc(SYSTEM_DISCONNECT);
        QVERIFY(f.waitResult(RESULT_DISCONNECTED, -1, 6000));
        QTest::qWait(2500);
        // The command goes out before the link closes: after the heartbeat
        // reads already under way, nothing but the 0xAA write (repeated while
        // unanswered), and then the link is closed.
        const auto log = f.receivedSince(before);
        int i = 0;
        while (i < log.size() && log[i].frame.addressLo == 0x15)
            ++i;
        QVERIFY(i < log.size());
        for (; i < log.size(); ++i)
            QCOMPARE(log[i].frame.raw.toHex(), QByteArray("e0a20500b70003aa44"));
        QCOMPARE(f.comm->connectState(), int(LINK_IDLE));
        QCOMPARE(f.countResults(RESULT_DISCONNECTED), 1);
        QCOMPARE(f.countResults(RESULT_CONNECTION, CONNECT_NO_REPLY), 0);
        QCOMPARE(f.countResults(RESULT_CONNECTION, CONNECT_NOT_FOUND), 0);
    }

    void disconnectCommandGoesOutEveryTime()
    {
        // Short heartbeat so that twenty sessions fit in a test.
        DeviceLinkFixture f(Timings{300, 1900, 200, 50});
        for (int round = 0; round < 20; ++round) {
            const int ok = f.countResults(RESULT_CONNECTION, CONNECT_OK);
            const int disconnected = f.countResults(RESULT_DISCONNECTED);
            const int before = f.amp->frameCount();
            f.systemFunc(SYSTEM_CONNECT, 0);
            QVERIFY(waitInLoop([&]() { return f.countResults(RESULT_CONNECTION, CONNECT_OK) == ok + 1; }, 8000));
            // The transport's thread is busy for a moment (as it may be at
            // any time): what the executor sends meanwhile queues up there.
            QMetaObject::invokeMethod(
                f.comm->executor()->worker(), []() { QThread::msleep(50); }, Qt::QueuedConnection);
            f.systemFunc(SYSTEM_DISCONNECT);
            QVERIFY(waitInLoop([&]() { return f.countResults(RESULT_DISCONNECTED) == disconnected + 1; }, 6000));
            QVERIFY(waitInLoop([&]() { return f.comm->connectState() == LINK_IDLE; }, 5000));
            int commands = 0;
            for (const auto& r : f.receivedSince(before))
                commands += r.frame.raw.toHex() == "e0a20500b70003aa44";
            QVERIFY2(commands == 1, qPrintable(QString("round %1: %2 disconnect commands").arg(round).arg(commands)));
            f.amp->lock().lock();
            const bool ampConnected = f.amp->state().linkOpen;
            f.amp->lock().unlock();
            QVERIFY2(!ampConnected, qPrintable(QString("round %1").arg(round)));
        }
        QCOMPARE(f.countResults(RESULT_CONNECTION), 20);
    }

    void connectRightAfterAClose_data()
    {
        QTest::addColumn<QString>("close");
        QTest::newRow("on the disconnect result") << "disconnected";
        QTest::newRow("disconnect and connect at once") << "at once";
        QTest::newRow("after a refused version") << "version";
        QTest::newRow("after an attempt without answer") << "refused";
    }

    void connectRightAfterAClose()
    {
        QFETCH(QString, close);
        DeviceLinkFixture f(quick());
        if (close == "version" || close == "refused") {
            // The executor closes the link itself when the attempt fails.
            f.amp->setFirmwareVersion("V2.00");
            f.amp->setRefuseWrites(close == "refused");
            f.systemFunc(SYSTEM_CONNECT, 0);
            QVERIFY(f.waitResult(RESULT_CONNECTION, -1, 8000));
            QVERIFY(f.countResults(RESULT_CONNECTION, CONNECT_OK) == 0);
            f.amp->setFirmwareVersion("V1.00");
            f.amp->setRefuseWrites(false);
        } else {
            QVERIFY(f.connectAndRead());
            f.systemFunc(SYSTEM_DISCONNECT);
            if (close == "disconnected")
                QVERIFY(f.waitResult(RESULT_DISCONNECTED, -1, 6000));
        }
        const int ok = f.countResults(RESULT_CONNECTION, CONNECT_OK);
        const int results = f.countResults(RESULT_CONNECTION);
        f.systemFunc(SYSTEM_CONNECT, 0);
        QTRY_COMPARE_WITH_TIMEOUT(f.countResults(RESULT_CONNECTION), results + 1, 8000);
        QCOMPARE(f.countResults(RESULT_CONNECTION, CONNECT_OK), ok + 1);
        QCOMPARE(f.comm->connectState(), int(LINK_OPEN));
        QCOMPARE(f.countResults(RESULT_DISCONNECTED), close == "disconnected" || close == "at once" ? 1 : 0);
    }

    void oneResultPerAttempt_data()
    {
        QTest::addColumn<int>("heartbeatMs");
        QTest::addColumn<int>("checkMs");
        QTest::newRow("product delays") << 2000 << 1900;
        QTest::newRow("tick due with the check") << 1000 << 1000;
    }

    void oneResultPerAttempt()
    {
        QFETCH(int, heartbeatMs);
        QFETCH(int, checkMs);
        // The amplifier refuses the connect command: the attempt ends with its check.
        DeviceLinkFixture f(Timings{heartbeatMs, checkMs, 200, 50});
        f.amp->setRefuseWrites(true);
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.waitResult(RESULT_CONNECTION, -1, 3 * heartbeatMs + checkMs));
        QCOMPARE(f.results.first().value, int(CONNECT_NOT_FOUND));
        QTest::qWait(heartbeatMs + 300);
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
        // No second command before the result, nothing after it.
        QCOMPARE(f.framesTo(0x00, 0x03).size(), 1);
        QCOMPARE(f.comm->connectState(), int(LINK_IDLE));
    }

    void lateRepliesKeepTheLinkInStep_data()
    {
        LatencyCases::addRows();
    }

    void lateRepliesKeepTheLinkInStep()
    {
        // Every reply comes after its 100 ms window. The connect check and the
        // disconnect's own fallback are far away: only the replies themselves
        // can connect and disconnect.
        QFETCH(int, latencyMs);
        QFETCH(int, jitterMs);
        QFETCH(bool, longForm);
        DeviceLinkFixture f(Timings{800, 600000, 200, 50});
        if (longForm)
            f.amp->setReplyForm(SimulatedAmplifier::ReplyForm::Long);
        f.amp->setReplyJitterMs(jitterMs);
        f.amp->lock().lock();
        AmplifierState& s = f.amp->state();
        for (int i = 0; i < s.channelNames.size(); ++i)
            s.channelNames[i] = char('a' + i % 20);
        for (int c = 1; c <= 6; ++c)
            for (int i = 0; i < s.outputs[c].size(); ++i)
                s.outputs[c][i] = char((i + c) & 0x3F);
        const AmplifierState state = s;
        f.amp->lock().unlock();
        f.amp->setReplyDelayMs(latencyMs);
        QVERIFY(f.connectAndRead(30000));
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
        for (const DeviceLinkFixture::Update& u : f.updates) {
            const RequestData* d = u.data;
            if (d->moduleId == RV278_System_Read_Channel_Name)
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(d->payload), 200), state.channelNames);
            if (d->moduleId == MODULE_CHANNEL_DATA && d->payload[0] >= 1)
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(d->recordPointer), d->recordSize),
                         state.outputs[d->payload[0]]);
        }
        QVERIFY(std::any_of(f.updates.begin(), f.updates.end(), [](const DeviceLinkFixture::Update& u) {
            return u.data->moduleId == RV278_System_Read_Channel_Name;
        }));
        // A gain write, then a heartbeat read whose late reply is due while
        // the disconnect command waits for its acknowledgement.
        f.send(f.write(MODULE_MASTER_VOLUME, PAYLOAD_FLOAT, DeviceLinkFixture::floatBytes(-20.0f)));
        f.send(f.read(MODULE_HEARTBEAT));
        f.systemFunc(SYSTEM_DISCONNECT);
        QVERIFY(f.waitResult(RESULT_DISCONNECTED, -1, 10000));
        QTRY_COMPARE_WITH_TIMEOUT(f.comm->connectState(), int(LINK_IDLE), 5000);
        // Every heartbeat took a heartbeat's reply, none an earlier read's.
        for (const DeviceLinkFixture::Update& u : f.updates)
            if (u.data->moduleId == MODULE_HEARTBEAT)
                QCOMPARE(u.data->replyKind, int(PAYLOAD_HEARTBEAT));
        QMutexLocker lock(&f.amp->lock());
        QCOMPARE(f.amp->state().masterVolume(), -20.0f);
        QVERIFY(!f.amp->state().linkOpen);
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
    }

    void valuesReadBackAfterALateDisconnect()
    {
        // Replies 400 ms late when the user disconnects: the acknowledgements
        // of the disconnect command's repeats are still on their way. After a
        // reconnect (replies now 150 ms late) no value is read back shifted.
        DeviceLinkFixture f(Timings{60000, 600000, 200, 50});
        f.amp->setReplyDelayMs(400);
        QVERIFY(f.connectAndRead(30000));
        f.systemFunc(SYSTEM_DISCONNECT);
        QVERIFY(f.waitResult(RESULT_DISCONNECTED, -1, 10000));
        QTRY_COMPARE_WITH_TIMEOUT(f.comm->connectState(), int(LINK_IDLE), 5000);
        // The close read out the acknowledgements still on their way.
        QCOMPARE(f.amp->pendingReplies(), 0);
        f.amp->setReplyDelayMs(150);
        const int updates = f.updates.size();
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_OK, 10000));
        QTRY_COMPARE_WITH_TIMEOUT(f.countResults(RESULT_CONNECTION, CONNECT_OK), 2, 15000);
        // The full read after the connect ends with the system record.
        QVERIFY(QTest::qWaitFor([&]() {
            for (int i = updates; i < f.updates.size(); ++i)
                if (f.updates[i].data->moduleId == MODULE_CHANNEL_DATA && f.updates[i].data->payload[0] == 0)
                    return true;
            return false;
        }, 30000));
        const QList<float> volumes{-1, -2, -3, -4};
        QCOMPARE(setAndReadBack(f, volumes, false), volumes);
        QMutexLocker lock(&f.amp->lock());
        QCOMPARE(f.amp->state().masterVolume(), -4.0f);
        QCOMPARE(f.countResults(RESULT_CONNECTION, CONNECT_NO_REPLY), 0);
    }

    void oneVeryLateReplyKeepsTheLinkInStep()
    {
        // The first write's acknowledgement comes 1.5 s late (those behind it
        // wait for it): the write is given up, and what comes late answers
        // nothing that follows.
        DeviceLinkFixture f(Timings{60000, 600000, 200, 50});
        QVERIFY(f.connectAndRead());
        const QList<float> volumes{-1, -2, -3, -4};
        QCOMPARE(setAndReadBack(f, volumes, true), volumes);
        QMutexLocker lock(&f.amp->lock());
        QCOMPARE(f.amp->state().masterVolume(), -4.0f);
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
        QCOMPARE(f.comm->connectState(), int(LINK_OPEN));
    }

    // A request made before a connect passes through the window's thread on
    // its way to the worker, the connect's re-target does not: held up there
    // until the new link is open, the request must still not reach it.
    void aRequestMadeBeforeTheConnectStaysOffTheNewLink()
    {
        DeviceLinkFixture f(quick());
        const float volume = [&f]() {
            QMutexLocker lock(&f.amp->lock());
            return f.amp->state().masterVolume();
        }();
        f.send(f.write(MODULE_MASTER_VOLUME, PAYLOAD_FLOAT, DeviceLinkFixture::floatBytes(-5.0f)));
        f.systemFunc(SYSTEM_CONNECT, 0);
        // This thread handles no events until the worker has the new link.
        QElapsedTimer waited;
        waited.start();
        while (f.comm->connectState() != int(LINK_OPEN) && waited.elapsed() < 10000)
            QThread::msleep(2);
        QCOMPARE(f.comm->connectState(), int(LINK_OPEN));
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_OK, 10000));
        for (const AmplifierFrame& frame : f.amp->frames())
            QVERIFY2(frame.command != CMD_WRITE || (frame.addressHi == 0x00 && frame.addressLo == 0x03),
                     qPrintable(QString("write %1 %2 on the new link").arg(frame.addressHi).arg(frame.addressLo)));
        QMutexLocker lock(&f.amp->lock());
        QCOMPARE(f.amp->state().masterVolume(), volume);
    }

    void noAmplifierIsReportedAtOnce()
    {
        // No heartbeat tick within the test: only the probe can report.
        DeviceLinkFixture f(Timings{600000, 1900, 200, 50});
        f.hid->unplug(f.amp);
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.waitResult(RESULT_CONNECTION, -1, 8000));
        QCOMPARE(f.results.first().value, int(CONNECT_NOT_FOUND));
        QTest::qWait(300);
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
        QCOMPARE(f.amp->frameCount(), 0);
        QCOMPARE(f.comm->connectState(), int(LINK_IDLE));
    }

    void everyConnectGetsOneResult_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("present");
        QTest::newRow("pressed together") << 0 << true;
        QTest::newRow("pressed on every 2 s tick") << 2000 << true;
        QTest::newRow("pressed on every 2 s tick, no device") << 2000 << false;
    }

    void everyConnectGetsOneResult()
    {
        // The product's delays: a press every 2 s is what the window's
        // reconnect does.
        QFETCH(int, gapMs);
        QFETCH(bool, present);
        constexpr int presses = 4;
        DeviceLinkFixture f;
        if (!present)
            f.hid->unplug(f.amp);
        for (int i = 0; i < presses; ++i) {
            if (i > 0)
                QTest::qWait(gapMs);
            f.systemFunc(SYSTEM_CONNECT, 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.countResults(RESULT_CONNECTION), presses, 10000);
        QTest::qWait(2300);
        QCOMPARE(f.countResults(RESULT_CONNECTION), presses);
        QList<int> values;
        for (const DeviceLinkFixture::Result& r : f.results)
            if (r.type == RESULT_CONNECTION)
                values << r.value;
        // Each attempt that a newer one took over says so; the last one
        // connects, or finds no device.
        QCOMPARE(values.last(), int(present ? CONNECT_OK : CONNECT_NOT_FOUND));
        for (int i = 0; i + 1 < presses; ++i)
            QCOMPARE(values[i], int(gapMs == 0 ? CONNECT_REPLACED : present ? CONNECT_OK : CONNECT_NOT_FOUND));
        QCOMPARE(f.comm->connectState(), int(present ? LINK_OPEN : LINK_IDLE));
    }
};

QTEST_GUILESS_MAIN(TestDeviceLink)
#include "test_device_link.moc"
