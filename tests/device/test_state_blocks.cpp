/*
 * Checks how the amplifier's raw byte blocks become typed records and how karaoke settings are
 * stored. Three helpers build a valid output, input and system block; tests parse them and compare
 * fields, or spoil a length or a float and expect a result that tests false. Smaller blocks are
 * built inside their own tests. Integers are laid out low byte first, while floats are copied in
 * the host's byte order, so the layouts match on a little-endian host. The karaoke tests write
 * into static state, so they start with reset().
 */
#include "device/protocol/BandMaskBlock.h"
#include "device/protocol/ChannelNameBlock.h"
#include "device/protocol/DeviceBytes.h"
#include "device/protocol/DeviceInfoBlock.h"
#include "device/protocol/HeartbeatData.h"
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/KaraokeState.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/OutputChannelRecord.h"
#include "device/protocol/RV279SystemData.h"
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

// Each block is laid out here byte by byte at the offsets of the amplifier's
// tables, then parsed.
namespace {
// Copies with memcpy because many offsets, such as 7 or 22, are not aligned for a float. There is
// no bounds check: off + 4 must not exceed the array's size.
void putF(QByteArray& b, int off, float v) { std::memcpy(b.data() + off, &v, 4); }
void putU16(QByteArray& b, int off, quint16 v)
{
    b[off] = char(v & 0xFF);
    b[off + 1] = char(v >> 8);
}
void putU32(QByteArray& b, int off, quint32 v)
{
    // Low byte first: 0x03000101 is stored as 01 01 00 03.
    for (int i = 0; i < 4; ++i)
        b[off + i] = char((v >> (8 * i)) & 0xFF);
}
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

QByteArray outputRecordBytes()
{
    // 216 bytes are a 30-byte head plus 31 bands of 6 bytes, so the last band ends exactly at the
    // end of the block.
    QByteArray b(216, 0);
    putU32(b, 0, 0x03000101);
    b[4] = 1;
    b[5] = 1;
    b[6] = 4;
    putF(b, 7, -6.5f);
    putF(b, 11, 1.25f);
    putF(b, 15, 80.0f);
    b[19] = 2;
    b[20] = 1;
    b[21] = 0;
    putF(b, 22, 12000.0f);
    b[26] = 4;
    b[27] = 2;
    b[28] = 1;
    b[29] = 1;
    // A band is a float frequency, a gain code and a Q code. For k = 30 that is 3020 Hz at offset
    // 210, code 150 at 214 and code 40 at 215. Codes above 127 are negative in a signed char, so
    // the parser has to read them as unsigned.
    for (int k = 0; k < 31; ++k) {
        putF(b, 30 + 6 * k, 20.0f + 100 * k);
        b[34 + 6 * k] = char(120 + k);
        b[35 + 6 * k] = char(10 + k);
    }
    return b;
}

QByteArray inputRecordBytes()
{
    // The head is 26 bytes here, 4 fewer than in the output record: 26 + 31 * 6 = 212.
    QByteArray b(212, 0);
    b[0] = 1;
    b[1] = 0;
    putF(b, 2, -3.0f);
    putF(b, 6, 0.5f);
    putF(b, 10, 60.0f);
    b[14] = 3;
    putF(b, 17, 9000.0f);
    b[21] = 5;
    b[24] = 0;
    b[25] = 6;
    for (int k = 0; k < 31; ++k)
        putF(b, 26 + 6 * k, 31.5f * (k + 1));
    // These are offsets 210 and 211, the last two bytes of the block. The other bands keep zero
    // codes; the test checks the codes of this band alone.
    b[26 + 6 * 30 + 4] = char(130);
    b[26 + 6 * 30 + 5] = char(71);
    return b;
}

QByteArray systemRecordBytes()
{
    QByteArray b(149, 0);
    b[6] = 3;
    // The version field is 18 bytes, offsets 7 to 24. Ten characters leave zeros behind them,
    // which end the text before the delay byte at 25.
    std::memcpy(b.data() + 7, "R310 V1.00", 10);
    b[25] = 12;
    putF(b, 26, -20.0f);
    b[30] = 1;
    // Fills offsets 32 to 55; the float at 56 is a separate field. For i = 0 the product is
    // negative zero, so the sign bit at offset 35 is set and has to survive the byte-for-byte
    // comparison in unusedSystemFloatsReadZero.
    for (int i = 0; i < 6; ++i)
        putF(b, 32 + 4 * i, -1.0f * i);
    putF(b, 56, -7.0f);
    for (int i = 0; i < 6; ++i)
        b[63 + i] = char(i % 2);
    b[69] = 2;
    // Sixteen words at offsets 70 to 101, with values 0x100 to 0x10F. Both bytes are non-zero from
    // the second word on, so swapped bytes would show.
    for (int i = 0; i < 16; ++i)
        putU16(b, 70 + 2 * i, quint16(0x100 + i));
    b[103] = 9;
    b[141] = 2;
    b[142] = 1;
    std::memcpy(b.data() + 143, "1234", 4);
    return b;
}
}  // namespace

class TestStateBlocks : public QObject {
    Q_OBJECT
private slots:
    void outputRecordFields()
    {
        const auto r = OutputChannelRecord::fromBytes(outputRecordBytes());
        QVERIFY(r);
        QCOMPARE(quint32(r->routeMask), 0x03000101u);
        QCOMPARE(int(r->Channel_Mute), 1);
        QCOMPARE(int(r->Channel_Phase), 1);
        QCOMPARE(int(r->Delay_Link), 4);
        QCOMPARE(float(r->gain), -6.5f);
        QCOMPARE(float(r->Channel_Delay), 1.25f);
        QCOMPARE(float(r->hpf.frequency), 80.0f);
        QCOMPARE(int(r->hpf.slope), 2);
        QCOMPARE(int(r->hpf.type), 1);
        QCOMPARE(float(r->lpf.frequency), 12000.0f);
        QCOMPARE(int(r->lpf.slope), 4);
        QCOMPARE(int(r->lpf.type), 2);
        QCOMPARE(int(r->lpf.bypass), 1);
        QCOMPARE(int(r->eqOn), 1);
        QCOMPARE(float(r->bands[0].frequency), 20.0f);
        QCOMPARE(float(r->bands[30].frequency), 3020.0f);
        QCOMPARE(int(r->bands[30].gainCode), 150);
        // The expected values fit gain = (code - 120) / 10 and Q = code / 10: 150 gives 3.0 dB and
        // 40 gives 4.0.
        QCOMPARE(r->bands[30].gainDb(), 3.0f);
        QCOMPARE(r->bands[30].q(), 4.0f);
    }

    void inputRecordFields()
    {
        const auto r = InputChannelRecord::fromBytes(inputRecordBytes());
        QVERIFY(r);
        QCOMPARE(int(r->mute), 1);
        QCOMPARE(float(r->gain), -3.0f);
        QCOMPARE(float(r->delay), 0.5f);
        QCOMPARE(float(r->hpf.frequency), 60.0f);
        QCOMPARE(int(r->hpf.slope), 3);
        QCOMPARE(float(r->lpf.frequency), 9000.0f);
        QCOMPARE(int(r->lpf.slope), 5);
        QCOMPARE(int(r->FreqType), 6);
        QCOMPARE(float(r->bands[0].frequency), 31.5f);
        // Same coding as in the output record: 130 gives 1.0 dB, 71 gives 7.1.
        QCOMPARE(r->bands[30].gainDb(), 1.0f);
        QCOMPARE(r->bands[30].q(), 7.1f);
    }

    void systemRecordFields()
    {
        const auto r = RV279SystemData::fromBytes(systemRecordBytes());
        QVERIFY(r);
        QCOMPARE(int(r->currentPreset), 3);
        QCOMPARE(r->firmwareVersionText(), QByteArray("R310 V1.00"));
        QCOMPARE(r->powerOnDelayValue(), 12);
        QCOMPARE(float(r->masterVolume), -20.0f);
        QCOMPARE(int(r->masterMute), 1);
        QCOMPARE(float(r->sourceVolumes[5]), -5.0f);
        QCOMPARE(float(r->extraVolume), -7.0f);
        QCOMPARE(int(r->sourceSwitches[1]), 1);
        QCOMPARE(int(r->HC4052_InputSel), 2);
        QCOMPARE(int(r->links[0]), 0x100);
        QCOMPARE(int(r->links[15]), 0x10F);
        QCOMPARE(int(r->titleByte), 9);
        QCOMPARE(r->sensitivityValue(), 2);
        QCOMPARE(int(r->BluetoothPINFlag), 1);
        // The length is passed explicitly because the PIN is four bare characters with no
        // terminator of its own.
        QCOMPARE(QByteArray(r->bluetoothPin, 4), QByteArray("1234"));
    }

    void systemRecordOutOfRangeBytes()
    {
        QByteArray b = systemRecordBytes();
        // Out-of-range settings do not reject the block. The accessors replace them, each with its
        // own fallback: delay 21 reads as 0 and sensitivity 3 as 1, while the valid 12 and 2 in
        // the base record come back unchanged.
        b[25] = 21;
        b[141] = 3;
        const auto r = RV279SystemData::fromBytes(b);
        QVERIFY(r);
        QCOMPARE(r->powerOnDelayValue(), 0);
        QCOMPARE(r->sensitivityValue(), 1);
        // A version that fills all 18 bytes has no terminator and stays 18 bytes.
        std::memset(b.data() + 7, 'A', 18);
        // Byte 25 still holds 21, so code that searched for a zero instead of stopping at the
        // field's end would return 19 bytes.
        QCOMPARE(RV279SystemData::fromBytes(b)->firmwareVersionText().size(), 18);
    }

    void unusedSystemFloatsReadZero_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<float>("value");
        // Offset 36 is the second of the six source volumes. A bad float there or at 56 is read as
        // zero, while malformedBlocks expects the whole block to be refused for the volumes at 32
        // and 44.
        QTest::newRow("source type 1 NaN") << 32 + 4 << kNaN;
        QTest::newRow("source type 1 infinite") << 32 + 4 << -kInf;
        QTest::newRow("seventh volume NaN") << 56 << kNaN;
    }

    void unusedSystemFloatsReadZero()
    {
        QFETCH(int, offset);
        QFETCH(float, value);
        QByteArray b = systemRecordBytes();
        putF(b, offset, value);
        const auto r = RV279SystemData::fromBytes(b);
        QVERIFY(r);
        // Built from a fresh record, so comparing all 149 bytes shows that the four bytes of the
        // bad float became zero and nothing else changed.
        QByteArray expected = systemRecordBytes();
        putF(expected, offset, 0.0f);
        QCOMPARE(DeviceBytes::toBytes(*r), expected);
        QCOMPARE(float(r->masterVolume), -20.0f);
        QCOMPARE(int(r->currentPreset), 3);
    }

    void malformedBlocks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");  // 0 output, 1 input, 2 system
        QTest::newRow("output short") << outputRecordBytes().left(215) << 0;
        QTest::newRow("output empty") << QByteArray() << 0;
        // The rows below start again from a fresh block, so each carries one fault and cannot be
        // refused because of an earlier one.
        QByteArray o = outputRecordBytes();
        putF(o, 7, kNaN);
        QTest::newRow("output gain NaN") << o << 0;
        o = outputRecordBytes();
        // Offset 132, the frequency of band index 17: the finite check has to reach into the band
        // table, not just the head.
        putF(o, 30 + 6 * 17, kInf);
        QTest::newRow("output band 18 infinite") << o << 0;
        o = outputRecordBytes();
        putF(o, 22, kNaN);
        QTest::newRow("output low-pass NaN") << o << 0;
        QTest::newRow("input short") << inputRecordBytes().left(211) << 1;
        QByteArray i = inputRecordBytes();
        putF(i, 6, -kInf);
        QTest::newRow("input delay infinite") << i << 1;
        QTest::newRow("system short") << systemRecordBytes().left(148) << 2;
        QByteArray s = systemRecordBytes();
        putF(s, 26, kNaN);
        QTest::newRow("system master NaN") << s << 2;
        s = systemRecordBytes();
        // Offset 44 is source volume index 3, one of those that must be finite.
        putF(s, 32 + 4 * 3, kNaN);
        QTest::newRow("system source volume NaN") << s << 2;
        s = systemRecordBytes();
        putF(s, 32, kInf);
        QTest::newRow("system Bluetooth volume infinite") << s << 2;
    }

    void malformedBlocks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        if (kind == 0)
            QVERIFY(!OutputChannelRecord::fromBytes(bytes));
        else if (kind == 1)
            QVERIFY(!InputChannelRecord::fromBytes(bytes));
        else
            QVERIFY(!RV279SystemData::fromBytes(bytes));
    }

    void deviceInformation_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("no name") << QByteArray();
        QTest::newRow("five bytes") << QByteArray("DSP-6");
    }

    void deviceInformation()
    {
        QFETCH(QByteArray, name);
        // The limits are a fixed 44 bytes after a length byte and the name. Offset 2 is read back
        // as the delay step mode, 8 as the lowest and 12 as the highest frequency.
        QByteArray limits(44, 0);
        limits[2] = 3;
        putF(limits, 8, 25.0f);
        putF(limits, 12, 18000.0f);
        putF(limits, 20, 900.0f);
        putF(limits, 40, 1500.0f);
        // The three trailing bytes must be ignored. With the name DSP-6 the input is 53 bytes, but
        // totalSize() is 1 + 5 + 44 = 50.
        const QByteArray bytes = char(name.size()) + name + limits + QByteArray(3, 'x');
        const auto b = DeviceInfoBlock::fromBytes(bytes);
        QVERIFY(b);
        QCOMPARE(b->name, name);
        QCOMPARE(b->limits, limits);
        QCOMPARE(b->totalSize(), name.size() + 45);
        QCOMPARE(b->delayStepMode(), 3);
        QCOMPARE(b->minFreq(), 25.0f);
        QCOMPARE(b->maxFreq(), 18000.0f);
        // One byte less than totalSize(), so the last limit is cut.
        QVERIFY(!DeviceInfoBlock::fromBytes(bytes.left(name.size() + 44)));
    }

    void deviceLimitsOutOfOrder_data()
    {
        QTest::addColumn<float>("minFreq");
        QTest::addColumn<float>("maxFreq");
        QTest::addColumn<int>("nanOffset");
        QTest::newRow("min above max") << 20000.0f << 20.0f << -1;
        // Equal limits are refused too: the minimum must be strictly below the maximum.
        QTest::newRow("min equals max") << 500.0f << 500.0f << -1;
        QTest::newRow("preset NaN") << 20.0f << 20000.0f << 24;
        QTest::newRow("max NaN") << 20.0f << kNaN << -1;
    }

    void deviceLimitsOutOfOrder()
    {
        QFETCH(float, minFreq);
        QFETCH(float, maxFreq);
        QFETCH(int, nanOffset);
        QByteArray limits(44, 0);
        putF(limits, 8, minFreq);
        putF(limits, 12, maxFreq);
        if (nanOffset >= 0)
            putF(limits, nanOffset, kNaN);
        // A zero length byte plus 44 bytes is a complete block, so a refusal can come only from
        // the limit values.
        QVERIFY(!DeviceInfoBlock::fromBytes(char(0) + limits));
    }

    void heartbeat()
    {
        // Seven bytes with the volume as a float at offset 3; six bytes would cut it.
        QByteArray b(7, 0);
        b[1] = 2;
        b[2] = 1;
        putF(b, 3, -12.5f);
        const auto h = HeartbeatData::fromBytes(b);
        QVERIFY(h);
        QCOMPARE(int(h->sourceState), 2);
        QCOMPARE(int(h->highPrioritySource), 1);
        QCOMPARE(float(h->masterVolume), -12.5f);
        QVERIFY(!HeartbeatData::fromBytes(b.left(6)));
        putF(b, 3, kNaN);
        QVERIFY(!HeartbeatData::fromBytes(b));
    }

    void channelNames()
    {
        QByteArray b(200, 0);
        std::memcpy(b.data(), "Front L", 7);
        // Names take 20 bytes and are numbered from 1, so name 8 starts at offset 140. It fills
        // its slot without a terminator and must stop at 20 bytes.
        std::memcpy(b.data() + 7 * 20, "01234567890123456789", 20);
        const auto n = ChannelNameBlock::fromBytes(b);
        QVERIFY(n);
        QCOMPARE(n->name(1), QByteArray("Front L"));
        QCOMPARE(n->name(2), QByteArray());
        QCOMPARE(n->name(8), QByteArray("01234567890123456789"));
        QCOMPARE(n->name(9), QByteArray());
        QVERIFY(!ChannelNameBlock::fromBytes(b.left(199)));
    }

    void bandMasks()
    {
        QByteArray b(96, 0);
        // Band n is bit n - 1, and bit 31 stands for no band. So 0x80000001 has band 1 on and band
        // 2 off, and 0xC0000000 has band 31 on.
        putU32(b, 0, 0x80000001u);
        putU32(b, 92, 0xC0000000u);
        const auto m = BandMaskBlock::fromBytes(b, BandMaskBlock::kInputMasks);
        QVERIFY(m);
        QCOMPARE(m->count(), 24);
        QVERIFY(m->bandOn(0, 1));
        QVERIFY(!m->bandOn(0, 2));
        QVERIFY(m->bandOn(23, 31));
        // Channels count from 0, so 24 is one past the end and reads as an empty mask.
        QCOMPARE(m->mask(24), 0u);
        QVERIFY(!BandMaskBlock::fromBytes(b.left(95), BandMaskBlock::kInputMasks));
        QVERIFY(BandMaskBlock::fromBytes(b.left(64), BandMaskBlock::kOutputMasks));
        bool on[31] = {};
        on[0] = on[30] = true;
        // Bits 0 and 30 come from the two bands; maskOf adds bit 31 itself.
        QCOMPARE(BandMaskBlock::maskOf(on), 0xC0000001u);
    }

    void karaokeWrites()
    {
        // The state is static and outlives a test, so the final check for 0 needs this reset.
        KaraokeState::reset();
        unsigned char p[8] = {};
        float v = -12.0f;
        std::memcpy(p, &v, 4);
        QVERIFY(KaraokeState::recordWrite(MODULE_KGB_ECHO_VOLUME, p));
        quint16 wet = 280;
        std::memcpy(p, &wet, 2);
        QVERIFY(KaraokeState::recordWrite(MODULE_KGB_WET_SCALE, p));
        p[0] = 2;
        // Only p[0] changes, so p[1] still holds the 1 from 280 (0x0118). Reading two bytes here
        // would give 258 instead of 2.
        QVERIFY(KaraokeState::recordWrite(MODULE_KGB_BASS_GAIN, p));
        QCOMPARE(float(KaraokeState::echo().volume), -12.0f);
        QCOMPARE(int(KaraokeState::reverb().wetScale), 280);
        QCOMPARE(int(KaraokeState::reverb().bassGain), 2);
        std::memcpy(p, &kNaN, 4);
        QVERIFY(!KaraokeState::recordWrite(MODULE_KGB_DIRECT_VOLUME, p));
        QVERIFY(!KaraokeState::recordWrite(MODULE_HEARTBEAT, p));
        // Still the value after reset: the refused NaN was not stored.
        QCOMPARE(KaraokeState::directVolume(), 0.0f);
    }

    void karaokeBlocks()
    {
        KaraokeState::reset();
        QByteArray echo(8, 0);
        echo[0] = 1;
        putF(echo, 1, -6.0f);
        putU16(echo, 5, 240);
        echo[7] = 55;
        QVERIFY(KaraokeState::recordBlock(0xC0, echo));
        QCOMPARE(int(KaraokeState::echo().delay), 240);
        QCOMPARE(int(KaraokeState::echo().attenuation), 55);
        QByteArray reverb(11, 0);
        putF(reverb, 1, -3.0f);
        reverb[5] = char(150);
        // 300 is 0x012C, stored as 2C 01, so it checks both bytes of the field.
        putU16(reverb, 6, 300);
        reverb[8] = 3;
        reverb[9] = 2;
        reverb[10] = 1;
        QVERIFY(KaraokeState::recordBlock(0xC1, reverb));
        QCOMPARE(int(KaraokeState::reverb().dryScale), 150);
        QCOMPARE(int(KaraokeState::reverb().wetScale), 300);
        QCOMPARE(int(KaraokeState::reverb().time), 3);
        QVERIFY(!KaraokeState::recordBlock(0xC1, reverb.left(10)));
        QVERIFY(!KaraokeState::recordBlock(0xC3, reverb));
        QByteArray direct(4, 0);
        // The length is right for a single float, so the refusal comes from the infinite value.
        putF(direct, 0, kInf);
        QVERIFY(!KaraokeState::recordBlock(0xC2, direct));
    }
};

QTEST_GUILESS_MAIN(TestStateBlocks)
#include "test_state_blocks.moc"
