// Device-driven firmware transfer: the poll loop and its bounds checks.
#include "FirmwareFiles.h"
#include "RecordingHost.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/DeviceTransfers.h"
#include "device/TransferFile.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// The amplifier's answer to a poll: letter at byte 7, then its fields.
QByteArray answer(char letter, quint32 offset = 0, quint32 length = 0)
{
    QByteArray r(7, '\0');
    r.append(letter);
    r.append(FirmwareFiles::u32(offset));
    r.append(FirmwareFiles::u32(length));
    return r;
}
QByteArray done(quint8 status)
{
    QByteArray r(7, '\0');
    r.append('W');
    r.append(char(status));
    return r;
}
}

class TestFirmwareTransfer : public QObject
{
    Q_OBJECT
private:
    // Starts a transfer of image and answers the start with an acknowledgement.
    // owed: the answers the link still owed when it took the acknowledgement.
    void start(RecordingHost &host, DeviceTransfers &t, const QByteArray &image, int owed = 0)
    {
        QVERIFY(TransferFile::writeFile(m_dir.filePath("fw.bin"), image));
        SystemData req;
        req.type = SYSTEM_FIRMWARE_UPGRADE;
        req.setPath(m_dir.filePath("fw.bin"));
        QVERIFY(t.handleSystemFunction(&req));
        QCOMPARE(int(host.requests.size()), 1);
        std::unique_ptr<RequestData> r = host.take();
        r->owedAhead = owed;
        const QByteArray ack = RecordingHost::ack();
        t.handleReply(*r, RecordingHost::bytes(ack), ack.size());
    }
    std::unique_ptr<RequestData> answerLast(RecordingHost &host, DeviceTransfers &t, const QByteArray &reply)
    {
        std::unique_ptr<RequestData> r = host.take();
        t.handleReply(*r, RecordingHost::bytes(reply), reply.size());
        return r;
    }
    static bool isPoll(const RequestData &r)
    {
        return r.moduleId == 10 && r.command == CMD_READ && r.payloadType == PAYLOAD_U8 && r.payload[0] == 'V';
    }
    QTemporaryDir m_dir;

private slots:
    void notConnectedSendsNothing();
    void pollLoop();
    void badImage_data();
    void badImage();
    void blockBounds_data();
    void blockBounds();
    void refusalStops_data();
    void refusalStops();
    void blockAnsweredWithNextRequest();
    void lostOrUnknownAnswers_data();
    void lostOrUnknownAnswers();
};

void TestFirmwareTransfer::notConnectedSendsNothing()
{
    RecordingHost host;
    host.connected = false;
    DeviceTransfers t(&host);
    SystemData req;
    req.type = SYSTEM_FIRMWARE_UPGRADE;
    req.setPath("whatever");
    QVERIFY(t.handleSystemFunction(&req));
    QVERIFY(host.requests.empty());
    QVERIFY(host.results.empty());
    QVERIFY(host.heartbeat.empty());
}

void TestFirmwareTransfer::pollLoop()
{
    const QByteArray image = FirmwareFiles::actImage(1000);
    RecordingHost host;
    DeviceTransfers t(&host);
    QVERIFY(TransferFile::writeFile(m_dir.filePath("fw.bin"), image));
    SystemData req;
    req.type = SYSTEM_FIRMWARE_UPGRADE;
    req.setPath(m_dir.filePath("fw.bin"));
    t.handleSystemFunction(&req);
    QCOMPARE(host.heartbeat, std::vector<bool>{false});
    QCOMPARE(host.last().moduleId, 10);
    QCOMPARE(int(host.last().command), int(CMD_WRITE));
    QCOMPARE(int(host.last().payload[0]), int('U'));
    answerLast(host, t, RecordingHost::ack());
    QVERIFY(isPoll(host.last()));

    for (int i = 0; i < 3; ++i) { // busy: poll again
        answerLast(host, t, answer('X'));
        QCOMPARE(int(host.requests.size()), 1);
        QVERIFY(isPoll(host.last()));
    }
    answerLast(host, t, answer('V', 0, 200));
    RequestData &block = host.last();
    QCOMPARE(block.payloadType, int(PAYLOAD_FIRMWARE_BLOCK));
    QCOMPARE(int(block.command), int(CMD_WRITE));
    QCOMPARE(block.firmwareLength, 201);
    QCOMPARE(int(block.payload[0]), int('V'));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(block.payload + 1), 200), image.left(200));
    answerLast(host, t, RecordingHost::ack());
    QVERIFY(isPoll(host.last()));
    answerLast(host, t, answer('V', 753, 247)); // the last bytes, a full frame
    QCOMPARE(host.last().firmwareLength, 248);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(host.last().payload + 1), 247), image.mid(753));
    answerLast(host, t, RecordingHost::ack());
    answerLast(host, t, done(0x42));
    QVERIFY(host.requests.empty());
    QCOMPARE(host.resultValues(RESULT_FIRMWARE), QList<int>{0x42});
    QCOMPARE(host.heartbeat, (std::vector<bool>{false, true}));
    QCOMPARE(t.firmware().state(), FirmwareTransfer::Idle);
}

void TestFirmwareTransfer::badImage_data()
{
    QTest::addColumn<QByteArray>("image");
    QByteArray tag = FirmwareFiles::actImage(100);
    tag[7] = '1';
    QTest::newRow("eighth byte") << tag;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("too large") << FirmwareFiles::actImage(2500001);
}

void TestFirmwareTransfer::badImage()
{
    QFETCH(QByteArray, image);
    RecordingHost host;
    DeviceTransfers t(&host);
    start(host, t, image);
    QVERIFY(host.requests.empty());
    QCOMPARE(host.resultValues(RESULT_FIRMWARE), QList<int>{-1});
    QCOMPARE(host.heartbeat, (std::vector<bool>{false, true}));
}

void TestFirmwareTransfer::blockBounds_data()
{
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<quint32>("length");
    QTest::newRow("past end") << 900u << 101u;
    QTest::newRow("offset outside") << 1000u << 1u;
    QTest::newRow("wraps") << 0xFFFFFFF0u << 0x20u;
    QTest::newRow("longer than a frame") << 0u << 248u;
}

void TestFirmwareTransfer::blockBounds()
{
    QFETCH(quint32, offset);
    QFETCH(quint32, length);
    RecordingHost host;
    DeviceTransfers t(&host);
    start(host, t, FirmwareFiles::actImage(1000));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("firmware block request refused"));
    std::unique_ptr<RequestData> poll = answerLast(host, t, answer('V', offset, length));
    QVERIFY(host.requests.empty());
    QCOMPARE(host.resultValues(RESULT_FIRMWARE), QList<int>{-2});
    QCOMPARE(host.heartbeat.back(), true);
    // After the refusal the transfer has stopped: further answers send nothing.
    t.handleReply(*poll, RecordingHost::bytes(answer('V', 0, 10)), 16);
    QVERIFY(host.requests.empty());
}

void TestFirmwareTransfer::refusalStops_data()
{
    QTest::addColumn<int>("step"); // 0 start, 1 poll, 2 block
    QTest::newRow("start") << 0;
    QTest::newRow("poll") << 1;
    QTest::newRow("block") << 2;
}

void TestFirmwareTransfer::refusalStops()
{
    QFETCH(int, step);
    RecordingHost host;
    DeviceTransfers t(&host);
    QVERIFY(TransferFile::writeFile(m_dir.filePath("fw.bin"), FirmwareFiles::actImage(1000)));
    SystemData req;
    req.type = SYSTEM_FIRMWARE_UPGRADE;
    req.setPath(m_dir.filePath("fw.bin"));
    t.handleSystemFunction(&req);
    if (step >= 1)
        answerLast(host, t, RecordingHost::ack());
    if (step >= 2)
        answerLast(host, t, answer('V', 0, 10));
    // A refusal that also looks like a block request must not send a block.
    QByteArray refusal = answer('V', 0, 10);
    refusal[0] = char(0xEE);
    refusal[1] = 0x55;
    std::unique_ptr<RequestData> last = answerLast(host, t, refusal);
    QVERIFY(host.requests.empty());
    QCOMPARE(host.resultValues(RESULT_FIRMWARE), QList<int>{1});
    QCOMPARE(host.heartbeat.back(), true);
    t.handleReply(*last, RecordingHost::bytes(answer('X')), 8);
    QVERIFY(host.requests.empty());
}

void TestFirmwareTransfer::blockAnsweredWithNextRequest()
{
    const QByteArray image = FirmwareFiles::actImage(600);
    RecordingHost host;
    DeviceTransfers t(&host);
    start(host, t, image);
    answerLast(host, t, answer('V', 0, 100));
    answerLast(host, t, answer('V', 100, 50)); // the amplifier asks again at once
    QCOMPARE(host.last().payloadType, int(PAYLOAD_FIRMWARE_BLOCK));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(host.last().payload + 1), 50), image.mid(100, 50));
}

// Each request the transfer makes gets the next answer of the script:
// "ack", "V<offset>" (an ask for 100 bytes there), "X", "W<status>", "?" (a
// data reply of no known kind), "lost" (the request comes back timed out).
// Each reply carries the answers the link still owes, as the link counts
// them: one more for each block given up, or "@n" after a step. A block goes
// only where it was asked, never again blindly: where its answer is lost or
// unknown a poll asks what the amplifier wants now. An ask for bytes a block
// has carried, while answers are owed, may be a late answer: it is acted on
// once as many poll answers in a row ask for it as are owed, plus one.
void TestFirmwareTransfer::lostOrUnknownAnswers_data()
{
    QTest::addColumn<int>("startOwed");  // owed when the start was acknowledged
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("sent");  // after the start: P a poll, B<offset> a block
    QTest::addColumn<int>("result");    // 0: none yet
    QTest::newRow("block's answer lost")
        << 0 << QStringList{"V0", "lost", "V100", "ack", "W51"} << "P B0 P B100 P" << 51;
    QTest::newRow("asked back to 100, that ask lost")
        << 0 << QStringList{"V0", "V100", "V200", "lost", "V100", "V100", "V300", "W51"}
        << "P B0 B100 B200 P P B100 B300" << 51;
    QTest::newRow("asked back to the tag, that ask lost")
        << 0 << QStringList{"V0", "V100", "lost", "V0", "V0", "V200", "W51"}
        << "P B0 B100 P P B0 B200" << 51;
    QTest::newRow("a block's answer lost twice, each ask after it confirmed")
        << 0 << QStringList{"V0", "lost", "V0", "V0", "lost", "V0", "V0", "V0", "ack", "W51"}
        << "P B0 P P B0 P P P B0 P" << 51;
    // With nothing owed every answer is the amplifier's own.
    QTest::newRow("a block asked for again, nothing owed")
        << 0 << QStringList{"V0", "V100", "V100", "V200", "W51"} << "P B0 B100 B100 B200" << 51;
    QTest::newRow("asked back, nothing owed")
        << 0 << QStringList{"V0", "V100", "V0", "V100", "V200", "W51"} << "P B0 B100 B0 B100 B200"
        << 51;
    QTest::newRow("asked past a gap: fresh bytes")
        << 0 << QStringList{"V0", "V300", "W51"} << "P B0 B300" << 51;
    // An answer owed: the block's re-ask may be an earlier step's answer.
    QTest::newRow("a block asked for again, confirmed by two polls")
        << 0 << QStringList{"V0", "V100", "V100@1", "V100", "V100", "V200", "W51"}
        << "P B0 B100 P P B100 B200" << 51;
    QTest::newRow("a block asked for again, the poll asks for the next")
        << 0 << QStringList{"V0", "V100", "V100@1", "V200", "W51"} << "P B0 B100 P B200" << 51;
    QTest::newRow("asked back, a different answer restarts the run")
        << 0 << QStringList{"V0", "V100", "V200", "V0@1", "V0", "V100", "V100", "V300", "W51"}
        << "P B0 B100 B200 P P P B100 B300" << 51;
    QTest::newRow("an ask never confirmed")
        << 0 << QStringList{"V0", "V100", "V0@9", "V0", "V0", "V0", "V0", "V0", "V0", "V0", "V0"}
        << "P B0 B100 P P P P P P P P" << int(FirmwareTransfer::kResultUnconfirmed);
    // What was owed is used up by a reply known to be its request's own: a
    // block's fresh ask, or the first poll's after an acknowledged block.
    QTest::newRow("a block's fresh ask is its own: the next re-ask at once")
        << 0 << QStringList{"V0", "lost", "V100", "V200", "V100", "V300", "W51"}
        << "P B0 P B100 B200 B100 B300" << 51;
    QTest::newRow("the first poll's fresh ask after EE BB is its own")
        << 0 << QStringList{"V0", "lost", "V100", "ack", "V200", "ack", "V100", "ack", "W51"}
        << "P B0 P B100 P B200 P B100 P" << 51;
    QTest::newRow("owed used up since the last own reply: a go-back at once")
        << 0 << QStringList{"V0", "lost", "V100", "V200", "V100@0", "V300", "W51"}
        << "P B0 P B100 B200 B100 B300" << 51;
    QTest::newRow("a poll's fresh ask after a lost answer is not proof")
        << 0 << QStringList{"V0", "lost", "V100", "V0", "V0", "V0", "V200", "W51"}
        << "P B0 P B100 P P B0 B200" << 51;
    // Answers from before the update may still come: the first ask, even for
    // fresh bytes, waits for its run.
    QTest::newRow("start's acknowledgement maybe an earlier write's")
        << 1 << QStringList{"V200", "V0", "V0", "V100", "W51"} << "P P P B0 B100" << 51;
    QTest::newRow("start's acknowledgement maybe an earlier write's, a 'W' first")
        << 1 << QStringList{"W9", "V0", "V0", "ack", "W51"} << "P P P B0 P" << 51;
    QTest::newRow("block answered with no known kind")
        << 0 << QStringList{"V0", "?", "V100", "ack", "W7"} << "P B0 P B100 P" << 7;
    QTest::newRow("'W' after a lost answer")
        << 0 << QStringList{"V0", "lost", "W51"} << "P B0 P" << 51;
    QTest::newRow("one block unanswered four times")
        << 0 << QStringList{"V0", "lost", "V0@0", "?", "V0@0", "lost", "V0@0", "lost"}
        << "P B0 P B0 P B0 P B0" << -5;
    QTest::newRow("an ask for another block counts anew")
        << 0 << QStringList{"V0",     "lost", "V0@0",   "lost", "V0@0", "lost",
                            "V100@0", "lost", "V100@0", "ack",  "W51"}
        << "P B0 P B0 P B0 P B100 P B100 P" << 51;
    QTest::newRow("busy between lost answers counts anew")
        << 0 << QStringList{"V0",   "lost", "X",    "V0@0", "lost", "X",
                            "V0@0", "lost", "V0@0", "lost", "V0@0", "ack"}
        << "P B0 P P B0 P P B0 P B0 P B0" << 0;
    QTest::newRow("polls answered with no known kind four times")
        << 0 << QStringList{"?", "?", "?", "?"} << "P P P P" << -5;
    QTest::newRow("poll unanswered: the link is lost")
        << 0 << QStringList{"V0", "ack", "lost"} << "P B0 P" << -3;
    // An amplifier that asks for the block it just got, over and over.
    QTest::newRow("one block asked for after each copy")
        << 0
        << QStringList{"V0", "V100", "V100", "V100", "V100", "V100", "V100", "V100", "V100", "V100"}
        << "P B0 B100 B100 B100 B100 B100 B100 B100 B100"
        << int(FirmwareTransfer::kResultBlockRejected);
    QTest::newRow("one block asked for three times more, then taken")
        << 0 << QStringList{"V0", "V100", "V100", "V100", "V100", "V200", "W51"}
        << "P B0 B100 B100 B100 B100 B200" << 51;
}

void TestFirmwareTransfer::lostOrUnknownAnswers()
{
    QFETCH(int, startOwed);
    QFETCH(QStringList, script);
    QFETCH(QString, sent);
    QFETCH(int, result);
    const QByteArray image = FirmwareFiles::actImage(1000);
    RecordingHost host;
    DeviceTransfers t(&host);
    start(host, t, image, startOwed);
    int owed = startOwed;
    QStringList log;
    for (QString step : script) {
        QCOMPARE(int(host.requests.size()), 1);
        std::unique_ptr<RequestData> r = host.take();
        const bool block = r->payloadType == PAYLOAD_FIRMWARE_BLOCK;
        if (block) {
            if (!log.last().startsWith('V'))
                QFAIL(qPrintable("a block written without an ask, after " + log.join(' ')));
            const int offset = log.last().mid(1).toInt();
            QCOMPARE(QByteArray(reinterpret_cast<char *>(r->payload + 1), r->firmwareLength - 1),
                     image.mid(offset, 100));
        } else {
            QVERIFY(isPoll(*r));
        }
        const int at = step.indexOf('@');
        if (at > 0) {
            owed = step.mid(at + 1).toInt();
            step.truncate(at);
        }
        log << (block ? QStringLiteral("B") : QStringLiteral("P")) << step;
        QByteArray reply;
        if (step == "lost") {
            // Only a block's answer may be lost on a link that stands; the
            // link gives its count up.
            QCOMPARE(t.handleTimeout(*r), block);
            ++owed;
            continue;
        }
        if (step == "ack")
            reply = RecordingHost::ack();
        else if (step == "?")
            reply = QByteArray(7, '\0');
        else if (step.startsWith('V'))
            reply = answer('V', step.mid(1).toUInt(), 100);
        else if (step.startsWith('W'))
            reply = done(quint8(step.mid(1).toInt()));
        else
            reply = answer(step.at(0).toLatin1());
        r->owedAhead = owed;
        t.handleReply(*r, RecordingHost::bytes(reply), reply.size());
    }
    QStringList shape;
    for (int i = 0; i < log.size(); i += 2) {
        const QString asked = i > 0 && log[i - 1].startsWith('V') ? log[i - 1].mid(1) : QString();
        shape << (log[i] == "B" ? "B" + asked : log[i]);
    }
    QCOMPARE(shape.join(' '), sent);
    if (result == 0) {
        QCOMPARE(int(host.requests.size()), 1);
        QVERIFY(host.results.empty());
        return;
    }
    QVERIFY(host.requests.empty());
    QCOMPARE(host.resultValues(RESULT_FIRMWARE), QList<int>{result});
    // The heartbeat is back but where the link is lost.
    QCOMPARE(host.heartbeat.back(), result != -3);
}

QTEST_GUILESS_MAIN(TestFirmwareTransfer)
#include "test_firmware_transfer.moc"
