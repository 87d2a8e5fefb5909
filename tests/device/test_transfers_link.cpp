// The transfers through the real device link (executor, send path, HID
// worker) against the simulated amplifier's transfer handlers.
#include "DeviceLinkFixture.h"
#include "FirmwareFiles.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/ArchiveTransfer.h"
#include "device/TransferFile.h"
#include "device/VirtualDeviceManager.h"
#include "tests/support/SimulatedTransfers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
VirtualDeviceRV278Executor::Timings fast()
{
    // The other timings keep their defaults; a test that needs a quicker heartbeat or a later
    // connection check changes its own copy before it builds the fixture.
    VirtualDeviceRV278Executor::Timings t;
    t.coalesceMs = 5;
    t.rereadMs = 50;
    return t;
}

QByteArray archiveFile()
{
    // The first 128 bytes stay zero. From there on, i * 7 alone would repeat every 256 bytes, so a
    // chunk stored at a wrong offset could go unnoticed; i / 97 shifts the pattern. Byte 128 is
    // (896 + 1) & 0xFF = 129, while byte 384 is (2688 + 3) & 0xFF = 131.
    QByteArray b(52904, '\0');
    for (int i = 128; i < b.size(); ++i)
        b[i] = char((i * 7 + i / 97) & 0xFF);
    return b;
}

QList<int> values(const DeviceLinkFixture &f, int type)
{
    // Values keep the order in which the results arrived, and the list is empty while none of this
    // type has come. The archive tests search it for -1, the end of a good transfer, because
    // waitResult cannot ask for that value.
    QList<int> out;
    for (const DeviceLinkFixture::Result &r : f.results)
        if (r.type == type)
            out << r.value;
    return out;
}
}

// Each test builds its own fixture and installs its own transfer handlers, so nothing carries over
// on the simulated amplifier. The temporary directory is shared by the whole run, so a test that
// checks whether a file exists needs a name no other test or row writes.
class TestTransfersLink : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void defaultModeFileUpload();
    void archiveExport();
    void archiveImportTimeoutUnmutes();
    void archiveExportOfWrongChunksFails_data();
    void archiveExportOfWrongChunksFails();
    void firmwarePollLoop_data();
    void firmwarePollLoop();
    void firmwareBlockOutsideImage();
    void firmwarePollRefused();
    void uploadsLandWholeUnderLatency_data();
    void uploadsLandWholeUnderLatency();
    void archiveImportLandsWholeUnderLatency();
    void modeFileUploadFailureIsReported_data();
    void modeFileUploadFailureIsReported();
    void uploadAfterALostAcknowledgement_data();
    void uploadAfterALostAcknowledgement();
    void uploadCutShortByTheLinkIsReported_data();
    void uploadCutShortByTheLinkIsReported();
};

void TestTransfersLink::defaultModeFileUpload()
{
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    QVERIFY(f.connectAndRead());
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, QStringLiteral(":/res/tr/Default_HLPF_data.dat"));
    // Flag 1 comes with the last chunk, so its arrival means that the whole file has been sent.
    QTRY_VERIFY_WITH_TIMEOUT(transfers->modeChunkFlags().contains(1), 15000);
    QFile file(":/res/tr/Default_HLPF_data.dat");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(transfers->announcedModeSize(), 2397u);
    QList<int> lengths;
    // 2397 bytes make 18 full chunks of 128, which is 2304, and a last one of 93.
    for (int i = 0; i < 18; ++i)
        lengths << 128;
    lengths << 93;
    QCOMPARE(transfers->modeChunkLengths(), lengths);
    QCOMPARE(transfers->modeFile(), file.readAll());
    // These are exact counts, so a result sent twice fails here just as a missing one does.
    QCOMPARE(f.countResults(RESULT_CHANNEL_DATA), 8);
    QCOMPARE(f.countResults(RESULT_SOURCE_VOLUME), 6);
    QCOMPARE(f.countResults(RESULT_SOURCE_SWITCH), 5);
    QCOMPARE(f.countResults(RESULT_CHANNEL_NAME), 8);
    // The last chunk's acknowledgement is followed by the read-back.
    const int namesBefore = f.framesTo(0x00, 0x65).size();
    // The count taken after the last chunk is the base, so frames from the first read at
    // connection do not satisfy this wait.
    QTRY_VERIFY_WITH_TIMEOUT(f.framesTo(0x00, 0x65).size() > namesBefore, 10000);
}

void TestTransfersLink::archiveExport()
{
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    const QByteArray archive = archiveFile();
    // The content is set before the link comes up, so that it is in place when the export asks for
    // its first chunk.
    transfers->setArchive(archive);
    QVERIFY(f.connectAndRead());

    const QString exported = m_dir.filePath("export.bin");
    f.systemFunc(SYSTEM_EXPORT_ARCHIVE, exported);
    QTRY_VERIFY_WITH_TIMEOUT(values(f, RESULT_EXPORT_PROGRESS).contains(-1), 40000); // -1 also means any value to waitResult
    // An exact count: a chunk read twice would leave the exported file correct but still fail
    // here.
    QCOMPARE(transfers->archiveReads(), 222);
    QFile out(exported);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), archive);
}

void TestTransfersLink::archiveImportTimeoutUnmutes()
{
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    QVERIFY(f.connectAndRead());
    // Silenced after the connection, so the link is up and the import under way when its third
    // request gets no answer.
    transfers->silenceArchiveRequest(3);
    const QString in = m_dir.filePath("import.bin");
    QVERIFY(TransferFile::writeFile(in, archiveFile()));
    f.systemFunc(SYSTEM_IMPORT_ARCHIVE, in);
    // -2 is the failed end of a transfer and -1 the good one; the last check makes sure that both
    // are not reported for the same import.
    QVERIFY(f.waitResult(RESULT_IMPORT_PROGRESS, -2, 20000));
    // The unmute (0) follows the mute (1); the list may still be empty here.
    QTRY_VERIFY_WITH_TIMEOUT(!f.framesTo(0x00, 0x0D).isEmpty()
                                 && f.framesTo(0x00, 0x0D).last().payload == QByteArray(1, '\0'),
                             20000);
    QVERIFY(!values(f, RESULT_IMPORT_PROGRESS).contains(-1));
}

void TestTransfersLink::archiveExportOfWrongChunksFails_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("every reply claims mode 1, start 0") << false;
    QTest::newRow("a chunk goes unanswered") << true;
}

// An export whose chunks do not all arrive ends with -2 and writes no file;
// its progress never passes 100 %.
void TestTransfersLink::archiveExportOfWrongChunksFails()
{
    // Both rows must end alike although the cause differs: in one a reply is missing, in the other
    // replies arrive but do not belong to the chunk that was asked for.
    QFETCH(bool, silent);
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    transfers->setArchive(archiveFile());
    if (silent)
        transfers->silenceArchiveRequest(5);
    else
        transfers->claimArchiveChunk(1, 0);
    QVERIFY(f.connectAndRead());
    // Each row has its own file name. The directory outlives the row, so with a shared name a file
    // left by one row would spoil the check that the other wrote none.
    const QString exported = m_dir.filePath(silent ? "silent.bin" : "wrong.bin");
    f.systemFunc(SYSTEM_EXPORT_ARCHIVE, exported);
    QTRY_VERIFY_WITH_TIMEOUT(values(f, RESULT_EXPORT_PROGRESS).contains(-2), 30000);
    const QList<int> progress = values(f, RESULT_EXPORT_PROGRESS);
    QVERIFY(!progress.contains(-1));
    // Only the upper bound is checked, because the list also holds the final -2. Counting a
    // wrongly labelled chunk again and again would push the progress past 100.
    for (int v : progress)
        QVERIFY2(v <= 100, qPrintable(QString::number(v)));
    QVERIFY(!QFile::exists(exported));
    // One request gets by, then the next is made once and repeated kMaxRetries times before the
    // export gives up. An exact sum shows both that the repeats happen and that they stop.
    if (!silent)
        QCOMPARE(transfers->archiveReads(), 1 + 1 + ArchiveTransfer::kMaxRetries);
}

void TestTransfersLink::firmwarePollLoop_data()
{
    QTest::addColumn<bool>("direct");
    QTest::newRow("blocks acknowledged") << false;
    QTest::newRow("blocks answered by the next request") << true;
}

void TestTransfersLink::firmwarePollLoop()
{
    QFETCH(bool, direct);
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    // The 600-byte image is asked for in blocks of 247, so it takes three: 247, 247 and 106. The
    // short last block checks that the sender does not pad it or read past the end.
    const QByteArray image = FirmwareFiles::actImage(600);
    transfers->setFirmwareImageSize(image.size());
    transfers->setFirmwareBlockSize(247);
    transfers->setFirmwareBusyPolls(1);
    // The final status set here has to come back unchanged as the value of the firmware result.
    transfers->setFirmwareStatus(0x33);
    transfers->answerBlocksWithNextRequest(direct);
    QVERIFY(f.connectAndRead());
    const QString path = m_dir.filePath("image.bin");
    QVERIFY(TransferFile::writeFile(path, image));
    f.systemFunc(SYSTEM_FIRMWARE_UPGRADE, path);
    QVERIFY(f.waitResult(RESULT_FIRMWARE, 0x33, 30000));
    QCOMPARE(transfers->firmwareReceived(), image);
    // A busy answer, then a poll after each acknowledged block.
    QCOMPARE(transfers->firmwarePolls(), direct ? 1 + 1 + 1 : 1 + 3 + 1);
}

void TestTransfersLink::firmwareBlockOutsideImage()
{
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    transfers->setFirmwareImageSize(600);
    // The block would end at 500 + 200 = 700, 100 bytes beyond the image. The link must give up
    // with -2 instead of sending bytes it does not have.
    transfers->askFirmwareBlock(500, 200); // past the end of a 600-byte image
    QVERIFY(f.connectAndRead());
    const QString path = m_dir.filePath("image.bin");
    QVERIFY(TransferFile::writeFile(path, FirmwareFiles::actImage(600)));
    f.systemFunc(SYSTEM_FIRMWARE_UPGRADE, path);
    QVERIFY(f.waitResult(RESULT_FIRMWARE, -2, 20000));
    // The absence of further polls can only be seen by letting time pass; without the wait the
    // count below would be read too early to prove anything.
    QTest::qWait(1500);
    QCOMPARE(transfers->firmwarePolls(), 1); // nothing after the refusal
}

void TestTransfersLink::firmwarePollRefused()
{
    // A bare EE 55 to a poll ends the transfer as refused, and the heartbeat
    // runs again: the link is not lost.
    VirtualDeviceRV278Executor::Timings t = fast();
    // A short heartbeat lets the check at the end see several beats within its five seconds.
    t.heartbeatMs = 800;
    DeviceLinkFixture f(t);
    auto transfers = SimulatedTransfers::install(*f.amp);
    transfers->setFirmwareImageSize(600);
    QVERIFY(f.connectAndRead());
    // The handler belongs to the amplifier it points to, so a plain pointer is enough: the handler
    // is not called once the amplifier is gone.
    SimulatedAmplifier* raw = f.amp.get();
    f.amp->addFrameHandler([raw](const AmplifierFrame& fr, QList<QByteArray>* replies) {
        // Returning false leaves the frame to the other handlers, so the start of the upgrade is
        // answered as usual and just the poll is refused.
        if (fr.addressLo != 0x0A || fr.command != 0xB0)
            return false;
        replies->append(raw->acknowledgement(fr, false));
        return true;
    });
    const QString path = m_dir.filePath("refused.bin");
    QVERIFY(TransferFile::writeFile(path, FirmwareFiles::actImage(600)));
    f.systemFunc(SYSTEM_FIRMWARE_UPGRADE, path);
    // A refusal by the amplifier is reported as 1, apart from the -2 of a transfer that the link
    // itself gives up.
    QVERIFY(f.waitResult(RESULT_FIRMWARE, 1, 20000));
    const int beats = f.framesTo(0x00, 0x15).size();
    // Two new beats are asked for, since a single one could be a leftover; the second shows that
    // the heartbeat is running steadily. At 800 ms apart, five seconds leave ample room.
    QTRY_VERIFY_WITH_TIMEOUT(f.framesTo(0x00, 0x15).size() > beats + 1, 5000);
    QCOMPARE(f.framesTo(0x00, 0x0A).size(), 2);  // start and one poll
    // Still the one connection result from the start, so the refusal did not make the link
    // reconnect.
    QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
}

void TestTransfersLink::uploadsLandWholeUnderLatency_data()
{
    QTest::addColumn<int>("latencyMs");
    QTest::addColumn<int>("jitterMs");
    // The first three rows delay replies evenly; the last also varies the delay, so the gaps
    // between replies are no longer regular.
    QTest::newRow("150 ms") << 150 << 0;
    QTest::newRow("250 ms") << 250 << 0;
    QTest::newRow("400 ms") << 400 << 0;
    QTest::newRow("250 ms, jitter 300 ms") << 250 << 300;
}

// Every reply late: the mode file reaches the amplifier whole, each chunk once.
void TestTransfersLink::uploadsLandWholeUnderLatency()
{
    QFETCH(int, latencyMs);
    QFETCH(int, jitterMs);
    VirtualDeviceRV278Executor::Timings t = fast();
    t.heartbeatMs = 800;
    // Ten minutes is longer than the waits in this test put together, so the connection check does
    // not step in while replies are late. The short heartbeat, in contrast, lets late heartbeat
    // replies fall among those of the upload.
    t.connectCheckMs = 600000;
    DeviceLinkFixture f(t);
    auto transfers = SimulatedTransfers::install(*f.amp);
    // The delay is set before connecting, so the first read is slow as well; hence the longer
    // limit of 30 seconds for it.
    f.amp->setReplyDelayMs(latencyMs);
    f.amp->setReplyJitterMs(jitterMs);
    QVERIFY(f.connectAndRead(30000));

    const QString modePath = QStringLiteral(":/res/tr/Default_HLPF_data.dat");
    QFile file(modePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, modePath);
    // Waiting for either outcome lets a failed upload show up at the next check at once instead of
    // after a full minute.
    QTRY_VERIFY_WITH_TIMEOUT(transfers->modeChunkFlags().contains(1)
                                 || f.countResults(RESULT_MODE_FILE_UPLOAD_FAILED) > 0,
                             60000);
    QCOMPARE(f.countResults(RESULT_MODE_FILE_UPLOAD_FAILED), 0);
    QCOMPARE(transfers->modeFile().toHex(), image.toHex());
    // One write for the size and 19 for the chunks, all to the same address. A late
    // acknowledgement taken for a lost one would cause a repeat and raise the count above 20.
    QCOMPARE(f.framesTo(0x00, 0x05).size(), 1 + 19);

    QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
}

// Every reply 150 ms late: each archive chunk lands at its offset, repeated
// or not, and the import finishes.
void TestTransfersLink::archiveImportLandsWholeUnderLatency()
{
    VirtualDeviceRV278Executor::Timings t = fast();
    t.heartbeatMs = 800;
    t.connectCheckMs = 600000;
    DeviceLinkFixture f(t);
    auto transfers = SimulatedTransfers::install(*f.amp);
    f.amp->setReplyDelayMs(150);
    QVERIFY(f.connectAndRead(30000));
    const QByteArray archive = archiveFile();
    const QString in = m_dir.filePath("late.bin");
    QVERIFY(TransferFile::writeFile(in, archive));
    f.systemFunc(SYSTEM_IMPORT_ARCHIVE, in);
    // Both ends stop the wait, so a failed import does not use up the four minutes that a slow but
    // good one may need.
    QTRY_VERIFY_WITH_TIMEOUT(values(f, RESULT_IMPORT_PROGRESS).contains(-1)
                                 || values(f, RESULT_IMPORT_PROGRESS).contains(-2),
                             240000);
    QVERIFY(!values(f, RESULT_IMPORT_PROGRESS).contains(-2));
    // The first 128 bytes are left out of the comparison. Comparing to a bool keeps a mismatch
    // from printing two buffers of some 52 KB.
    QCOMPARE(transfers->archive().mid(128) == archive.mid(128), true);
    QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
}

void TestTransfersLink::modeFileUploadFailureIsReported_data()
{
    QTest::addColumn<int>("write");  // the failing one: 1 the size word, 2..20 the chunks
    QTest::addColumn<bool>("silent");
    // The size word is write 1, so chunk n is write n + 1: the fifth chunk is write 6, and the
    // nineteenth and last is write 20.
    QTest::newRow("size word refused") << 1 << false;
    QTest::newRow("fifth chunk refused") << 6 << false;
    QTest::newRow("fifth chunk unanswered") << 6 << true;
    QTest::newRow("last chunk unanswered") << 20 << true;
}

// The amplifier does not hold the file whole: the user is told, nothing more
// of the file goes out, and the pages are read again from the amplifier.
void TestTransfersLink::modeFileUploadFailureIsReported()
{
    QFETCH(int, write);
    QFETCH(bool, silent);
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    if (silent)
        transfers->silenceModeWrite(write);
    else
        transfers->refuseModeWrite(write);
    QVERIFY(f.connectAndRead());
    // Counted after the connection has read the pages once, so that a higher number later can only
    // come from reading them again.
    const int names = f.framesTo(0x00, 0x65).size();
    const QString path = QStringLiteral(":/res/tr/Default_HLPF_data.dat");
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, path);
    // The -1 matches any value here, so this waits for the failure result whatever it carries.
    QVERIFY(f.waitResult(RESULT_MODE_FILE_UPLOAD_FAILED, -1, 20000));
    QTRY_VERIFY_WITH_TIMEOUT(f.framesTo(0x00, 0x65).size() > names, 10000);
    // Gives a second report or a further chunk time to appear before the exact counts are taken.
    QTest::qWait(300);
    QCOMPARE(f.countResults(RESULT_MODE_FILE_UPLOAD_FAILED), 1);
    // The failing write is the last one sent, and it is sent once: when write 6 fails, the size
    // word and five chunks make six frames. This holds for an unanswered write too, so it is not
    // repeated.
    QCOMPARE(f.framesTo(0x00, 0x05).size(), write);
    QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
}

void TestTransfersLink::uploadAfterALostAcknowledgement_data()
{
    QTest::addColumn<int>("afterMs");
    // The gaps place the start of the upload at different points around the repeat of the volume
    // write, from right behind the first write to well after it.
    QTest::newRow("at once") << 0;
    QTest::newRow("0.5 s later") << 500;
    QTest::newRow("1.5 s later") << 1500;
    QTest::newRow("3 s later") << 3000;
}

// A write whose acknowledgement is lost is written again; the count of its
// first write must not take an acknowledgement of the upload that follows.
void TestTransfersLink::uploadAfterALostAcknowledgement()
{
    QFETCH(int, afterMs);
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    QVERIFY(f.connectAndRead());
    const QString modePath = QStringLiteral(":/res/tr/Default_HLPF_data.dat");
    QFile file(modePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();

    // Armed just before the volume write and after the connection is up, so that the dropped reply
    // is the acknowledgement of that write.
    f.amp->dropReplies(1);
    const int before = f.amp->frameCount();
    f.send(f.write(12 /* master volume */, 4 /* float */, DeviceLinkFixture::floatBytes(-3.0f)));
    if (afterMs > 0)
        QTest::qWait(afterMs);
    QElapsedTimer took;
    took.start();
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, modePath);
    QTRY_VERIFY_WITH_TIMEOUT(transfers->modeChunkFlags().contains(1)
                                 || f.countResults(RESULT_MODE_FILE_UPLOAD_FAILED) > 0,
                             30000);
    // The number of volume writes and the time taken are printed but not checked; the checks below
    // cover the upload itself.
    qInfo("volume write written %d time(s); upload of %d steps written %d time(s), whole after %lld ms",
          f.framesTo(0x00, 0x0C).size(), 1 + 19, f.framesTo(0x00, 0x05).size(), took.elapsed());
    QVERIFY(f.amp->frameCount() > before);
    QCOMPARE(f.countResults(RESULT_MODE_FILE_UPLOAD_FAILED), 0);
    QCOMPARE(transfers->modeFile().toHex(), image.toHex());
    // No step of the upload was repeated: if the lost acknowledgement had upset the matching of
    // replies to writes, this is where extra frames would show.
    QCOMPARE(f.framesTo(0x00, 0x05).size(), 1 + 19);
    QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
}

void TestTransfersLink::uploadCutShortByTheLinkIsReported_data()
{
    QTest::addColumn<int>("function");
    QTest::newRow("disconnect") << int(SYSTEM_DISCONNECT);
    QTest::newRow("connect again") << int(SYSTEM_CONNECT);
}

// The link goes down or is pointed at the amplifier anew while a mode file
// is being uploaded: the upload is reported as failed, once, and no more of
// it goes out.
void TestTransfersLink::uploadCutShortByTheLinkIsReported()
{
    QFETCH(int, function);
    DeviceLinkFixture f(fast());
    auto transfers = SimulatedTransfers::install(*f.amp);
    QVERIFY(f.connectAndRead());
    // Delayed only after connecting, so the connection stays quick and the upload slow. With 20
    // writes waiting 150 ms each it lasts about three seconds, long enough to be interrupted.
    f.amp->setReplyDelayMs(150);
    f.systemFunc(SYSTEM_LOAD_MODE_FILE, QStringLiteral(":/res/tr/Default_HLPF_data.dat"));
    // Three chunks out of 19 are enough to be sure that the upload is running and far from its
    // end.
    QTRY_VERIFY_WITH_TIMEOUT(transfers->modeChunkLengths().size() >= 3, 20000);
    f.systemFunc(function, 0);
    QVERIFY(f.waitResult(RESULT_MODE_FILE_UPLOAD_FAILED, -1, 10000));
    if (function == SYSTEM_DISCONNECT)
        QVERIFY(f.waitResult(RESULT_DISCONNECTED, -1, 10000));
    else
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_OK, 10000));
    // The base is taken once the link has settled in its new state. The pause that follows is ten
    // times the reply delay, so a late acknowledgement that set off another chunk would be
    // noticed.
    const int steps = f.framesTo(0x00, 0x05).size();
    QTest::qWait(1500);
    QCOMPARE(f.framesTo(0x00, 0x05).size(), steps);
    QCOMPARE(f.countResults(RESULT_MODE_FILE_UPLOAD_FAILED), 1);
    // The last chunk never went out, so the amplifier cannot take the partial file for a complete
    // one.
    QVERIFY(!transfers->modeChunkFlags().contains(1));
}

QTEST_GUILESS_MAIN(TestTransfersLink)
#include "test_transfers_link.moc"
