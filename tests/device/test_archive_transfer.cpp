// Whole-device archive export and import: chunking, headers, refusals,
// wrong sizes and time-outs.
#include "RecordingHost.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/ArchiveChunk.h"
#include "device/ArchiveTransfer.h"
#include "device/DeviceTransfers.h"
#include "device/TransferFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

namespace {
// Reads a two-byte value stored low byte first, whatever the byte order of the machine running the
// test.
quint16 u16(const quint8 *p) { return qFromLittleEndian<quint16>(p); }

// Archive file whose byte i (after the header) is a pattern of i.
QByteArray archiveFile(int size)
{
    // Bytes 0 to 127 stay zero. Sizes up to 128 skip the loop, so 0 gives an empty file and 128 a
    // bare header.
    QByteArray b(size, '\0');
    // i * 11 alone would repeat every 256 bytes; i / 240 shifts the pattern at each 240-byte step,
    // which helps a misplaced chunk show up. Byte 128 is 1408 + 0 = 0x580, kept as 0x80; byte 240
    // is 2640 + 1 = 0xA51, kept as 0x51.
    for (int i = 128; i < size; ++i)
        b[i] = char((i * 11 + i / 240) & 0xFF);
    return b;
}

// The amplifier's answer to an export read: the header repeated in bytes
// 7..12 and the data of its mode image from byte 13.
QByteArray exportReply(const RequestData &read, const QByteArray &archive, int modeOverride = 0)
{
    // The first six payload bytes of a read name the chunk it wants, so the answer follows from
    // the request and no position has to be tracked here.
    const ArchiveChunk c = ArchiveChunk::fromHeader(reinterpret_cast<const char *>(read.payload));
    ArchiveChunk r = c;
    if (modeOverride)
        r.mode = modeOverride;
    // Seven zero bytes put the six header bytes at 7 to 12. A full chunk gives a reply of 7 + 6 +
    // 240 = 253 bytes.
    QByteArray reply(7, '\0');
    reply += r.header();
    reply += archive.mid(c.fileOffset(), c.length);
    return reply;
}

// The caller owns the returned object; the tests wrap it in a unique_ptr at once.
SystemData *request(int type, const QString &path)
{
    auto *d = new SystemData;
    d->type = type;
    d->setPath(path);
    return d;
}
}

// Plays the amplifier: a test takes a queued request, answers it and checks what is queued or
// reported next. The transfers are driven through DeviceTransfers, except in
// exportDropsRepliesForOtherReads, which uses ArchiveTransfer itself to read done().
class TestArchiveTransfer : public QObject
{
    Q_OBJECT
    // Asks for the import of an archive file of size bytes (none: -1).
    void startImport(DeviceTransfers &transfers, int size)
    {
        const QString path = m_dir.filePath("in.bin");
        // m_dir is shared by all tests and data rows, so without this a file from an earlier
        // import would still be there in the missing-file case.
        QFile::remove(path);
        if (size >= 0)
            QVERIFY(TransferFile::writeFile(path, archiveFile(size)));
        // The request is destroyed when this helper returns, so handleSystemFunction has to take
        // the path from it during the call.
        std::unique_ptr<SystemData> req(request(SYSTEM_IMPORT_ARCHIVE, path));
        transfers.handleSystemFunction(req.get());
    }
    QTemporaryDir m_dir;

private slots:
    void chunkHeader();
    void progressValues_data();
    void progressValues();
    void fullExport();
    void exportDropsRepliesForOtherReads_data();
    void exportDropsRepliesForOtherReads();
    void exportOfOneRepeatedChunkFails();
    void exportChunkTimeout();
    void exportFailures_data();
    void exportFailures();
    void fullImport();
    void importRefusesWrongSize_data();
    void importRefusesWrongSize();
    void importRefusal_data();
    void importRefusal();
    void importChunkTimeout();
    void importCutByTheLink_data();
    void importCutByTheLink();
};

void TestArchiveTransfer::chunkHeader()
{
    ArchiveChunk c;
    c.start = 8640;
    c.length = 156;
    c.mode = 6;
    // Start, length, image size and mode, low byte first: 8640 is 0x21C0, 156 is 0x9C and 8796 is
    // 0x225C. The image size is not set above, so it comes from ArchiveChunk itself.
    QCOMPARE(c.header(), QByteArray("\xC0\x21\x9C\x5C\x22\x06", 6));
    const ArchiveChunk back = ArchiveChunk::fromHeader(c.header().constData());
    QCOMPARE(back.start, 8640);
    QCOMPARE(back.length, 156);
    QCOMPARE(back.imageSize, 8796);
    QCOMPARE(back.mode, 6);
    // Image 6 lies behind the 128-byte file header and five images: 128 + 5 * 8796 = 44108.
    QCOMPARE(c.fileOffset(), 44108 + 8640);
    // 36 chunks of 240 bytes cover 8640, and a 37th takes the remaining 156 of the 8796.
    QCOMPARE(ArchiveChunk::chunksPerImage(), 37);
    QCOMPARE(ArchiveChunk::lengthAt(8640), 156);
    QCOMPARE(ArchiveChunk::lengthAt(8400), 240);
    // The file header and six images: 128 + 6 * 8796 = 52904.
    QCOMPARE(ArchiveChunk::kFileSize, 52904);
}

void TestArchiveTransfer::progressValues_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("value");
    QTest::newRow("start") << 0 << 52776 << 0;
    // 24000 / 52776 is below 1 and is cut to 0. Since nothing is rounded up, 52775 of 52776 still
    // gives 99, and 100 means that all bytes are done. The total is the file without its header,
    // 52904 - 128.
    QTest::newRow("first chunk") << 240 << 52776 << 0;
    QTest::newRow("half") << 26388 << 52776 << 50;
    QTest::newRow("almost") << 52775 << 52776 << 99;
    QTest::newRow("all") << 52776 << 52776 << 100;
    // The two end marks pass through unchanged, so one result type carries both the percentage and
    // the outcome: -1 for finished, -2 for failed.
    QTest::newRow("finished") << -1 << -1 << -1;
    QTest::newRow("failed") << -2 << -2 << -2;
}

void TestArchiveTransfer::progressValues()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(int, value);
    QCOMPARE(ArchiveTransfer::progressValue(done, total), value);
}

void TestArchiveTransfer::fullExport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("all.bin");
    const QByteArray archive = archiveFile(52904);
    RecordingHost host;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> req(request(SYSTEM_EXPORT_ARCHIVE, path));
    QVERIFY(transfers.handleSystemFunction(req.get()));

    int reads = 0;
    QList<int> lengths;
    while (!host.requests.empty()) {
        // One read is outstanding at a time: the next is queued only by the reply to the one
        // before. The loop therefore ends when a reply brings no further read.
        QCOMPARE(int(host.requests.size()), 1);
        std::unique_ptr<RequestData> r = host.take();
        QCOMPARE(r->moduleId, 44);
        QCOMPARE(int(r->command), int(CMD_READ));
        QCOMPARE(r->payloadType, int(PAYLOAD_ARCHIVE_READ));
        // Payload bytes 3 and 4 hold the image size, and byte 2 the chunk length collected below.
        QCOMPARE(u16(r->payload + 3), quint16(8796));
        lengths << r->payload[2];
        ++reads;
        const QByteArray reply = exportReply(*r, archive);
        QVERIFY(transfers.handleReply(*r, RecordingHost::bytes(reply), reply.size()));
    }
    // Six images of 37 chunks each: 6 * 36 = 216 full chunks and 6 tails of 156 bytes.
    QCOMPARE(reads, 222);
    QCOMPARE(lengths.count(240), 216);
    QCOMPARE(lengths.count(156), 6);
    const QList<int> progress = host.resultValues(RESULT_EXPORT_PROGRESS);
    QCOMPARE(progress.first(), 0);
    QCOMPARE(progress.last(), -1);
    // 222 percentages and the closing -1.
    QCOMPARE(progress.size(), 222 + 1);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    QCOMPARE(written.size(), 52904);
    // The reads add up to 216 * 240 + 6 * 156 = 52776 bytes, which is the images alone. The header
    // of the written file is therefore not data from the amplifier but 128 zeros.
    QCOMPARE(written.left(128), QByteArray(128, '\0'));
    QCOMPARE(written.mid(128), archive.mid(128));
    QVERIFY(!transfers.exportTransfer()); // freed when finished
}

// The amplifier's answer to another read than the one sent: its header
// claims the given mode, start and length (-1: as asked), with that data.
QByteArray claimedReply(const RequestData &read, const QByteArray &archive, int mode, int start,
                        int length)
{
    ArchiveChunk c = ArchiveChunk::fromHeader(reinterpret_cast<const char *>(read.payload));
    // -1 rather than 0 stands for "as asked", because mode 0 and start 0 are claims that the tests
    // make.
    if (mode >= 0)
        c.mode = mode;
    if (start >= 0)
        c.start = start;
    if (length >= 0)
        c.length = length;
    QByteArray reply(7, '\0');
    reply += c.header();
    // A claim within one of the six images gets the archive bytes it names, so its data agrees
    // with its header. Any other claim has no such bytes and gets filler of the claimed length. A
    // 240-byte chunk at 8700 would end at 8940, beyond 8796.
    const bool inside = c.mode >= 1 && c.mode <= 6 && c.start + c.length <= 8796;
    reply += inside ? archive.mid(c.fileOffset(), c.length) : QByteArray(c.length, '\x5A');
    return reply;
}

void TestArchiveTransfer::exportDropsRepliesForOtherReads_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("mode 7") << 7 << -1 << -1;
    QTest::newRow("mode 0") << 0 << -1 << -1;
    // This claim and the next two name bytes that do exist in the archive, so only a comparison
    // with the read that was sent can tell them from a good reply.
    QTest::newRow("another mode") << 2 << -1 << -1;
    QTest::newRow("another start") << -1 << 480 << -1;
    QTest::newRow("another length") << -1 << -1 << 100;
    QTest::newRow("chunk past its image") << -1 << 8700 << -1;
}

// Each bad reply sends the same read again and copies nothing; a good
// reply after one carries on; a chunk that never comes fails with -2.
void TestArchiveTransfer::exportDropsRepliesForOtherReads()
{
    QFETCH(int, mode);
    QFETCH(int, start);
    QFETCH(int, length);
    const QByteArray archive = archiveFile(52904);
    // Each ending gets its own host, transfer and directory. In the first the repeated read is
    // answered properly; in the second every repeat gets the bad reply until the retries run out.
    for (bool recovers : {true, false}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("all.bin");
        RecordingHost host;
        ArchiveTransfer t(ArchiveTransfer::Export, &host);
        t.start(path);
        std::unique_ptr<RequestData> first = host.take();
        // One good chunk first, so that the bad one is not the first read.
        QByteArray reply = exportReply(*first, archive);
        t.exportStep(RecordingHost::bytes(reply), reply.size(), false);
        std::unique_ptr<RequestData> read = host.take();
        // These six bytes identify the chunk, and a retry has to repeat them exactly. They are
        // copied because read is replaced inside the loop.
        const QByteArray wanted(reinterpret_cast<const char *>(read->payload), 6);
        // The first try and kMaxRetries repeats: the bad reply to the last repeat must bring the
        // failure instead of another read, hence the break before the queue is checked.
        for (int attempt = 0; attempt <= ArchiveTransfer::kMaxRetries; ++attempt) {
            // Each call covers one warning, so it is made again for every attempt. A warning that
            // does not come fails the test.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not answer"));
            reply = claimedReply(*read, archive, mode, start, length);
            t.exportStep(RecordingHost::bytes(reply), reply.size(), false);
            // Still the 240 bytes of the good chunk: a dropped reply must not count as received
            // data.
            QCOMPARE(t.done(), 240);
            if (attempt == ArchiveTransfer::kMaxRetries)
                break;
            QCOMPARE(int(host.requests.size()), 1);
            read = host.take();
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(read->payload), 6), wanted);
            if (recovers)
                break;
        }
        if (recovers) {
            // The retried read answered: the export completes byte for byte.
            while (read) {
                reply = exportReply(*read, archive);
                t.exportStep(RecordingHost::bytes(reply), reply.size(), false);
                // A null read ends the loop once the last good reply has queued nothing more.
                read = host.requests.empty() ? nullptr : host.take();
            }
            QCOMPARE(host.resultValues(RESULT_EXPORT_PROGRESS).last(), -1);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll().mid(128), archive.mid(128));
        } else {
            QVERIFY(host.requests.empty());
            QVERIFY(!t.isActive());
            QCOMPARE(host.resultValues(RESULT_EXPORT_PROGRESS).last(), -2);
            QVERIFY(!QFile::exists(path));
        }
        // Applies to both endings. The end marks -1 and -2 pass this check too, as they lie below
        // 100.
        for (int v : host.resultValues(RESULT_EXPORT_PROGRESS))
            QVERIFY2(v <= 100, qPrintable(QString::number(v)));
    }
}

// 222 replies that all claim "mode 1, start 0": no finished export of an
// archive that was never received, and progress never above 100 %.
void TestArchiveTransfer::exportOfOneRepeatedChunkFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("all.bin");
    const QByteArray archive = archiveFile(52904);
    RecordingHost host;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> req(request(SYSTEM_EXPORT_ARCHIVE, path));
    transfers.handleSystemFunction(req.get());
    // Four calls for four warnings: the same chunk has to be turned down until the export gives
    // up, and one warning too few fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not answer"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not answer"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not answer"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not answer"));
    int replies = 0;
    // 222 is the number of reads in a full export. The limit ends the loop even if every repeated
    // chunk were accepted, and the check for an empty queue comes after it.
    while (!host.requests.empty() && replies < 222) {
        std::unique_ptr<RequestData> r = host.take();
        const QByteArray reply = claimedReply(*r, archive, 1, 0, -1);
        transfers.handleReply(*r, RecordingHost::bytes(reply), reply.size());
        ++replies;
    }
    QVERIFY(host.requests.empty());
    const QList<int> progress = host.resultValues(RESULT_EXPORT_PROGRESS);
    QCOMPARE(progress.last(), -2);
    // A -1 at any point would announce a finished file, so the whole list is searched and not just
    // its end.
    QVERIFY(!progress.contains(-1));
    for (int v : progress)
        QVERIFY(v <= 100);
    QVERIFY(!QFile::exists(path));
}

void TestArchiveTransfer::exportChunkTimeout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("all.bin");
    RecordingHost host;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> req(request(SYSTEM_EXPORT_ARCHIVE, path));
    transfers.handleSystemFunction(req.get());
    std::unique_ptr<RequestData> r = host.take();
    const QByteArray reply = exportReply(*r, archiveFile(52904));
    transfers.handleReply(*r, RecordingHost::bytes(reply), reply.size());
    // The first read has been answered, so the time-out hits an export that already holds data.
    r = host.take();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("timed out"));
    // A time-out is treated unlike a bad reply: the read is not repeated, and the export fails at
    // once.
    transfers.handleTimeout(*r);
    QVERIFY(host.requests.empty());
    QCOMPARE(host.resultValues(RESULT_EXPORT_PROGRESS).last(), -2);
    // A late reply after the failure sends nothing more.
    transfers.handleReply(*r, RecordingHost::bytes(reply), reply.size());
    QVERIFY(host.requests.empty());
    QVERIFY(!QFile::exists(path));
}

void TestArchiveTransfer::exportFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("refused") << "refused";
    QTest::newRow("ack only") << "ack";
    QTest::newRow("zero length") << "zero";
    QTest::newRow("data cut short") << "short";
    QTest::newRow("file not writable") << "file";
}

void TestArchiveTransfer::exportFailures()
{
    QFETCH(QString, failure);
    QTemporaryDir dir;
    // The parent directories do not exist, so in the "file" case writing fails although every
    // chunk arrives intact.
    const QString path = failure == "file" ? dir.filePath("no/such/dir/all.bin") : dir.filePath("a.bin");
    const QByteArray archive = archiveFile(52904);
    RecordingHost host;
    DeviceTransfers transfers(&host);
    std::unique_ptr<SystemData> req(request(SYSTEM_EXPORT_ARCHIVE, path));
    transfers.handleSystemFunction(req.get());
    if (failure == "file")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("writeFile"));
    // Runs until no read is queued, so that any repeated read gets the same broken answer. In the
    // "file" case all replies are good and the failure shows only when the file is written.
    while (!host.requests.empty()) {
        std::unique_ptr<RequestData> r = host.take();
        QByteArray reply = exportReply(*r, archive);
        // The two-byte answers carry no chunk header at all. Byte 9 is the length in the repeated
        // header (7 + 2), and chopping one byte leaves less data than the header claims.
        if (failure == "refused")
            reply = RecordingHost::refused();
        else if (failure == "ack")
            reply = RecordingHost::ack();
        else if (failure == "zero")
            reply[9] = 0;
        else if (failure == "short")
            reply.chop(1);
        transfers.handleReply(*r, RecordingHost::bytes(reply), reply.size());
    }
    QCOMPARE(host.resultValues(RESULT_EXPORT_PROGRESS).last(), -2);
    QVERIFY(!host.resultValues(RESULT_EXPORT_PROGRESS).contains(-1));
    if (failure != "file")
        QVERIFY(!QFile::exists(path));
}

void TestArchiveTransfer::fullImport()
{
    const QByteArray archive = archiveFile(52904);
    RecordingHost host;
    DeviceTransfers transfers(&host);
    startImport(transfers, 52904);

    // The mute is queued ahead of the data. It is never answered in this test, yet the chunks
    // follow, so the import does not wait for its acknowledgement.
    std::unique_ptr<RequestData> mute = host.take();
    QCOMPARE(mute->moduleId, 13);
    QCOMPARE(int(mute->command), int(CMD_WRITE));
    QCOMPARE(int(mute->payload[0]), 1);

    QByteArray sent(52904, '\0');
    int writes = 0;
    ArchiveChunk lastChunk;
    while (!host.requests.empty()) {
        std::unique_ptr<RequestData> r = host.take();
        // Only the unmute is expected from this module here. It must be the last request, so the
        // queue has to be empty after it.
        if (r->moduleId == 13) {
            QCOMPARE(int(r->payload[0]), 0); // unmute after the last acknowledgement
            QVERIFY(host.requests.empty());
            break;
        }
        QCOMPARE(r->moduleId, 44);
        QCOMPARE(r->payloadType, int(PAYLOAD_ARCHIVE_WRITE));
        const ArchiveChunk c = ArchiveChunk::fromHeader(reinterpret_cast<const char *>(r->payload));
        QVERIFY(c.length > 0 && c.length <= 240);
        QCOMPARE(c.imageSize, 8796);
        // The data follows the six header bytes. It is placed by the offset from its own header
        // and not by order of arrival, so the later comparison with the archive checks headers and
        // data together.
        std::memcpy(sent.data() + c.fileOffset(), r->payload + 6, size_t(c.length));
        lastChunk = c;
        ++writes;
        transfers.handleReply(*r, RecordingHost::bytes(RecordingHost::ack()), 2);
    }
    QCOMPARE(writes, 222);
    // The final write is the tail of the sixth image: 8640 + 156 = 8796.
    QCOMPARE(lastChunk.mode, 6);
    QCOMPARE(lastChunk.start, 8640);
    QCOMPARE(lastChunk.length, 156);
    QCOMPARE(sent.mid(128), archive.mid(128));
    const QList<int> progress = host.resultValues(RESULT_IMPORT_PROGRESS);
    QCOMPARE(progress.first(), 0);
    QVERIFY(progress.contains(100));
    QCOMPARE(progress.last(), -1);
    // Success asks for exactly one read-back, with true; importRefusal checks that a failed import
    // asks for none.
    QCOMPARE(host.readBacks, std::vector<bool>{true});
    QVERIFY(!transfers.importTransfer());
}

void TestArchiveTransfer::importRefusesWrongSize_data()
{
    QTest::addColumn<int>("size");
    // -1 makes startImport leave no file behind, which must be refused like a file of the wrong
    // size.
    QTest::newRow("missing") << -1;
    QTest::newRow("empty") << 0;
    QTest::newRow("header only") << 128;
    QTest::newRow("1000 data bytes") << 1128;
    // One byte either way of 52904 is enough for a refusal.
    QTest::newRow("one short") << 52903;
    QTest::newRow("one long") << 52905;
}

void TestArchiveTransfer::importRefusesWrongSize()
{
    QFETCH(int, size);
    RecordingHost host;
    DeviceTransfers transfers(&host);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("importAllFile refused"));
    startImport(transfers, size);
    QVERIFY(host.requests.empty()); // not even the mute
    // The whole list is compared: the failure is reported alone, without a 0 before it.
    QCOMPARE(host.resultValues(RESULT_IMPORT_PROGRESS), QList<int>{-2});
}

void TestArchiveTransfer::importRefusal_data()
{
    QTest::addColumn<int>("refuseAt"); // write number that is refused
    QTest::newRow("first") << 1;
    QTest::newRow("middle") << 100;
    // By then all the data has been sent, but the import must still fail, since it counts as done
    // only with the last acknowledgement.
    QTest::newRow("last") << 222;
}

void TestArchiveTransfer::importRefusal()
{
    QFETCH(int, refuseAt);
    RecordingHost host;
    DeviceTransfers transfers(&host);
    startImport(transfers, 52904);
    host.take(); // mute
    int writes = 0;
    while (!host.requests.empty()) {
        std::unique_ptr<RequestData> r = host.take();
        // A request for another module means that the chunks stopped too early, which the count
        // below then reveals.
        if (r->moduleId != 44)
            break;
        ++writes;
        const QByteArray reply = writes == refuseAt ? RecordingHost::refused() : RecordingHost::ack();
        transfers.handleReply(*r, RecordingHost::bytes(reply), reply.size());
        if (writes == refuseAt)
            break;
    }
    QCOMPARE(writes, refuseAt);
    // The refused chunk is not repeated. All that is queued is the unmute, because a failed import
    // must not leave the amplifier muted.
    QCOMPARE(int(host.requests.size()), 1);
    QCOMPARE(host.last().moduleId, 13);
    QCOMPARE(int(host.last().payload[0]), 0);
    QCOMPARE(host.resultValues(RESULT_IMPORT_PROGRESS).last(), -2);
    QVERIFY(!host.resultValues(RESULT_IMPORT_PROGRESS).contains(-1));
    QVERIFY(host.readBacks.empty());
}

void TestArchiveTransfer::importChunkTimeout()
{
    RecordingHost host;
    DeviceTransfers transfers(&host);
    startImport(transfers, 52904);
    host.take(); // mute
    std::unique_ptr<RequestData> chunk = host.take();
    transfers.handleReply(*chunk, RecordingHost::bytes(RecordingHost::ack()), 2);
    chunk = host.take();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("timed out"));
    // The second chunk times out. As with a refusal, the import gives up at once and queues only
    // the unmute.
    transfers.handleTimeout(*chunk);
    QCOMPARE(int(host.requests.size()), 1);
    QCOMPARE(host.last().moduleId, 13);
    QCOMPARE(int(host.last().payload[0]), 0);
    QCOMPARE(host.resultValues(RESULT_IMPORT_PROGRESS).last(), -2);
    // A late acknowledgement after the failure sends nothing more.
    host.clear();
    // The queue has just been emptied of the unmute, so anything found in it now would come from
    // this late acknowledgement.
    transfers.handleReply(*chunk, RecordingHost::bytes(RecordingHost::ack()), 2);
    QVERIFY(host.requests.empty());
}

void TestArchiveTransfer::importCutByTheLink_data()
{
    QTest::addColumn<bool>("unmuteAnswered");
    QTest::newRow("unmute acknowledged before the link closed") << true;
    QTest::newRow("unmute flushed with the link") << false;
}

// The link ends under an import: it fails once and sends no more chunks; its
// unmute goes out at once, and again after the next connect only if the
// amplifier never acknowledged it.
void TestArchiveTransfer::importCutByTheLink()
{
    QFETCH(bool, unmuteAnswered);
    RecordingHost host;
    DeviceTransfers transfers(&host);
    startImport(transfers, 52904);
    std::unique_ptr<RequestData> mute = host.take();
    transfers.handleReply(*mute, RecordingHost::bytes(RecordingHost::ack()), 2);
    std::unique_ptr<RequestData> chunk = host.take();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cut by the link"));
    // The first chunk is still unanswered, so the link ends in the middle of a write.
    transfers.linkEnding();
    QCOMPARE(host.resultValues(RESULT_IMPORT_PROGRESS).count(-2), 1);
    QCOMPARE(int(host.requests.size()), 1);
    std::unique_ptr<RequestData> unmute = host.take();
    QCOMPARE(unmute->moduleId, 13);
    QCOMPARE(int(unmute->payload[0]), 0);
    // The chunk in flight comes back: nothing follows it, nothing more is reported.
    transfers.handleReply(*chunk, RecordingHost::bytes(RecordingHost::ack()), 2);
    transfers.handleFlushed(*chunk);
    // A second end of the link finds no import left to fail, so the count of -2 must stay at 1.
    transfers.linkEnding();
    // An acknowledgement settles the unmute; a flushed one stays owed until linkEstablished sends
    // it again.
    if (unmuteAnswered)
        transfers.handleReply(*unmute, RecordingHost::bytes(RecordingHost::ack()), 2);
    else
        transfers.handleFlushed(*unmute);
    QVERIFY(host.requests.empty());
    QCOMPARE(host.resultValues(RESULT_IMPORT_PROGRESS).count(-2), 1);
    transfers.linkEstablished();
    if (unmuteAnswered) {
        QVERIFY(host.requests.empty());
        return;
    }
    QCOMPARE(int(host.requests.size()), 1);
    QCOMPARE(host.last().moduleId, 13);
    QCOMPARE(int(host.last().payload[0]), 0);
    // Once acknowledged it is not owed again.
    std::unique_ptr<RequestData> again = host.take();
    transfers.handleReply(*again, RecordingHost::bytes(RecordingHost::ack()), 2);
    transfers.linkEstablished();
    QVERIFY(host.requests.empty());
}

// The .moc include below is needed because a Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestArchiveTransfer)
#include "test_archive_transfer.moc"
