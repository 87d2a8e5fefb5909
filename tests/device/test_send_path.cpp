/*
 * Drives requests through the device link and checks the frames that arrive at a simulated
 * amplifier: which are sent, in what order, how far apart and to which address. Later cases check
 * the way back, where a reply carrying an old value must not replace the value of a write still
 * under way. They send the read and the write so that the two overlap, look at the update, then
 * change the amplifier and read again to see that its own value shows. Cases that need a quiet end
 * wait a little longer to catch surplus frames.
 */
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemFunction.h"
#include "device/protocol/ModuleId.h"
#include "device/VirtualDeviceManager.h"
#include "tests/device/DeviceLinkFixture.h"
#include "tests/support/AmplifierState.h"
#include <QtEndian>
#include <QSemaphore>
#include <QtTest>
#include <algorithm>
#include <cstring>

// The send path: module lookup, input-view addressing, write coalescing.
// The link is opened without the handshake (heartbeat far away), so every
// frame on the wire is one the test asked for.
class TestSendPath : public QObject {
    Q_OBJECT

    static QByteArray gain(float dB) { return DeviceLinkFixture::floatBytes(dB); }

private slots:
    void burstToOneParameter()
    {
        // A long hold window, so that the spacing checked below is the
        // window's and not the scheduling jitter of a loaded machine.
        const int window = 1000;
        auto timings = DeviceLinkFixture::openOnly();
        timings.coalesceMs = window;
        DeviceLinkFixture f(timings);
        QVERIFY(f.openLink());
        const int id = channelModuleId(1, CH_GAIN);
        const float values[] = {-1, -2, -3, -4, -5};
        // With a window of 1000 the values go in at 0, 250, 500, 750 and 1500 ms: four within the
        // first window and one after it.
        const int at[] = {0, window / 4, window / 2, window * 3 / 4, window * 3 / 2};
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 5; ++i) {
            // Waits against the common start, so a late step does not push back the ones after it.
            while (t.elapsed() < at[i])
                QTest::qWait(2);
            f.send(f.write(id, PAYLOAD_FLOAT, gain(values[i])));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!f.amp->received().isEmpty() && f.amp->received().last().frame.payload == gain(-5),
                                 10 * window);
        // The last value has arrived; half a window more lets a surplus frame show up in the log.
        QTest::qWait(window / 2);
        // On an idle machine: -1 at once, -4 one window after -2 was held,
        // -5 one window after it was. Under load the middle value may differ;
        // the first and the last value always go out, in order, spaced.
        const auto log = f.amp->received();
        // Two frames are the least, the first and the last value. Five would mean that a slow
        // machine left nothing to merge.
        QVERIFY2(log.size() >= 2 && log.size() <= 5, qPrintable(QString::number(log.size())));
        QCOMPARE(log.first().frame.payload, gain(-1));
        QCOMPARE(log.last().frame.payload, gain(-5));
        // The values sent fall from -1 to -5, so a strictly falling log proves both the order and
        // that no value went out twice.
        float previous = 0;
        for (const auto& r : log) {
            float v;
            std::memcpy(&v, r.frame.payload.constData(), 4);
            QVERIFY(v < previous);
            previous = v;
        }
        for (const auto& r : log) {
            QCOMPARE(int(r.frame.addressHi), 1);
            QCOMPARE(int(r.frame.addressLo), 3);
        }
        // Frames are a window apart when sent; a quarter of it, 250 ms, is allowed for jitter on
        // the way to the amplifier's log.
        for (int i = 1; i < log.size(); ++i)
            QVERIFY2(log[i].atMs - log[i - 1].atMs >= window * 3 / 4,
                     qPrintable(QString::number(log[i].atMs - log[i - 1].atMs)));
    }

    void orderAcrossParameters_data()
    {
        QTest::addColumn<QString>("sequence");  // A, B: two coalesced writes; r: a read of A's address
        QTest::addColumn<QString>("wire");
        QTest::newRow("A1 B1 A2") << "A1 B1 A2" << "A1 B1 A2";
        QTest::newRow("A1 A2 B1") << "A1 A2 B1" << "A1 A2 B1";
        // A1 goes at once and A2 is held. A3 takes the place of A2, and B1, a write to another
        // parameter, pushes the held A3 out ahead of itself.
        QTest::newRow("A1 A2 A3 B1") << "A1 A2 A3 B1" << "A1 A3 B1";
        // A read of the held write's address sends the write first.
        QTest::newRow("A1 A2 rA") << "A1 A2 rA" << "A1 A2 rA";
        // Bypassed requests neither flush nor reset the hold.
        QTest::newRow("A1 A2 heartbeat A3") << "A1 A2 H A3" << "A1 H A3";
    }

    void orderAcrossParameters()
    {
        QFETCH(QString, sequence);
        QFETCH(QString, wire);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        // A and B are told apart on the wire by the high byte: 2 for the delay of channel 2, 0 for
        // the master volume.
        const int a = channelModuleId(2, CH_DELAY);
        const int b = MODULE_MASTER_VOLUME;
        for (const QString& step : sequence.split(' ')) {
            if (step == "rA")
                f.send(f.read(a));
            else if (step == "H")
                f.send(f.read(MODULE_HEARTBEAT));
            else
                f.send(f.write(step[0] == 'A' ? a : b, PAYLOAD_FLOAT, gain(step.midRef(1).toFloat())));
        }
        const QStringList expected = wire.split(' ');
        QVERIFY(f.amp->waitForFrames(expected.size(), 5000));
        // The expected number of frames is in; the pause shows whether a write that should have
        // been merged follows after all.
        QTest::qWait(500);
        QStringList seen;
        for (const AmplifierFrame& fr : f.amp->frames()) {
            float v;
            std::memcpy(&v, fr.payload.constData(), 4);
            // The heartbeat is a read as well, so it has to be recognised by its address before
            // the command is looked at, or it would be listed as rA.
            if (fr.addressHi == 0 && fr.addressLo == 0x15)
                seen << "H";
            else if (fr.command == CMD_READ)
                seen << "rA";
            else
                seen << QString(fr.addressHi == 2 ? "A" : "B") + QString::number(int(v));
        }
        QCOMPARE(seen, expected);
    }

    void addressingByView_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("lo");
        // In the input view the high byte of a channel module gains 0x80: 0x03 becomes 0x83 and
        // 0x11 becomes 0x91. The low byte stays the same.
        QTest::newRow("band 1 of channel 3") << 165 << false << 0x03 << 0x08;
        QTest::newRow("band 1 of input 3") << 165 << true << 0x83 << 0x08;
        QTest::newRow("route of channel 17") << 759 << false << 0x11 << 0x00;
        QTest::newRow("route of input 17") << 759 << true << 0x91 << 0x00;
        QTest::newRow("frequency type of input 17") << 798 << true << 0x91 << 0x30;
        // Id 801 is the name of channel 17, and names are the exception among the channel rows
        // here: the byte stays 0x11 in the input view too.
        QTest::newRow("name of channel 17 keeps its byte") << 801 << true << 0x11 << 0x35;
        QTest::newRow("heartbeat") << 21 << true << 0x00 << 0x15;
        QTest::newRow("karaoke echo switch") << 814 << true << 0xC0 << 0x00;
        QTest::newRow("tone") << 805 << true << 0x21 << 0x00;
    }

    void addressingByView()
    {
        QFETCH(int, id);
        QFETCH(bool, inputView);
        QFETCH(int, hi);
        QFETCH(int, lo);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        // The view is set before the read is made, because a request is addressed by the view it
        // was made in.
        f.inputView = inputView;
        f.send(f.read(id));
        QVERIFY(f.amp->waitForFrames(1, 5000));
        const AmplifierFrame fr = f.amp->frames().first();
        QCOMPARE(int(fr.addressHi), hi);
        QCOMPARE(int(fr.addressLo), lo);
        QVERIFY(fr.checksumOk);
    }

    void requestKeepsTheViewItWasMadeIn_data()
    {
        QTest::addColumn<bool>("madeInInputView");
        QTest::addColumn<int>("hi");
        QTest::newRow("made for channel 3, sent after the switch to inputs") << false << 0x03;
        QTest::newRow("made for input 3, sent after the switch to outputs") << true << 0x83;
    }

    void requestKeepsTheViewItWasMadeIn()
    {
        // The device thread is busy while the user switches views: the
        // request made before the switch must still reach its own view.
        QFETCH(bool, madeInInputView);
        QFETCH(int, hi);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        // The first semaphore holds the device thread, the second tells the test that the thread
        // has got there.
        QSemaphore busy;
        QSemaphore blocked;
        QMetaObject::invokeMethod(f.device->executor(), [&]() { blocked.release(); busy.acquire(); },
                                  Qt::QueuedConnection);
        // Without this wait the request could be handled before the thread is blocked, and the
        // switch of views would come too late to matter.
        QVERIFY(blocked.tryAcquire(1, 15000));
        f.inputView = madeInInputView;
        f.device->postEdit(f.read(165 /* band 1 */));
        // The view changes while the request is still waiting. If the address were worked out from
        // the view at sending time, the high byte would come out wrong.
        f.inputView = !madeInInputView;
        busy.release();
        QVERIFY(f.amp->waitForFrames(1, 5000));
        QCOMPARE(int(f.amp->frames().first().addressHi), hi);
        QCOMPARE(int(f.amp->frames().first().addressLo), 0x08);
    }

    void replyDoesNotUndoAWriteOnItsWay_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("write queued behind the heartbeat read") << false;
        QTest::newRow("write held by the coalescing") << true;
    }

    void replyDoesNotUndoAWriteOnItsWay()
    {
        // The amplifier has 6 dB. The heartbeat read goes out before the
        // write of -60 dB is answered, so its reply carries the old 6 dB.
        QFETCH(bool, held);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        {
            QMutexLocker lock(&f.amp->lock());
            f.amp->state().setMasterVolume(6.0f);
        }
        QVERIFY(f.openLink());
        // The heartbeat payload carries the volume as a little-endian float from byte 3.
        auto heartbeatVolumes = [&f]() {
            QList<float> v;
            for (const DeviceLinkFixture::Update& u : f.updates)
                if (u.data->moduleId == MODULE_HEARTBEAT)
                    v << qFromLittleEndian<float>(u.data->payload + 3);
            return v;
        };
        // Without holding, the heartbeat read goes first and the write queues behind it. With
        // holding, -50 goes out at once, -60 waits for the window, and the heartbeat read passes
        // it.
        if (held)  // a first write goes at once, the next waits for the window
            f.send(f.write(MODULE_MASTER_VOLUME, PAYLOAD_FLOAT, gain(-50)));
        else
            f.send(f.read(MODULE_HEARTBEAT));
        f.send(f.write(MODULE_MASTER_VOLUME, PAYLOAD_FLOAT, gain(-60)));
        if (held)
            f.send(f.read(MODULE_HEARTBEAT));
        QTRY_COMPARE_WITH_TIMEOUT(heartbeatVolumes().size(), 1, 5000);
        QCOMPARE(heartbeatVolumes().first(), -60.0f);
        // Once the write is answered the amplifier's value shows again, as it is.
        QTRY_VERIFY_WITH_TIMEOUT(f.framesTo(0x00, 0x0C).size() == (held ? 2 : 1), 5000);
        // The write having arrived does not mean that its answer has been handled. This read is
        // sent behind it, so its update shows that the write is finished.
        f.send(f.read(MODULE_PURE_PROCESSOR_SWITCH));
        QTRY_VERIFY_WITH_TIMEOUT(f.updates.last().data->moduleId == MODULE_PURE_PROCESSOR_SWITCH, 5000);
        {
            QMutexLocker lock(&f.amp->lock());
            QCOMPARE(f.amp->state().masterVolume(), -60.0f);
            // The volume is changed without the link knowing. If the pending -60 were still laid
            // over the reply, the next heartbeat would show it instead of -12.5.
            f.amp->state().setMasterVolume(-12.5f);
        }
        f.send(f.read(MODULE_HEARTBEAT));
        QTRY_COMPARE_WITH_TIMEOUT(heartbeatVolumes().size(), 2, 5000);
        QCOMPARE(heartbeatVolumes().last(), -12.5f);
    }

    void nameBlockDoesNotUndoANameOnItsWay()
    {
        // The name block read goes out before the write of channel 3's name
        // is answered, so its reply carries the old names.
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QByteArray names(200, '\0');
        // A name takes 20 bytes and channel numbers start at 0 here, so "Old3" stands at byte 40.
        // Four bytes replace four, which keeps the block at 200.
        for (int ch = 0; ch < 8; ++ch)
            names.replace(ch * 20, 4, QByteArray("Old") + char('1' + ch));
        {
            QMutexLocker lock(&f.amp->lock());
            f.amp->state().channelNames = names;
        }
        QVERIFY(f.openLink());
        // The name is padded with zeros to its full 20 bytes, so nothing of the old name is left
        // behind it.
        const QByteArray door = QByteArray("Door") + QByteArray(16, '\0');
        f.send(f.read(RV278_System_Read_Channel_Name));
        f.send(f.write(channelModuleId(3, CH_NAME), PAYLOAD_RAW, door));
        QTRY_VERIFY_WITH_TIMEOUT(f.updates.last().data->moduleId == RV278_System_Read_Channel_Name, 5000);
        QByteArray expected = names;
        // Channel 3 sits at 2 * 20 = 40. The other names must come through as the amplifier sent
        // them.
        expected.replace(2 * 20, 20, door);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(f.updates.last().data->payload), 200), expected);
    }

    void recordDoesNotUndoAWriteOnItsWay_data()
    {
        // The record is read, then one of its fields written; every reply is
        // late, so the record's reply is handled while the write is still on
        // its way and carries the amplifier's old field.
        QTest::addColumn<int>("latencyMs");
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<int>("code");  // channel code of the record read
        QTest::addColumn<int>("moduleId");
        QTest::addColumn<int>("payloadType");
        QTest::addColumn<QByteArray>("payload");
        // from, offset and length say which payload bytes belong where in the record. They differ
        // where the payload holds more than the one field or is wider than it.
        QTest::addColumn<int>("from");  // the field's bytes in the payload
        QTest::addColumn<int>("offset");  // and in the record
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("held");  // the write waits in the coalescing

        // The band payload has 14 bytes, but the record keeps 6 for a band: the frequency float
        // and the two bytes after it. The rows therefore compare a length of 6.
        QByteArray band(14, '\0');
        band.replace(0, 6, DeviceLinkFixture::floatBytes(1250.0f) + char(120 + 45) + char(14));
        QByteArray crossover = DeviceLinkFixture::floatBytes(80.0f) + char(4) + char(2) + char(0);
        // Even bytes get 0x80 plus their index and odd bytes stay 0, so byte 2 is 0x82. Those high
        // values can't occur in the amplifier's fill.
        QByteArray links(32, '\0');
        for (int i = 0; i < 32; i += 2)
            links[i] = char(0x80 | i);
        // One write carries ten gains, -1.5 dB times the channel. Channel 4 is the float at byte
        // 12, -6 dB, which is the part its row looks for.
        QByteArray allGains;
        for (int i = 1; i <= 10; ++i)
            allGains += DeviceLinkFixture::floatBytes(-1.5f * i);
        auto row = [](const char* name, int latency, bool input, int code, int id, int type,
                      const QByteArray& payload, int from, int offset, int length, bool held = false) {
            QTest::newRow(name) << latency << input << code << id << type << payload << from << offset
                                << length << held;
        };
        row("output gain", 150, false, 3, channelModuleId(3, CH_GAIN), PAYLOAD_FLOAT, gain(-7.5f), 0, 7, 4);
        row("output gain, held", 250, false, 3, channelModuleId(3, CH_GAIN), PAYLOAD_FLOAT, gain(-8.5f), 0,
            7, 4, true);
        row("output mute", 250, false, 1, channelModuleId(1, CH_MUTE), PAYLOAD_U8, QByteArray(1, 1), 0, 4, 1);
        row("output polarity", 150, false, 6, channelModuleId(6, CH_PHASE), PAYLOAD_U8, QByteArray(1, 1), 0,
            5, 1);
        row("output delay", 250, false, 2, channelModuleId(2, CH_DELAY), PAYLOAD_FLOAT, gain(3.25f), 0, 11, 4);
        // The payload is two bytes wide, but the record has one byte for the link group, so the
        // low byte alone is compared.
        row("output delay link group", 150, false, 4, channelModuleId(4, CH_DELAY_LINK), PAYLOAD_U16,
            QByteArray("\x05\x00", 2), 0, 6, 1);
        row("output route mask", 250, false, 5, channelModuleId(5, CH_ROUTE), PAYLOAD_U32,
            QByteArray("\x03\x01\x20\x00", 4), 0, 0, 4);
        row("output high-pass", 150, false, 5, channelModuleId(5, CH_HPF), PAYLOAD_CROSSOVER, crossover, 0, 15,
            7);
        row("output low-pass", 250, false, 11, channelModuleId(11, CH_LPF), PAYLOAD_CROSSOVER, crossover, 0,
            22, 7);
        row("output EQ pass", 150, false, 2, channelModuleId(2, CH_EQ_BYPASS), PAYLOAD_U8, QByteArray(1, 1), 0,
            29, 1);
        // Band 12 has index 11, so it starts at 30 + 6 * 11 = 96 in an output record.
        row("output EQ band 12", 250, false, 2, channelModuleId(2, CH_EQ_BAND + 11), PAYLOAD_EQ_BAND, band, 0,
            30 + 6 * 11, 6);
        row("output gain of the all-gains write", 150, false, 4, MODULE_ALL_CHANNEL_GAINS, PAYLOAD_ALL_GAINS,
            allGains, 12, 7, 4);
        row("input gain", 250, true, 0x91, channelModuleId(17, CH_GAIN), PAYLOAD_FLOAT, gain(-12.0f), 0, 2, 4);
        row("input mute", 150, true, 0x81, channelModuleId(1, CH_MUTE), PAYLOAD_U8, QByteArray(1, 1), 0, 0, 1);
        row("input low-pass", 250, true, 0x89, channelModuleId(9, CH_LPF), PAYLOAD_CROSSOVER, crossover, 0, 17,
            7);
        row("input frequency type", 150, true, 0x8E, channelModuleId(14, CH_FREQ_TYPE), PAYLOAD_U8,
            QByteArray(1, 4), 0, 25, 1);
        // Input records have their bands from byte 26. Band 31 starts at 26 + 6 * 30 = 206 and
        // ends with the record at 212.
        row("input EQ band 31", 250, true, 0x83, channelModuleId(3, CH_EQ_BAND + 30), PAYLOAD_EQ_BAND, band,
            0, 26 + 6 * 30, 6);
        row("system master volume", 150, false, 0, MODULE_MASTER_VOLUME, PAYLOAD_FLOAT, gain(-33.0f), 0, 26, 4);
        row("system noise gate", 250, false, 0, MODULE_NOISE_GATE, PAYLOAD_U8, QByteArray(1, 0), 0, 103, 1);
        row("system USB source volume", 150, false, 0, MODULE_SOURCE_VOLUME_USB, PAYLOAD_FLOAT, gain(-4.0f), 0,
            52, 4);
        row("system optical source switch", 250, false, 0, MODULE_SOURCE_ENABLE_OPTICAL, PAYLOAD_U8,
            QByteArray(1, 1), 0, 67, 1);
        row("system link table", 150, false, 0, MODULE_LINK_TABLE, PAYLOAD_RAW, links, 0, 70, 32);
        row("system sensitivity", 250, true, 0, MODULE_SENSITIVITY, PAYLOAD_U8, QByteArray(1, 2), 0, 141, 1);
        row("system preset recall", 150, false, 0, MODULE_MODE, PAYLOAD_PRESET, QByteArray(1, 4), 0, 6, 1);
    }

    void recordDoesNotUndoAWriteOnItsWay()
    {
        QFETCH(int, latencyMs);
        QFETCH(bool, inputView);
        QFETCH(int, code);
        QFETCH(int, moduleId);
        QFETCH(int, payloadType);
        QFETCH(QByteArray, payload);
        QFETCH(int, from);
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(bool, held);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        f.inputView = inputView;
        // Every byte of the amplifier's record differs from what is written;
        // the floats stay numbers (no byte above 0x3F).
        auto block = [code](AmplifierState& s) -> QByteArray& {
            // Code 0 is the system record. Otherwise bit 0x80 marks an input and the low seven
            // bits are the channel: 0x91 is input 17.
            return code == 0 ? s.system : (code & 0x80) ? s.inputs[code & 0x7F] : s.outputs[code];
        };
        // Fills the block and returns a copy of it, since auto drops the reference. The copy is
        // made while the lock is still held. Another salt gives other bytes: byte 1 is 0x27 with
        // salt 0 and 0x30 with salt 9.
        auto fill = [&](char salt) {
            QMutexLocker lock(&f.amp->lock());
            QByteArray& b = block(f.amp->state());
            for (int i = 0; i < b.size(); ++i)
                b[i] = char(((i * 7 + salt) & 0x3F) | 0x20);
            if (code == 0)
                b[6] = 2;  // current preset
            return b;
        };
        const QByteArray before = fill(0);
        QVERIFY(f.openLink());
        // The delay starts after the link is open, so it slows down the replies under test and not
        // the opening.
        f.amp->setReplyDelayMs(latencyMs);
        const int channel = code & 0x7F;
        // Records are matched by the plain channel number, without the 0x80 of inputs, because
        // that is what the update holds in its first payload byte.
        auto records = [&f, channel]() {
            QList<QByteArray> r;
            for (const DeviceLinkFixture::Update& u : f.updates)
                if (u.data->moduleId == MODULE_CHANNEL_DATA && u.data->payload[0] == channel)
                    r << QByteArray(reinterpret_cast<const char*>(u.data->recordPointer), u.data->recordSize);
            return r;
        };
        auto write = [&](const QByteArray& bytes) {
            RequestData* w = f.write(moduleId, payloadType, bytes);
            // A raw payload has no length of its own from its type, so it is passed along; the
            // other types get 0.
            w->rawLength = payloadType == PAYLOAD_RAW ? bytes.size() : 0;
            f.send(w);
        };
        if (held) {  // a first write goes at once, the next waits for the window
            QByteArray first = payload;
            // Flipping one bit makes the first write differ from the second, so the search for the
            // written payload below can't take one for the other.
            first[from] = char(first[from] ^ 0x01);
            write(first);
        }
        // The read is sent ahead of the write, so the amplifier answers it with the old field, and
        // the reply is handled while the write is still under way.
        f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, code));
        write(payload);
        QTRY_COMPARE_WITH_TIMEOUT(records().size(), 1, 10000);
        // The field being written shows the value written; every other field the amplifier's.
        QByteArray expected = before;
        // For the all-gains row this puts payload bytes 12 to 15 at record bytes 7 to 10.
        expected.replace(offset, length, payload.mid(from, length));
        // Guards the row itself: if the value written equalled the old one, the comparison below
        // would pass without the write being laid over the record.
        QVERIFY(expected != before);
        QCOMPARE(records().first(), expected);

        // Once the write is answered the amplifier's value shows again, as it is.
        auto written = [&]() {
            const QList<AmplifierFrame> frames = f.amp->frames();
            // The comparison takes just as many bytes as were written, so a frame with a longer
            // payload still counts.
            return std::any_of(frames.begin(), frames.end(), [&](const AmplifierFrame& w) {
                return w.command == CMD_WRITE && w.payload.left(payload.size()) == payload;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(written(), 10000);
        f.send(f.read(MODULE_PURE_PROCESSOR_SWITCH));
        QTRY_VERIFY_WITH_TIMEOUT(f.updates.last().data->moduleId == MODULE_PURE_PROCESSOR_SWITCH, 10000);
        // The whole block gets new bytes, the written field included, so the second record matches
        // only if nothing of the write is laid over it any more.
        const QByteArray after = fill(9);
        f.send(f.read(MODULE_CHANNEL_DATA, PAYLOAD_U8, code));
        QTRY_COMPARE_WITH_TIMEOUT(records().size(), 2, 10000);
        QCOMPARE(records().last(), after);
    }

    void unknownModuleIsDropped()
    {
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        // Id 900 is outside the table and has no address. The heartbeat read sent behind it shows
        // that the queue moved on, so its frame must be the one frame there is.
        f.send(f.write(900, PAYLOAD_U8, QByteArray(1, 1)));
        f.send(f.read(MODULE_HEARTBEAT));
        QVERIFY(f.amp->waitForFrames(1, 5000));
        QTest::qWait(300);
        QCOMPARE(f.amp->frameCount(), 1);
        QCOMPARE(int(f.amp->frames().first().addressLo), 0x15);
    }

    void tableIsBuiltOnceInTheDeviceThread()
    {
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QCOMPARE(VirtualDeviceManager::instance(), f.device);
        VirtualDeviceRV278Executor* ex = f.device->executor();
        QCOMPARE(ex->thread(), f.device->deviceThread());
        // The table is filled in the device thread, so the count is polled. 826 entries are the
        // ids 0 to 825.
        QTRY_COMPARE(ex->moduleCount(), 826);
        // Runs the start slot a second time and blocks until it has returned, so the count is read
        // after it. A table that was filled again by appending would hold 1652.
        QMetaObject::invokeMethod(ex, "on_startThread", Qt::BlockingQueuedConnection);
        QCOMPARE(ex->moduleCount(), 826);
    }
};

QTEST_GUILESS_MAIN(TestSendPath)
#include "test_send_path.moc"
