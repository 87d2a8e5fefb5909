/*
 * Checks SimulatedAmplifier and AmplifierFrame from the host's side: most tests write a frame as
 * an output report and look at the input report that comes back. exchange does that round trip
 * with one write and one immediate read, so a late or withheld reply shows as an empty result. No
 * amplifier is shared between tests, but within one test the order of exchanges counts, as earlier
 * writes and faults shape later replies. Tests with delays wait on the real clock.
 */
#include "tests/support/AmplifierFrame.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cstring>

namespace {

// Writes one frame as an output report and returns the reply of the input
// report that follows (empty when none is due).
QByteArray exchange(SimulatedAmplifier& amp, const QByteArray& frame)
{
    // Byte 0 is the report id, 0 here; the frame starts at byte 1 and zeros fill the rest, so it
    // must not exceed 256 bytes.
    QByteArray report(257, '\0');
    report.replace(1, frame.size(), frame);
    amp.outputReport(reinterpret_cast<const quint8*>(report.constData()), report.size());
    quint8 in[257] = {};
    // A failed read and a reply that is not due yet both end up as an empty result, which the
    // fault tests compare against.
    if (amp.getInputReport(in, 257) != 257)
        return QByteArray();
    // The reply length stands in bytes 1 and 2, low byte first: 0E 00 is 14, and the reply then
    // runs from byte 3 to 16.
    const int n = in[1] | (in[2] << 8);
    return QByteArray(reinterpret_cast<const char*>(in + 3), n);
}

// Gives the bytes in the host's order; on a little-endian machine -10.0f is 00 00 20 C1, as in the
// master volume row.
QByteArray floatBytes(float v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

}

class TestSimulatedAmplifier : public QObject {
    Q_OBJECT
private slots:
    void knownFramesCheckOut_data();
    void knownFramesCheckOut();
    void badChecksumIsLoggedAndUnanswered();
    void writesAreAcknowledgedAndKept();
    void connectCommandOpensAndClosesTheLink();
    void versionAndChannelReads_data();
    void versionAndChannelReads();
    void faultsShapeTheReplies();
    void lostFramesUnansweredAndLateReplies();
    void refusedReadsAndBootSilence();
    void jitterKeepsTheOrder();
    void reportReads_data();
    void reportReads();
    void rePlugKeepsTheNode();
    void featureReportsAreLoggedAndHandled();
};

// In these rows the length word is 4 plus the payload size, and the last byte is the low byte of
// the sum of E0, command, address and payload: for connect E0 + B7 + 00 + 03 + 11 = 1AB, so AB.
void TestSimulatedAmplifier::knownFramesCheckOut_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("heartbeat read") << QByteArray::fromHex("E0A20400B00015A5") << 0xB0
                                    << QByteArray::fromHex("0015") << QByteArray();
    QTest::newRow("connect") << QByteArray::fromHex("E0A20500B7000311AB") << 0xB7
                             << QByteArray::fromHex("0003") << QByteArray::fromHex("11");
    QTest::newRow("disconnect") << QByteArray::fromHex("E0A20500B70003AA44") << 0xB7
                                << QByteArray::fromHex("0003") << QByteArray::fromHex("AA");
    QTest::newRow("version read") << QByteArray::fromHex("E0A20400B0000999") << 0xB0
                                  << QByteArray::fromHex("0009") << QByteArray();
    QTest::newRow("input channel 1 record") << QByteArray::fromHex("E0A20500B000048115") << 0xB0
                                            << QByteArray::fromHex("0004")
                                            << QByteArray::fromHex("81");
    QTest::newRow("master volume -10 dB") << QByteArray::fromHex("E0A20800B7000C000020C184")
                                          << 0xB7 << QByteArray::fromHex("000C")
                                          << QByteArray::fromHex("000020C1");
}

void TestSimulatedAmplifier::knownFramesCheckOut()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, command);
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, payload);
    // The zeros stand for the rest of a report; parse has to find the end of the frame from its
    // length, and f.raw below must come back without them.
    const AmplifierFrame f = AmplifierFrame::parse(frame + QByteArray(20, '\0'));
    QVERIFY(f.valid);
    QVERIFY(f.checksumOk);
    QCOMPARE(int(f.command), command);
    QCOMPARE(int(f.addressHi), int(quint8(address[0])));
    QCOMPARE(int(f.addressLo), int(quint8(address[1])));
    QCOMPARE(f.payload, payload);
    QCOMPARE(f.raw, frame);
    QCOMPARE(AmplifierFrame::build(f.command, f.addressHi, f.addressLo, f.payload), frame);
}

void TestSimulatedAmplifier::badChecksumIsLoggedAndUnanswered()
{
    SimulatedAmplifier amp;
    // The right last byte would be A5. The next write has just two bytes and a wrong second one,
    // yet both are counted as frames and as bad checksums.
    QCOMPARE(exchange(amp, QByteArray::fromHex("E0A20400B00015A6")), QByteArray());
    QCOMPARE(exchange(amp, QByteArray::fromHex("E0A1")), QByteArray());
    QCOMPARE(amp.frameCount(), 2);
    QCOMPARE(amp.badChecksumCount(), 2);
    QCOMPARE(amp.pendingReplies(), 0);
}

void TestSimulatedAmplifier::writesAreAcknowledgedAndKept()
{
    SimulatedAmplifier amp;
    const QByteArray volume = AmplifierFrame::build(0xB7, 0x00, 0x0C, floatBytes(-10.0f));
    const QByteArray ack = exchange(amp, volume);
    QCOMPARE(ack, QByteArray::fromHex("EEBB"));
    QCOMPARE(amp.state().masterVolume(), -10.0f);
    // Output channel 3 gain, then its record read back.
    exchange(amp, AmplifierFrame::build(0xB7, 0x03, 0x03, floatBytes(-6.5f)));
    // A plain 3 asks for output channel 3; input channels carry the high bit, as 81 for input 1
    // does.
    const QByteArray reply =
        exchange(amp, AmplifierFrame::build(0xB0, 0x00, 0x04, QByteArray(1, '\x03')));
    QCOMPARE(int(quint8(reply[5])), 3);
    // Seven header bytes, then seven bytes into the record: the gain starts at byte 14 of the
    // reply.
    QCOMPARE(reply.mid(7 + 7, 4), floatBytes(-6.5f));
    QCOMPARE(reply.size(), 7 + AmplifierState::OUTPUT_SIZE);

    amp.setRefuseWrites(true);
    QCOMPARE(exchange(amp, AmplifierFrame::build(0xB7, 0x00, 0x0C, floatBytes(0.0f))),
             QByteArray::fromHex("EE55"));
    QCOMPARE(amp.state().masterVolume(), -10.0f);
}

void TestSimulatedAmplifier::connectCommandOpensAndClosesTheLink()
{
    SimulatedAmplifier amp;
    QCOMPARE(exchange(amp, QByteArray::fromHex("E0A20500B7000311AB")).left(2),
             QByteArray::fromHex("EEBB"));
    QVERIFY(amp.state().linkOpen);
    QCOMPARE(exchange(amp, QByteArray::fromHex("E0A20500B70003AA44")).left(2),
             QByteArray::fromHex("EEBB"));
    QVERIFY(!amp.state().linkOpen);
}

// dataLength leaves out the seven header bytes. Each request runs in both reply forms, and input
// 17 is asked for as 80 + 11 = 91 hex, which comes back in reply byte 5.
void TestSimulatedAmplifier::versionAndChannelReads_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("code");       // reply byte 5
    QTest::addColumn<int>("dataLength");
    QTest::addColumn<bool>("longForm");
    for (bool longForm : {false, true}) {
        const char* form = longForm ? ", long" : "";
        QTest::addRow("version%s", form) << QByteArray::fromHex("E0A20400B0000999") << 0 << 12 << longForm;
        QTest::addRow("heartbeat%s", form) << QByteArray::fromHex("E0A20400B00015A5") << 0 << 7 << longForm;
        QTest::addRow("system record%s", form) << AmplifierFrame::build(0xB0, 0, 4, QByteArray(1, '\0')) << 0
                                               << AmplifierState::SYSTEM_SIZE << longForm;
        QTest::addRow("input 17%s", form) << AmplifierFrame::build(0xB0, 0, 4, QByteArray(1, '\x91')) << 0x91
                                          << AmplifierState::INPUT_SIZE << longForm;
    }
}

void TestSimulatedAmplifier::versionAndChannelReads()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, code);
    QFETCH(int, dataLength);
    QFETCH(bool, longForm);
    SimulatedAmplifier amp;
    if (longForm)
        amp.setReplyForm(SimulatedAmplifier::ReplyForm::Long);
    amp.setFirmwareVersion("RV-2.31");
    amp.state().setMasterVolume(-3.0f);
    const QByteArray reply = exchange(amp, frame);
    QCOMPARE(int(quint8(reply[5])), code);
    if (longForm) {
        // The long form starts with the frame mark and has one byte after the data: a heartbeat is
        // 7 + 7 + 1 = 15 bytes instead of 14.
        QCOMPARE(reply.left(2), QByteArray::fromHex("E0A2"));
        QCOMPARE(reply.size(), 7 + dataLength + 1);
    } else {
        // The header repeats nothing of the request.
        QCOMPARE(reply.left(5), QByteArray(5, '\0'));
        QCOMPARE(int(reply[6]), 0);
        QCOMPARE(reply.size(), 7 + dataLength);
    }
    // Byte 6 of the request is the low address byte and tells which data to expect. The version
    // text has 7 characters and is filled to 12 with zeros.
    if (frame.at(6) == '\x09')
        QCOMPARE(reply.mid(7, 12), QByteArray("RV-2.31").append(QByteArray(5, '\0')));
    if (frame.at(6) == '\x15')
        QCOMPARE(reply.mid(10, 4), floatBytes(-3.0f));
    if (code == 0 && dataLength == AmplifierState::SYSTEM_SIZE)
        QCOMPARE(reply.mid(7 + 7, 7), QByteArray("RV-2.31"));
}

void TestSimulatedAmplifier::faultsShapeTheReplies()
{
    SimulatedAmplifier amp;
    const QByteArray beat = QByteArray::fromHex("E0A20400B00015A5");
    const QByteArray good = exchange(amp, beat);

    amp.dropReplies(1);
    QCOMPARE(exchange(amp, beat), QByteArray());
    QCOMPARE(exchange(amp, beat), good);

    amp.garbleReplies(1);
    const QByteArray garbled = exchange(amp, beat);
    QCOMPARE(garbled.size(), good.size());
    // Garbling inverts each byte but keeps the length. The ~ works on int, so the outer cast cuts
    // the result back to a byte: 0E becomes F1.
    for (int i = 0; i < good.size(); ++i)
        QCOMPARE(quint8(garbled[i]), quint8(~quint8(good[i])));

    amp.setSilent(true);
    QCOMPARE(exchange(amp, beat), QByteArray());
    amp.setSilent(false);

    amp.setReplyDelayMs(200);
    QCOMPARE(exchange(amp, beat), QByteArray());  // not due yet
    quint8 in[257] = {};
    // The delayed reply was only held back: it stays queued after the early read and is fetched
    // here, with a wide limit for slow machines.
    QVERIFY(QTest::qWaitFor([&] { return amp.getInputReport(in, 257) == 257; }, 5000));
    QCOMPARE(int(in[1] | in[2] << 8), good.size());
}

void TestSimulatedAmplifier::lostFramesUnansweredAndLateReplies()
{
    SimulatedAmplifier amp;
    const QByteArray beat = QByteArray::fromHex("E0A20400B00015A5");
    const QByteArray good = exchange(amp, beat);

    // A lost frame is logged as written but changes and answers nothing.
    amp.loseFrames(1);
    QCOMPARE(exchange(amp, AmplifierFrame::build(0xB7, 0x00, 0x0C, floatBytes(-9.0f))), QByteArray());
    QVERIFY(amp.received().last().lost);
    QVERIFY(amp.state().masterVolume() != -9.0f);
    // Unanswered frames are understood: the write takes effect.
    amp.leaveUnanswered(2);
    // Two frames are covered, this write and the heartbeat after it; the third exchange is
    // answered again and shows the new volume at data bytes 3 to 6.
    QCOMPARE(exchange(amp, AmplifierFrame::build(0xB7, 0x00, 0x0C, floatBytes(-8.0f))), QByteArray());
    QCOMPARE(exchange(amp, beat), QByteArray());
    QCOMPARE(amp.state().masterVolume(), -8.0f);
    QCOMPARE(exchange(amp, beat).mid(7), QByteArray(good.mid(7)).replace(3, 4, floatBytes(-8.0f)));

    // One reply late holds back the one behind it, which was due at once.
    amp.delayNextReply(150);
    QCOMPARE(exchange(amp, beat), QByteArray());
    QCOMPARE(exchange(amp, QByteArray::fromHex("E0A20500B7000311AB")), QByteArray());
    QCOMPARE(amp.pendingReplies(), 2);
    QTest::qWait(200);
    quint8 in[257] = {};
    QCOMPARE(amp.getInputReport(in, 257), 257);
    // in[1] is the low length byte of the heartbeat reply and in[3] below the first byte of the
    // second one, so the order is checked along with the arrival.
    QCOMPARE(int(in[1]), good.size());
    QCOMPARE(amp.getInputReport(in, 257), 257);
    QCOMPARE(int(in[3]), 0xEE);

    // The version text alone: 7 header bytes and "V1.00".
    amp.setFirmwareVersion("V1.00");
    amp.setShortVersionReply(true);
    QCOMPARE(exchange(amp, QByteArray::fromHex("E0A20400B0000999")), QByteArray(7, '\0') + "V1.00");

    // A read that waits as long as it is told, then fails.
    amp.setReportReads(SimulatedAmplifier::ReportReads::Block, 120);
    QElapsedTimer took;
    took.start();
    QCOMPARE(amp.getInputReport(in, 257), -1);
    // Ten milliseconds of slack for timer rounding.
    QVERIFY(took.elapsed() >= 110);
}

void TestSimulatedAmplifier::refusedReadsAndBootSilence()
{
    SimulatedAmplifier amp;
    const QByteArray beat = QByteArray::fromHex("E0A20400B00015A5");
    amp.setRefuseReads(true);
    QCOMPARE(exchange(amp, beat), QByteArray::fromHex("EE55"));
    amp.setRefuseReads(false);
    amp.setVaryingHeaders(true);
    const QByteArray a = exchange(amp, beat);
    const QByteArray b = exchange(amp, beat);
    QCOMPARE(a.mid(7), b.mid(7));
    QVERIFY(a.left(7) != b.left(7));
    // A varying header that began with EE could be taken for an acknowledgement or a refusal.
    QVERIFY(quint8(a[0]) != 0xEE && quint8(b[0]) != 0xEE);
    amp.bootFor(150);
    QCOMPARE(exchange(amp, beat), QByteArray());
    QTest::qWait(200);
    QCOMPARE(exchange(amp, beat).mid(7), a.mid(7));
    // One refused read, two with varying headers, one during the boot and one after it: the
    // unanswered frame counts too.
    QCOMPARE(amp.frameCount(), 5);
}

void TestSimulatedAmplifier::jitterKeepsTheOrder()
{
    SimulatedAmplifier amp;
    amp.setReplyDelayMs(20);
    // With up to 100 ms of jitter on 20 ms of delay, a later reply may draw a shorter latency than
    // an earlier one; they must still come out in the order written.
    amp.setReplyJitterMs(100);
    amp.addFrameHandler([](const AmplifierFrame& f, QList<QByteArray>* replies) {
        replies->append(QByteArray::fromHex("EEBB") + f.payload);
        return true;
    });
    QByteArray report(257, '\0');
    for (int i = 0; i < 6; ++i) {
        const QByteArray frame = AmplifierFrame::build(0xB7, 0x00, 0x0D, QByteArray(1, char(i)));
        report.replace(1, frame.size(), frame);
        amp.outputReport(reinterpret_cast<const quint8*>(report.constData()), report.size());
    }
    quint8 in[257] = {};
    QCOMPARE(amp.getInputReport(in, 257), -1);  // none before its latency
    QList<int> order;
    QVERIFY(QTest::qWaitFor([&] {
        // The handler's reply is EE BB and the payload, so the frame's number is reply byte 2,
        // which is byte 5 of the report.
        if (amp.getInputReport(in, 257) == 257)
            order << in[5];
        return order.size() == 6;
    }, 5000));
    QCOMPARE(order, (QList<int>{0, 1, 2, 3, 4, 5}));
}

void TestSimulatedAmplifier::reportReads_data()
{
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("secondRead");  // what a read with nothing new gives: -1 fails, 0 an empty report
    QTest::newRow("fails when nothing is new") << int(SimulatedAmplifier::ReportReads::FailWhenNothingNew) << -1;
    QTest::newRow("empty report when nothing is new") << int(SimulatedAmplifier::ReportReads::EmptyWhenNothingNew) << 0;
    QTest::newRow("blocks, then fails") << int(SimulatedAmplifier::ReportReads::Block) << -1;
}

void TestSimulatedAmplifier::reportReads()
{
    QFETCH(int, reads);
    QFETCH(int, secondRead);
    SimulatedAmplifier amp;
    amp.setReportReads(SimulatedAmplifier::ReportReads(reads));
    const QByteArray beat = QByteArray::fromHex("E0A20400B00015A5");
    const QByteArray first = exchange(amp, beat);
    QCOMPARE(first.size(), 14);
    quint8 in[257] = {};
    QElapsedTimer took;
    took.start();
    const int n = amp.getInputReport(in, 257);
    // Folds a read that gave bytes to 0 and a failed one to -1, to match the column; size and
    // content are checked below.
    QCOMPARE(n > 0 ? 0 : -1, secondRead);
    if (n > 0) {
        QCOMPARE(n, 257);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(in), 257), QByteArray(257, '\0'));
    }
    if (reads == int(SimulatedAmplifier::ReportReads::Block)) {
        QVERIFY(took.elapsed() >= SimulatedAmplifier::BLOCK_MS - 10);
        // A reply that becomes due while it waits is returned then.
        amp.setReplyDelayMs(50);
        QByteArray report(257, '\0');
        report.replace(1, beat.size(), beat);
        amp.outputReport(reinterpret_cast<const quint8*>(report.constData()), report.size());
        // Holds only while BLOCK_MS is longer than the 50 ms delay.
        QCOMPARE(amp.getInputReport(in, 257), 257);
    }
    // exchange reads once, the timed read is the second, and the Block case adds a third.
    QCOMPARE(amp.inputReportReads(), reads == int(SimulatedAmplifier::ReportReads::Block) ? 3 : 2);
}

void TestSimulatedAmplifier::rePlugKeepsTheNode()
{
    auto hid = SimulatedHidBackend::install();
    auto first = hid->plugAmplifier();
    auto second = hid->plugAmplifier();
    const QString path = hid->pathOf(first);
    QVERIFY(path != hid->pathOf(second));
    hid->unplug(first);
    // The second amplifier keeps its own path, so an equal path here means the node freed by
    // unplug was given out again.
    auto again = hid->plugAmplifier();
    QCOMPARE(hid->pathOf(again), path);
    SimulatedHidBackend::uninstall();
}

void TestSimulatedAmplifier::featureReportsAreLoggedAndHandled()
{
    SimulatedAmplifier amp;
    QByteArray seen;
    amp.setFeatureHandler([&](const QByteArray& report) { seen = report; });
    const quint8 enterBootLoader[2] = {0x00, 0x55};
    QCOMPARE(amp.featureReport(enterBootLoader, 2), 2);
    QCOMPARE(seen, QByteArray::fromHex("0055"));
    QCOMPARE(amp.featureReports(), QList<QByteArray>{QByteArray::fromHex("0055")});
    QCOMPARE(amp.frameCount(), 0);
}

QTEST_GUILESS_MAIN(TestSimulatedAmplifier)
#include "test_simulated_amplifier.moc"
