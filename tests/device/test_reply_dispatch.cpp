/*
 * Sends reads and writes through the device link to a simulated amplifier and checks what comes
 * out on the window's side. A case opens the link, which leaves one update in f.updates, then
 * sends requests and inspects the updates, the results or the frames the amplifier received. Where
 * a request should hand nothing over, a read of MODULE_PURE_PROCESSOR_SWITCH is sent behind it,
 * and the update of that read marks that the earlier request is finished. Amplifier state is
 * filled under its lock, and a copy is kept as the expected bytes.
 */
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/DeviceEnvironment.h"
#include "device/protocol/KaraokeState.h"
#include "device/ModuleAddressTable.h"
#include "device/VirtualDeviceManager.h"
#include "device/protocol/ModuleId.h"
#include "tests/device/DeviceLinkFixture.h"
#include <QtTest>
#include <cstring>
#include <limits>
#include <memory>

// Replies of the amplifier turned into what the window gets, malformed ones
// included. The simulated amplifier answers from its state; a frame handler
// replaces a reply where a case needs its own bytes.
class TestReplyDispatch : public QObject {
    Q_OBJECT

    static QByteArray floatBytes(float v) { return DeviceLinkFixture::floatBytes(v); }

    // Answers reads of (hi, lo) with exactly 7 header bytes and data from byte
    // 7 (channelCode, when set, in byte 5): no checksum byte that would pad a
    // short block.
    static void answerWith(DeviceLinkFixture& f, quint8 hi, quint8 lo, const QByteArray& data, int channelCode = -1)
    {
        // The handler runs after this function has returned, so it captures its values by copy. It
        // matches the address alone, not the command: a write to the same address would get this
        // data too.
        f.amp->addFrameHandler([=](const AmplifierFrame& fr, QList<QByteArray>* replies) {
            if (fr.addressHi != hi || fr.addressLo != lo)
                return false;
            QByteArray r = AmplifierFrame::dataReply(fr, QByteArray(), channelCode).left(7);
            replies->append(r + data);
            return true;
        });
    }

    static QByteArray outputRecord(float gain)
    {
        // An output record is 216 bytes: the gain is a float at byte 7, and 31 bands of 6 bytes
        // start at byte 30 (30 + 6 * 31 = 216), with the frequency first in the band. The bands
        // get 1000 Hz so that the gain is the one number a row can spoil.
        QByteArray r(216, 0);
        std::memcpy(r.data() + 7, &gain, 4);
        const float hz = 1000;
        for (int k = 0; k < 31; ++k)
            std::memcpy(r.data() + 30 + 6 * k, &hz, 4);
        return r;
    }

private slots:
    void malformedRepliesAreDropped_data()
    {
        QTest::addColumn<int>("id");
        // A byte0 of -1 makes the read go out without a payload; any other value is sent as its
        // one payload byte.
        QTest::addColumn<int>("byte0");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("channelCode");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("output record one byte short") << 4 << 1 << outputRecord(-3).left(215) << 1;
        QTest::newRow("output record gain NaN") << 4 << 1 << outputRecord(nan) << 1;
        QTest::newRow("input record short") << 4 << 0x81 << QByteArray(100, 0) << 0x81;
        QTest::newRow("system record short") << 4 << 0 << QByteArray(148, 0) << 0;
        QTest::newRow("unknown channel code") << 4 << 0x20 << QByteArray(216, 0) << 0x20;
        QTest::newRow("heartbeat short") << 21 << -1 << QByteArray(6, 0) << -1;
        QTest::newRow("heartbeat volume NaN") << 21 << -1 << QByteArray(3, 0) + floatBytes(nan) << -1;
        QTest::newRow("threshold short") << 18 << -1 << QByteArray(3, 0) << -1;
        QTest::newRow("threshold infinite") << 18 << -1 << floatBytes(std::numeric_limits<float>::infinity()) << -1;
        QTest::newRow("names short") << 47 << -1 << QByteArray(199, 'n') << -1;
        QTest::newRow("input masks short") << 68 << -1 << QByteArray(95, 0) << -1;
        QByteArray limits(45, 0);
        // The limits are little-endian floats spelled out as bytes. Both are finite numbers, so
        // the row rests on their order and not on an unreadable value.
        std::memcpy(limits.data() + 9, "\x00\x40\x9c\x46", 4);   // min 20000
        std::memcpy(limits.data() + 13, "\x00\x00\xa0\x41", 4);  // max 20
        QTest::newRow("device limits min above max") << 43 << -1 << limits << -1;
        // These 49 bytes are more than the 45 of the row above, so they are short only in view of
        // the first byte, which is 5 here and 0 there.
        QTest::newRow("device info short") << 43 << -1 << QByteArray(1, 5) + QByteArray(48, 0) << -1;
    }

    void malformedRepliesAreDropped()
    {
        QFETCH(int, id);
        QFETCH(int, byte0);
        QFETCH(QByteArray, data);
        QFETCH(int, channelCode);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        // Opening the link has already left an update, so the case counts from here.
        const int before = f.updates.size();
        const ModuleAddress a = ModuleAddressTable::at(id);
        answerWith(f, a.hi, a.lo, data, channelCode);
        f.send(f.read(id, byte0 >= 0 ? PAYLOAD_U8 : PAYLOAD_NONE, byte0));
        // A later read shows the first reply has been dealt with.
        f.send(f.read(MODULE_PURE_PROCESSOR_SWITCH));
        QTRY_COMPARE_WITH_TIMEOUT(f.updates.size(), before + 1, 5000);
        // The count alone could also be met by the malformed reply getting through first. The id
        // proves that the one new update belongs to the later read.
        QCOMPARE(f.updates.last().data->moduleId, int(MODULE_PURE_PROCESSOR_SWITCH));
    }

    void lateRepliesKeepTheirChannel_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::newRow("output view") << false;
        QTest::newRow("input view") << true;
    }

    void lateRepliesKeepTheirChannel()
    {
        QFETCH(bool, inputView);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        f.amp->lock().lock();
        AmplifierState& s = f.amp->state();
        // Each block its own bytes (no float of these patterns is NaN).
        auto fill = [](QByteArray& block, int seed) {
            // The mask keeps bytes at 0x3F or below, so a float's exponent can't be all ones. The
            // seed shifts the pattern: output 3 starts with 3, 4, 5 and input 3 with 23, 24, 25,
            // so a record filed under the wrong channel shows up.
            for (int i = 0; i < block.size(); ++i)
                block[i] = char((i + seed) & 0x3F);
        };
        fill(s.system, 0);
        for (int c = 1; c <= AmplifierState::OUTPUT_CHANNELS; ++c)
            fill(s.outputs[c], c);
        for (int c = 1; c <= AmplifierState::INPUT_CHANNELS; ++c)
            fill(s.inputs[c], 20 + c);
        fill(s.channelNames, 50);
        // This copy is taken under the lock, so the comparisons further down can work without it.
        const AmplifierState state = s;
        f.amp->lock().unlock();
        QVERIFY(f.openLink());
        f.inputView = inputView;
        // Every reply comes after its 100 ms window has closed.
        f.amp->setReplyDelayMs(150);
        // The slot is started by name in the executor's own thread; the call returns at once and
        // the updates trickle in while the test waits.
        QMetaObject::invokeMethod(f.device->executor(), inputView ? "readAllInputModules" : "readAllModules",
                                  Qt::QueuedConnection);
        // The input view brings the system record, 17 inputs and one update without a record, 18 +
        // 1 = 19. The output view brings six outputs, the system record and one such update, 7 + 1
        // = 8. The extra 1 below is the update from opening the link.
        const int expected = inputView ? 19 : 8;
        QTRY_COMPARE_WITH_TIMEOUT(f.updates.size(), 1 + expected, 30000);
        // The count was reached, but a reply handed over twice would come later. The pause gives
        // such a surplus time to appear before the count is checked again.
        QTest::qWait(500);
        QCOMPARE(f.updates.size(), 1 + expected);
        QList<int> channels;
        for (int i = 1; i < f.updates.size(); ++i) {
            const RequestData* d = f.updates[i].data;
            if (d->moduleId == RV278_System_Read_Channel_Name) {
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(d->payload), 200), state.channelNames);
                continue;
            }
            if (d->moduleId == MODULE_DEVICE_INFO)
                continue;
            QCOMPARE(d->moduleId, int(MODULE_CHANNEL_DATA));
            const int channel = d->payload[0];
            channels << channel;
            const QByteArray record(reinterpret_cast<const char*>(d->recordPointer), d->recordSize);
            // The block is chosen by the channel the update claims, so a late reply credited to
            // the next request's channel fails on its bytes.
            const QByteArray& block = channel == 0 ? state.system
                                      : inputView  ? state.inputs[channel]
                                                   : state.outputs[channel];
            QVERIFY2(record == block, qPrintable(QString("channel %1").arg(channel)));
        }
        QList<int> asked{0};
        // The order counts as well: the input view has the system record first, the output view
        // has it last, after outputs 1 to 6.
        if (inputView) {
            for (int c = 1; c <= 17; ++c)
                asked << c;
        } else {
            asked = {1, 2, 3, 4, 5, 6, 0};
        }
        QCOMPARE(channels, asked);
    }

    void rereadShowsItsOwnReply_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<int>("reads");
        // Both delays are longer than the 1200 ms the test waits before its second read, so the
        // first reply is still outstanding when that read is sent.
        for (int late : {1500, 1900}) {
            QTest::addRow("first reply %d ms late, reads fail", late)
                << late << int(SimulatedAmplifier::ReportReads::FailWhenNothingNew);
            QTest::addRow("first reply %d ms late, reads wait", late)
                << late << int(SimulatedAmplifier::ReportReads::Block);
        }
    }

    // A read of channel 3 whose reply comes past the give-up time, then the
    // same read again after the amplifier's gain changed: the window gets the
    // second read's value, never the first one's late reply in its place.
    void rereadShowsItsOwnReply()
    {
        QFETCH(int, lateMs);
        QFETCH(int, reads);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        f.amp->setReportReads(SimulatedAmplifier::ReportReads(reads));
        // The gain is the float at byte 7 of the output record. The lock is needed because the
        // amplifier is already serving the link when the gain is changed the second time.
        auto setGain = [&f](float dB) {
            QMutexLocker lock(&f.amp->lock());
            std::memcpy(f.amp->state().outputs[3].data() + 7, &dB, 4);
        };
        setGain(-11);
        QVERIFY(f.openLink());
        // Collects the gains of channel 3 from the updates so far. It walks the whole list anew on
        // each call, so it can be polled while updates are still arriving.
        auto shown = [&f]() {
            QList<float> gains;
            for (const DeviceLinkFixture::Update& u : f.updates) {
                if (u.data->moduleId != MODULE_CHANNEL_DATA || u.data->payload[0] != 3)
                    continue;
                float g = 0;
                std::memcpy(&g, reinterpret_cast<const char*>(u.data->recordPointer) + 7, 4);
                gains << g;
            }
            return gains;
        };
        f.amp->delayNextReply(lateMs);
        f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 3));
        // The first read must have reached the amplifier before the gain changes. Otherwise both
        // reads could carry -22 and the case would prove nothing.
        QVERIFY(f.amp->waitForFrames(1, 5000));
        QTest::qWait(1200);
        setGain(-22);
        f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 3));
        QTRY_VERIFY_WITH_TIMEOUT(!shown().isEmpty(), 10000);
        // Every reply in, the last of them read.
        QTRY_COMPARE_WITH_TIMEOUT(f.amp->pendingReplies(), 0, 10000);
        f.send(f.read(MODULE_PURE_PROCESSOR_SWITCH));
        QTRY_VERIFY_WITH_TIMEOUT(f.updates.last().data->moduleId == MODULE_PURE_PROCESSOR_SWITCH, 10000);
        // A list with exactly one value rules out two failures at once: the late -11 being shown,
        // and the -22 being shown twice.
        QCOMPARE(shown(), QList<float>{-22.0f});
    }

    void misfitReplyIsRetried_data()
    {
        QTest::addColumn<QString>("misfit");
        // When false, the first reply alone is spoiled and the repeat gets the amplifier's regular
        // answer; when true, the repeats are spoiled too.
        QTest::addColumn<bool>("always");
        QTest::newRow("other channel") << "channel" << false;
        QTest::newRow("header repeats nothing of the request") << "address" << false;
        QTest::newRow("record cut short") << "short" << false;
        QTest::newRow("other channel every time") << "channel" << true;
    }

    void misfitReplyIsRetried()
    {
        QFETCH(QString, misfit);
        QFETCH(bool, always);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        f.amp->lock().lock();
        QByteArray& record = f.amp->state().outputs[1];
        for (int i = 0; i < record.size(); ++i)
            record[i] = char(i & 0x3F);
        const QByteArray expected = record;
        f.amp->lock().unlock();
        // The count lives behind a shared pointer because the handler captures by copy and could
        // not change a plain captured int.
        auto asked = std::make_shared<int>(0);
        f.amp->addFrameHandler([=](const AmplifierFrame& fr, QList<QByteArray>* replies) {
            // The count goes up only for frames to low byte 0x04, since the left side of the test
            // decides first. With always false, the first such frame sees 0 and is spoiled, the
            // second sees 1 and is left to the amplifier.
            if (fr.addressLo != 0x04 || ((*asked)++ > 0 && !always))
                return false;
            // Starts from a reply that would fit and spoils one thing: the channel code in byte 5,
            // byte 6, or the length, with 200 record bytes instead of 216.
            QByteArray r = AmplifierFrame::dataReply(fr, expected, 1);
            if (misfit == "channel")
                r[5] = 2;
            else if (misfit == "address")
                r[6] = 0x65;
            else
                r = AmplifierFrame::dataReply(fr, expected.left(200), 1);
            replies->append(r);
            return true;
        });
        f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 1));
        f.send(f.read(MODULE_PURE_PROCESSOR_SWITCH));
        QTRY_VERIFY_WITH_TIMEOUT(f.updates.size() >= 2 && f.updates.last().data->moduleId == MODULE_PURE_PROCESSOR_SWITCH, 5000);
        if (always) {
            // Four writes that got no fitting reply: the read fails, nothing goes to the window.
            QCOMPARE(f.updates.size(), 2);
            QCOMPARE(f.framesTo(0x00, 0x04).size(), 4);
            return;
        }
        // The three updates are the one from opening the link, the record and the switch read. The
        // misfit itself must not add a fourth.
        QCOMPARE(f.updates.size(), 3);
        // Byte 6 means nothing: only the channel code and the length tell.
        QCOMPARE(f.framesTo(0x00, 0x04).size(), misfit == "address" ? 1 : 2);
        const RequestData* d = f.updates[1].data;
        QCOMPARE(d->moduleId, int(MODULE_CHANNEL_DATA));
        QCOMPARE(int(d->payload[0]), 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(d->recordPointer), d->recordSize), expected);
    }

    void unusedSystemFloatsAreZeroed_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<float>("value");
        QTest::newRow("source type 1 NaN") << 36 << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("seventh volume infinite") << 56 << std::numeric_limits<float>::infinity();
    }

    // An output record with a NaN gain is dropped whole. A system record with a bad number at one
    // of these offsets must still be handed over, with just those four bytes cleared.
    void unusedSystemFloatsAreZeroed()
    {
        QFETCH(int, offset);
        QFETCH(float, value);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        f.amp->lock().lock();
        QByteArray& block = f.amp->state().system;
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i & 0x3F);
        std::memcpy(block.data() + offset, &value, 4);
        QByteArray expected = block;
        // Calling data() detaches the copy from the block it shares bytes with, so the zeros go
        // into the expected bytes and the amplifier keeps the bad float.
        std::memset(expected.data() + offset, 0, 4);
        f.amp->lock().unlock();
        QVERIFY(f.openLink());
        f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, 0));
        QTRY_COMPARE_WITH_TIMEOUT(f.updates.size(), 2, 5000);
        const RequestData* d = f.updates.last().data;
        QCOMPARE(int(d->payload[0]), 0);
        // Preset, PIN, sensitivity and link masks arrive; the bad float reads 0.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(d->recordPointer), d->recordSize), expected);
    }

    void recordsGoToTheWindow_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("size");
        QTest::newRow("system record") << false << 0 << 0 << 149;
        QTest::newRow("output 5") << false << 5 << 5 << 216;
        // The channel code is the channel itself for outputs, 0x0C for 12, and 0x80 plus the
        // channel for inputs, 0x91 for 17. The window gets the plain channel number in both views.
        QTest::newRow("output 12 ends the read") << false << 0x0C << 12 << 216;
        QTest::newRow("input 17 ends the read") << true << 0x91 << 17 << 212;
        QTest::newRow("input 3") << true << 0x83 << 3 << 212;
    }

    void recordsGoToTheWindow()
    {
        QFETCH(bool, inputView);
        QFETCH(int, code);
        QFETCH(int, channel);
        QFETCH(int, size);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        f.amp->lock().lock();
        AmplifierState& s = f.amp->state();
        QByteArray& block = code == 0 ? s.system : code < 0x80 ? s.outputs[code] : s.inputs[code - 0x80];
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i & 0x3F);  // no float of this pattern is NaN
        const QByteArray expected = block;
        f.amp->lock().unlock();
        QVERIFY(f.openLink());
        f.inputView = inputView;
        f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, code));
        QTRY_COMPARE_WITH_TIMEOUT(f.updates.size(), 2, 5000);
        RequestData* d = f.updates.last().data;
        QCOMPARE(d->replyKind, int(PAYLOAD_CHANNEL_RECORD));
        QCOMPARE(int(d->payload[0]), channel);
        QCOMPARE(d->recordSize, size);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(d->recordPointer), size), expected);
        // The last channel depends on the view: output 12 in the output view, input 17 in the
        // input view. Other records must not report that all channels are read.
        const bool ends = (code == 0x0C && !inputView) || (code == 0x91 && inputView);
        QCOMPARE(f.countResults(RESULT_ALL_CHANNELS_READ), ends ? 1 : 0);
        // The result has to be out no later than the record that completes the read; the same
        // millisecond is allowed.
        if (ends)
            QVERIFY(f.results.last().atMs <= f.updates.last().atMs);
    }

    void smallReplies()
    {
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        // Threshold: an acknowledged write hands nothing over, a read its float.
        f.send(f.write(MODULE_NOISE_THRESHOLD, PAYLOAD_FLOAT, floatBytes(-40)));
        // The write must have arrived before the handler below is added, because the handler would
        // answer it with the threshold bytes instead of letting the amplifier acknowledge it.
        QVERIFY(f.amp->waitForFrames(1, 5000));
        answerWith(f, 0x00, 0x12, floatBytes(-42.5f));
        f.send(f.read(MODULE_NOISE_THRESHOLD));
        QTRY_COMPARE_WITH_TIMEOUT(f.updates.size(), 2, 5000);
        RequestData* d = f.updates.last().data;
        QCOMPARE(d->replyKind, int(PAYLOAD_FLOAT));
        float v;
        std::memcpy(&v, d->payload, 4);
        QCOMPARE(v, -42.5f);

        // Device information without a name: the 44 limit bytes from reply byte 8.
        f.send(f.read(MODULE_DEVICE_INFO));
        QTRY_COMPARE_WITH_TIMEOUT(f.updates.size(), 3, 5000);
        d = f.updates.last().data;
        QCOMPARE(d->recordSize, 44);
        // The first byte of the amplifier's block is not part of the record, hence mid(1): 44
        // bytes are left.
        QCOMPARE(QByteArray(reinterpret_cast<char*>(d->recordPointer), 44), f.amp->state().deviceInfo.mid(1));

        // Names and band masks come whole.
        f.send(f.read(RV278_System_Read_Channel_Name));
        f.send(f.read(RV278_System_Read_Input_Module_Pass_Data));
        QTRY_COMPARE_WITH_TIMEOUT(f.updates.size(), 5, 5000);
        QCOMPARE(f.updates[3].data->replyKind, int(PAYLOAD_NAME_BLOCK));
        QCOMPARE(f.updates[4].data->replyKind, int(PAYLOAD_NONE));

        // The auxiliary version text goes to its keeper, nothing to the window.
        QString aux;
        DeviceEnvironment::setAuxVersionSink([&aux](const QString& t) { aux = t; });
        f.send(f.read(MODULE_AUX_VERSION));
        QTRY_COMPARE_WITH_TIMEOUT(aux, QString("AUX-1.0"), 5000);
        // The sink holds a reference to the local aux, so it is taken out before aux goes out of
        // scope.
        DeviceEnvironment::setAuxVersionSink(nullptr);
        QCOMPARE(f.updates.size(), 5);
    }

    void karaokeIsRecordedOnlyWhenAccepted_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("acknowledged") << "ack" << true;
        QTest::newRow("refused") << "refuse" << false;
        QTest::newRow("no reply") << "silent" << false;
    }

    void karaokeIsRecordedOnlyWhenAccepted()
    {
        QFETCH(QString, answer);
        QFETCH(bool, recorded);
        // The karaoke state is static and outlives the fixture. Without the reset, the -18 of the
        // acknowledged row would still be there in the rows that expect 0.
        KaraokeState::reset();
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        // Both switches are set after the link is open, so they affect the writes and not the
        // opening.
        f.amp->setRefuseWrites(answer == "refuse");
        f.amp->setSilent(answer == "silent");
        f.send(f.write(MODULE_KGB_REVERB_VOLUME, PAYLOAD_FLOAT, floatBytes(-18)));
        // The two bytes are little-endian: 0x012C is the 300 expected below.
        f.send(f.write(MODULE_KGB_WET_SCALE, PAYLOAD_U16, QByteArray("\x2C\x01", 2)));
        // An unanswered write is sent four times, so two silent writes make 8 frames. Waiting for
        // all of them keeps the last tries from being answered once the amplifier speaks again.
        QVERIFY(f.amp->waitForFrames(answer == "silent" ? 8 : 2, 5000));
        f.amp->setSilent(false);
        f.send(f.read(MODULE_PURE_PROCESSOR_SWITCH));
        QTRY_COMPARE_WITH_TIMEOUT(f.updates.size(), 2, 5000);
        const float volume = KaraokeState::reverb().volume;  // a copy: the block is packed
        QCOMPARE(volume, recorded ? -18.0f : 0.0f);
        QCOMPARE(int(KaraokeState::reverb().wetScale), recorded ? 300 : 0);
    }
};

QTEST_GUILESS_MAIN(TestReplyDispatch)
#include "test_reply_dispatch.moc"
