#include "communication/records/ConnectResult.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/SystemResult.h"
#include "device/protocol/ModuleId.h"
#include "tests/device/DeviceLinkFixture.h"
#include <QtTest>
#include <cstring>

// An amplifier late on its answers, past the give-up time too: whatever
// comes back, each request takes only a reply to one of its own writes
// (the amplifier stamps its replies with the write they answer), and the
// window is shown only what the amplifier said to that request.
class TestLateReplies : public QObject {
    Q_OBJECT

    using Timings = VirtualDeviceRV278Executor::Timings;

    static void setGain(DeviceLinkFixture& f, int channel, float dB)
    {
        QMutexLocker lock(&f.amp->lock());
        std::memcpy(f.amp->state().outputs[channel].data() + 7, &dB, 4);
    }

    static float ampGain(DeviceLinkFixture& f, int channel)
    {
        QMutexLocker lock(&f.amp->lock());
        float dB = 0;
        std::memcpy(&dB, f.amp->state().outputs[channel].constData() + 7, 4);
        return dB;
    }

    // The gains of the channel records the window was shown for a channel.
    static QList<float> shownGains(const DeviceLinkFixture& f, int channel)
    {
        QList<float> gains;
        for (const DeviceLinkFixture::Update& u : f.updates) {
            if (u.data->moduleId != MODULE_CHANNEL_DATA || u.data->payload[0] != channel)
                continue;
            float g = 0;
            std::memcpy(&g, reinterpret_cast<const char*>(u.data->recordPointer) + 7, 4);
            gains << g;
        }
        return gains;
    }

    static int shown(const DeviceLinkFixture& f, int moduleId)
    {
        int n = 0;
        for (const DeviceLinkFixture::Update& u : f.updates)
            n += u.data->moduleId == moduleId;
        return n;
    }

    static RequestData* gainWrite(DeviceLinkFixture& f, int channel, float dB)
    {
        return f.write(channelModuleId(channel, CH_GAIN), PAYLOAD_FLOAT, DeviceLinkFixture::floatBytes(dB));
    }

    static bool allBack(DeviceLinkFixture& f, int requests, int timeoutMs = 30000)
    {
        return QTest::qWaitFor([&]() { return f.returned().size() >= requests; }, timeoutMs);
    }

    // Nothing but heartbeats handed back and no reply due for quietMs: what
    // was queued is back and what was kept given up.
    static bool settled(DeviceLinkFixture& f, int quietMs)
    {
        int back = -1;
        QElapsedTimer still;
        return QTest::qWaitFor(
            [&]() {
                int now = 0;
                for (const DeviceLinkFixture::Returned& r : f.returned())
                    now += r.frame.addressLo != 0x15;
                if (now != back || f.amp->pendingReplies() > 0) {
                    back = now;
                    still.start();
                }
                return still.elapsed() >= quietMs;
            },
            30000);
    }

    static QString statuses(const DeviceLinkFixture& f, int from)
    {
        QStringList out;
        for (const DeviceLinkFixture::Returned& r : f.returned().mid(from))
            out << QString("%1:%2x%3").arg(QString(r.frame.raw.toHex())).arg(r.status).arg(r.writes);
        return out.join(' ');
    }

private slots:
    void everyAnswerLate_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<QString>("next");
        for (int late : {1200, 1500, 1900})
            for (const char* next : {"same record", "another record", "switch read", "heartbeat"})
                QTest::addRow("%d ms late, then %s", late, next) << late << QString(next);
    }

    // Channel 3's record is read while every answer is late past the
    // give-up time; its gain then changes and, 1.2 s after the first read,
    // the next request goes. Both are given up; neither is handed the
    // other's reply. Once the amplifier answers at once again, the same
    // request is answered with what the amplifier holds then.
    void everyAnswerLate()
    {
        QFETCH(int, lateMs);
        QFETCH(QString, next);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        f.amp->setStampReplies(SimulatedAmplifier::Stamps::DataReplies);
        setGain(f, 3, -11);
        setGain(f, 4, -44);
        QVERIFY(f.openLink());
        const int before = f.returned().size();
        f.amp->setReplyDelayMs(lateMs);
        f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 3));
        QVERIFY(f.amp->waitForFrames(1, 5000));
        QTest::qWait(1200);
        setGain(f, 3, -22);
        const auto nextRequest = [&f, next]() {
            if (next == "same record")
                return f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 3);
            if (next == "another record")
                return f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 4);
            return f.read(next == "switch read" ? MODULE_PURE_PROCESSOR_SWITCH : MODULE_HEARTBEAT);
        };
        f.send(nextRequest());
        QVERIFY2(allBack(f, before + 2), qPrintable(statuses(f, before)));
        QTest::qWait(lateMs + 200);
        QCOMPARE(f.foreignReplies(), QStringList());
        QCOMPARE(f.amp->pendingReplies(), 0);
        const QList<DeviceLinkFixture::Returned> back = f.returned();
        QCOMPARE(back.size(), before + 2);
        QCOMPARE(back[before].status, int(COMMUNICATION_ERROR_TIMEOUT));
        QCOMPARE(back[before + 1].status, int(COMMUNICATION_ERROR_TIMEOUT));
        // Nothing was shown: each reply came after its request was given up.
        QCOMPARE(f.updates.size(), 1);

        f.amp->setReplyDelayMs(0);
        f.send(nextRequest());
        QVERIFY2(allBack(f, before + 3), qPrintable(statuses(f, before)));
        QCOMPARE(f.foreignReplies(), QStringList());
        QCOMPARE(f.returned().last().status, int(COMMUNICATION_OK));
        QCOMPARE(f.returned().last().writes, 1);
        QTRY_COMPARE_WITH_TIMEOUT(f.updates.size(), 2, 5000);
        if (next == "same record")
            QCOMPARE(shownGains(f, 3), QList<float>{-22.0f});
        else if (next == "another record")
            QCOMPARE(shownGains(f, 4), QList<float>{-44.0f});
        else
            QCOMPARE(shown(f, next == "switch read" ? MODULE_PURE_PROCESSOR_SWITCH : MODULE_HEARTBEAT),
                     next == "switch read" ? 2 : 1);
        QVERIFY(shownGains(f, 3).indexOf(-11.0f) < 0);
    }

    // A slider drag on channel 3 (20 gains 30 ms apart) while every answer is
    // 1.2 s late, a heartbeat read behind it: no write is handed another
    // write's acknowledgement, the heartbeat no channel record, and the
    // amplifier ends with the last gain.
    void sliderDragWhileLate()
    {
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        f.amp->setStampReplies(SimulatedAmplifier::Stamps::AllReplies);
        QVERIFY(f.openLink());
        f.amp->setReplyDelayMs(1200);
        for (int i = 1; i <= 20; ++i) {
            f.send(gainWrite(f, 3, -0.5f * i));
            QTest::qWait(30);
        }
        f.send(f.read(MODULE_HEARTBEAT));
        f.send(f.read(MODULE_PURE_PROCESSOR_SWITCH));
        QVERIFY(settled(f, 2500));
        QCOMPARE(f.foreignReplies(), QStringList());
        QCOMPARE(f.amp->pendingReplies(), 0);
        QCOMPARE(ampGain(f, 3), -10.0f);
        QCOMPARE(shown(f, MODULE_HEARTBEAT), 0);
        QCOMPARE(shown(f, MODULE_PURE_PROCESSOR_SWITCH), 1);
    }

    void leftoverRepliesAreReadOut_data()
    {
        QTest::addColumn<int>("reads");
        QTest::newRow("reads fail while nothing is due") << int(SimulatedAmplifier::ReportReads::FailWhenNothingNew);
        QTest::newRow("reads wait while nothing is due") << int(SimulatedAmplifier::ReportReads::Block);
    }

    // The first write's reply comes 2.5 s late, its repeats' right behind
    // it: past the time their writes are kept for. The idle link still
    // reads them, so the read asked 4 s after the first takes its own reply
    // and shows the gain the amplifier holds now.
    void leftoverRepliesAreReadOut()
    {
        QFETCH(int, reads);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        f.amp->setStampReplies(SimulatedAmplifier::Stamps::DataReplies);
        f.amp->setReportReads(SimulatedAmplifier::ReportReads(reads));
        setGain(f, 3, -11);
        QVERIFY(f.openLink());
        const int before = f.returned().size();
        f.amp->delayNextReply(2500);
        f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 3));
        QVERIFY(f.amp->waitForFrames(1, 5000));
        QVERIFY(allBack(f, before + 1, 10000));
        QCOMPARE(f.returned().last().status, int(COMMUNICATION_ERROR_TIMEOUT));
        QTest::qWait(3000);
        setGain(f, 3, -22);
        const int leftover = f.amp->pendingReplies();
        f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 3));
        QVERIFY(allBack(f, before + 2, 10000));
        QCOMPARE(f.foreignReplies(), QStringList());
        QCOMPARE(f.returned().last().status, int(COMMUNICATION_OK));
        QTRY_COMPARE_WITH_TIMEOUT(shownGains(f, 3), QList<float>{-22.0f}, 5000);
        QCOMPARE(leftover, 0);
    }

    // A connected link, heartbeat running, through a spell of answers late
    // by a random 0 to 1.9 s (order kept), then 8 s of prompt answers: no
    // request ever takes another's reply, a heartbeat given up reports the
    // link lost, and after the spell every request is answered with what
    // the amplifier holds.
    void randomLatenessThenPromptAnswers_data()
    {
        QTest::addColumn<int>("stamps");
        QTest::newRow("acknowledgements stamped") << int(SimulatedAmplifier::Stamps::AllReplies);
        QTest::newRow("acknowledgements two bytes alone") << int(SimulatedAmplifier::Stamps::DataReplies);
    }

    void randomLatenessThenPromptAnswers()
    {
        QFETCH(int, stamps);
        DeviceLinkFixture f(Timings{800, 1900, 200, 50});
        f.amp->setStampReplies(SimulatedAmplifier::Stamps(stamps));
        QVERIFY(f.connectAndRead());
        const int before = f.returned().size();
        f.amp->setReplyJitterMs(1900);
        for (int i = 0; i < 14; ++i) {
            setGain(f, 3, -1.0f - i);
            switch (i % 4) {
            case 0: f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 3)); break;
            case 1: f.send(gainWrite(f, 4, -2.0f - i)); break;
            case 2: f.send(f.read(MODULE_PURE_PROCESSOR_SWITCH)); break;
            default: f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 5)); break;
            }
            QTest::qWait(700);
        }
        f.amp->setReplyJitterMs(0);
        QVERIFY(settled(f, 2500));
        const int spellBack = f.returned().size();
        const int updatesBefore = f.updates.size();
        for (int i = 0; i < 8; ++i) {
            setGain(f, 3, -30.0f - i);
            f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 3));
            QTRY_VERIFY_WITH_TIMEOUT(shownGains(f, 3).size() > 0 && shownGains(f, 3).last() == -30.0f - i, 5000);
            f.send(f.read(MODULE_PURE_PROCESSOR_SWITCH));
            QTest::qWait(400);
        }
        QVERIFY(settled(f, 500));
        QCOMPARE(f.foreignReplies(), QStringList());
        bool heartbeatLost = false;
        const QList<DeviceLinkFixture::Returned> back = f.returned();
        for (int i = before; i < back.size(); ++i)
            heartbeatLost = heartbeatLost
                || (back[i].frame.addressLo == 0x15 && back[i].status == COMMUNICATION_ERROR_TIMEOUT);
        QCOMPARE(f.countResults(RESULT_CONNECTION, CONNECT_NO_REPLY) > 0, heartbeatLost);
        // After the spell the amplifier answers at once: every request,
        // heartbeats too, is answered at its first write.
        for (int i = spellBack; i < back.size(); ++i) {
            QVERIFY2(back[i].status == COMMUNICATION_OK && back[i].writes == 1, qPrintable(statuses(f, spellBack)));
        }
        const auto switches = [&f, updatesBefore]() {
            int n = 0;
            for (int i = updatesBefore; i < f.updates.size(); ++i)
                n += f.updates[i].data->moduleId == MODULE_PURE_PROCESSOR_SWITCH;
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(switches(), 8, 5000);
    }
};

QTEST_GUILESS_MAIN(TestLateReplies)
#include "test_late_replies.moc"
