// Each transfer step takes only its own reply: an earlier write answered
// late, past the give-up time, must not make a refused step look
// acknowledged, and a send delay must not leave a reply unread behind it.
// Through the whole device link against the simulated amplifier.
#include "DeviceLinkFixture.h"
#include "FirmwareFiles.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/TransferFile.h"
#include "device/VirtualDeviceManager.h"
#include "tests/support/SimulatedTransfers.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// No heartbeat or connect check: every frame is one the test asked for or a
// transfer made.
VirtualDeviceRV278Executor::Timings quiet()
{
    VirtualDeviceRV278Executor::Timings t;
    t.heartbeatMs = 600000;
    t.connectCheckMs = 600000;
    t.coalesceMs = 5;
    t.rereadMs = 50;
    return t;
}

QList<int> values(const DeviceLinkFixture& f, int type)
{
    QList<int> out;
    for (const DeviceLinkFixture::Result& r : f.results)
        if (r.type == type)
            out << r.value;
    return out;
}

// The reply to the first frame the predicate picks comes ms later than it
// would; those behind it wait for it.
void delayReplyTo(SimulatedAmplifier& amp, int ms, std::function<bool(const AmplifierFrame&)> pick)
{
    auto done = std::make_shared<bool>(false);
    SimulatedAmplifier* raw = &amp;
    amp.addFrameHandler([raw, ms, pick, done](const AmplifierFrame& fr, QList<QByteArray>*) {
        if (!*done && pick(fr)) {
            *done = true;
            raw->delayNextReply(ms);
        }
        return false;
    });
}

// "00 05 B7 +0 ms (1 bytes) ..." for a test log.
QString wireLog(const DeviceLinkFixture& f, int from, quint8 lo)
{
    const QList<SimulatedAmplifier::Received> log = f.receivedSince(from);
    if (log.isEmpty())
        return QString();
    QStringList out;
    for (const SimulatedAmplifier::Received& r : log)
        if (r.frame.addressLo == lo)
            out << QStringLiteral("%1@%2").arg(r.frame.command == 0xB0 ? "R" : "W").arg(r.atMs - log.first().atMs);
    return out.join(' ');
}

}  // namespace

class TestTransferReplies : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void refusedLastChunkAfterALateAcknowledgement_data();
    void refusedLastChunkAfterALateAcknowledgement();
    void refusedArchiveWriteAfterALateReply();
    void firmwareStepsTakeTheirOwnReplies_data();
    void firmwareStepsTakeTheirOwnReplies();
};

void TestTransferReplies::refusedLastChunkAfterALateAcknowledgement_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::newRow("0.6 s late") << 600;
    QTest::newRow("1.2 s late") << 1200;
    QTest::newRow("1.6 s late") << 1600;
}

// The master volume is set, its acknowledgement comes late, and the user
// loads a mode file whose last chunk the amplifier refuses: the upload is
// reported failed, once, and the pages are read again.
void TestTransferReplies::refusedLastChunkAfterALateAcknowledgement()
{
    QFETCH(int, lateMs);
    DeviceLinkFixture f(quiet());
    auto transfers = SimulatedTransfers::install(*f.amp);
    transfers->refuseModeWrite(20);  // the size word, then 19 chunks
    QVERIFY(f.connectAndRead());
    delayReplyTo(*f.amp, lateMs, [](const AmplifierFrame& fr) { return fr.addressLo == 0x0C; });
    const int from = f.amp->frameCount();
    f.send(f.write(12 /* master volume */, 4 /* float */, DeviceLinkFixture::floatBytes(-3.0f)));
    QVERIFY(f.amp->waitForFrames(from + 1));
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, QStringLiteral(":/res/tr/Default_HLPF_data.dat"));
    QTRY_VERIFY_WITH_TIMEOUT(f.framesTo(0x00, 0x05).size() == 20, 30000);
    QVERIFY(f.waitResult(RESULT_MODE_FILE_UPLOAD_FAILED, -1, 10000));
    const int failedAt = f.results.last().atMs;
    // The read-back: the channel names and the records again.
    QTRY_VERIFY_WITH_TIMEOUT(!wireLog(f, from, 0x65).isEmpty(), 10000);
    QTest::qWait(300);
    qInfo("volume writes %s; mode-file writes %s (ms from the first volume write); failure "
          "reported at %d ms of the fixture's clock; chunk flags taken: %d",
          qPrintable(wireLog(f, from, 0x0C)), qPrintable(wireLog(f, from, 0x05)), failedAt,
          int(transfers->modeChunkFlags().size()));
    QCOMPARE(f.countResults(RESULT_MODE_FILE_UPLOAD_FAILED), 1);
    QVERIFY(!transfers->modeChunkFlags().contains(1));
    QCOMPARE(f.framesTo(0x00, 0x05).size(), 20);  // each step once
}

// The mute before an archive import is acknowledged 1.6 s late, and the
// amplifier refuses the import's last write: the import is reported failed,
// never finished, and the amplifier is unmuted.
void TestTransferReplies::refusedArchiveWriteAfterALateReply()
{
    DeviceLinkFixture f(quiet());
    auto transfers = SimulatedTransfers::install(*f.amp);
    QVERIFY(f.connectAndRead());
    delayReplyTo(*f.amp, 1600, [](const AmplifierFrame& fr) { return fr.addressLo == 0x0D; });
    transfers->refuseArchiveRequest(222);
    QByteArray archive(52904, '\0');
    for (int i = 128; i < archive.size(); ++i)
        archive[i] = char(i % 251);
    const QString in = m_dir.filePath("import.bin");
    QVERIFY(TransferFile::writeFile(in, archive));
    const int from = f.amp->frameCount();
    f.systemFunc(SYSTEM_IMPORT_ARCHIVE, in);
    QTRY_VERIFY_WITH_TIMEOUT(values(f, RESULT_IMPORT_PROGRESS).contains(-1)
                                 || values(f, RESULT_IMPORT_PROGRESS).contains(-2),
                             120000);
    QTRY_VERIFY_WITH_TIMEOUT(f.framesTo(0x00, 0x0D).size() >= 2, 10000);
    QTest::qWait(300);
    const QList<SimulatedAmplifier::Received> log = f.receivedSince(from);
    qInfo("mute writes %s; %d archive writes, the first at %lld ms, the last at %lld ms; "
          "progress ended %d",
          qPrintable(wireLog(f, from, 0x0D)), int(f.framesTo(0x00, 0xF1).size()),
          f.framesTo(0x00, 0xF1).isEmpty() ? -1LL : [&]() {
              for (const auto& r : log)
                  if (r.frame.addressLo == 0xF1)
                      return r.atMs - log.first().atMs;
              return -1LL;
          }(),
          log.last().atMs - log.first().atMs, values(f, RESULT_IMPORT_PROGRESS).last());
    QVERIFY(!values(f, RESULT_IMPORT_PROGRESS).contains(-1));
    QCOMPARE(values(f, RESULT_IMPORT_PROGRESS).count(-2), 1);
    QCOMPARE(f.framesTo(0x00, 0xF1).size(), 222);
    QCOMPARE(f.framesTo(0x00, 0x0D).last().payload, QByteArray(1, '\0'));
}

void TestTransferReplies::firmwareStepsTakeTheirOwnReplies_data()
{
    QTest::addColumn<int>("latencyMs");
    QTest::newRow("answered at once") << 0;
    QTest::newRow("150 ms") << 150;
    QTest::newRow("300 ms") << 300;
}

// The device-driven firmware transfer with every reply late: each poll and
// block goes out once and takes its own reply, and the transfer ends with
// the amplifier's status.
void TestTransferReplies::firmwareStepsTakeTheirOwnReplies()
{
    QFETCH(int, latencyMs);
    VirtualDeviceRV278Executor::Timings t = quiet();
    t.heartbeatMs = 800;  // stopped by the transfer
    DeviceLinkFixture f(t);
    auto transfers = SimulatedTransfers::install(*f.amp);
    const QByteArray image = FirmwareFiles::actImage(1000);
    transfers->setFirmwareImageSize(image.size());
    transfers->setFirmwareBlockSize(247);  // 5 blocks
    transfers->setFirmwareBusyPolls(2);
    transfers->setFirmwareStatus(0x33);
    f.amp->setReplyDelayMs(latencyMs);
    QVERIFY(f.connectAndRead(30000));
    const QString path = m_dir.filePath("image.bin");
    QVERIFY(TransferFile::writeFile(path, image));
    const int from = f.amp->frameCount();
    f.systemFunc(SYSTEM_FIRMWARE_UPGRADE, path);
    QTRY_VERIFY_WITH_TIMEOUT(f.countResults(RESULT_FIRMWARE) > 0, 60000);
    QTest::qWait(1500);
    int polls = 0, blocks = 0;
    for (const AmplifierFrame& fr : f.framesTo(0x00, 0x0A)) {
        polls += fr.command == 0xB0;
        blocks += fr.command == 0xB7 && fr.payload.size() > 1;
    }
    qInfo("firmware frames %s (ms from the start); result %d", qPrintable(wireLog(f, from, 0x0A)),
          values(f, RESULT_FIRMWARE).value(0));
    QCOMPARE(values(f, RESULT_FIRMWARE), QList<int>{0x33});
    QCOMPARE(transfers->firmwareReceived(), image);
    // Two busy answers, a poll after each of the five blocks: the last one
    // is answered with the status.
    QCOMPARE(transfers->firmwarePolls(), 2 + 1 + 5);
    QCOMPARE(polls, 2 + 1 + 5);
    QCOMPARE(blocks, 5);
    QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
}

QTEST_GUILESS_MAIN(TestTransferReplies)
#include "test_transfer_replies.moc"
