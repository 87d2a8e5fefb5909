// Archive export against an amplifier whose replies come from the input:
// per read, a correct answer with data from the input, a raw reply, a
// refusal or a time-out. Success only with every byte from a reply that
// answered its read; progress never above 100 %; one end at most.
#include "communication/records/SystemResult.h"
#include "device/ArchiveChunk.h"
#include "device/ArchiveTransfer.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "tests/device/RecordingHost.h"

#include <QFile>
#include <QTemporaryDir>

const char* fuzzArchiveExport(const uint8_t* data, size_t size)
{
    // One directory serves all runs of the process. Removing the last run's file first lets the
    // checks at the end judge only what this run wrote.
    static QTemporaryDir dir;
    const QString path = dir.filePath("export.bin");
    QFile::remove(path);
    FuzzInput in(data, size);
    RecordingHost host;
    ArchiveTransfer t(ArchiveTransfer::Export, &host);
    t.start(path);

    // A model of the file built apart from the transfer: expected holds the data, received marks
    // which bytes a matching reply has supplied.
    QByteArray expected(ArchiveChunk::kFileSize, '\0');
    QByteArray received(ArchiveChunk::kFileSize, '\0');  // 1 where a matching reply put a byte
    int steps = 0;
    // Ends when no read is outstanding, the input is used up or 2000 steps are done, which bounds
    // the time one input can take.
    while (!host.requests.empty() && !in.atEnd() && steps < 2000) {
        ++steps;
        std::unique_ptr<RequestData> read = host.take();
        const ArchiveChunk asked = ArchiveChunk::fromHeader(reinterpret_cast<const char*>(read->payload));
        FUZZ_CHECK(asked.mode >= 1 && asked.mode <= ArchiveChunk::kModeCount);
        FUZZ_CHECK(asked.length > 0 && asked.start + asked.length <= ArchiveChunk::kImageSize);
        const uint8_t op = in.byte() % 4;
        QByteArray reply;
        if (op == 0) {
            reply = QByteArray(7, '\0') + asked.header();
            // Pads or cuts the piece to exactly the length asked for: for 240, a 3-byte piece
            // gains 237 zeros and a 255-byte one loses 15.
            QByteArray chunk = in.piece().leftJustified(asked.length, '\0', true);
            reply += chunk;
        } else if (op == 1) {
            reply = in.piece();
        } else if (op == 2) {
            reply = RecordingHost::refused();
        } else {
            t.chunkTimedOut();
            continue;
        }
        // The size test comes first so that the header can be read. A raw reply counts too if
        // mode, start and length happen to match and all its data is there.
        if (reply.size() >= ArchiveChunk::kReplyDataAt) {
            const ArchiveChunk got = ArchiveChunk::fromHeader(reply.constData() + ArchiveChunk::kReplyHeaderAt);
            if (got.mode == asked.mode && got.start == asked.start && got.length == asked.length
                && reply.size() >= ArchiveChunk::kReplyDataAt + got.length && op != 2) {
                expected.replace(asked.fileOffset(), asked.length, reply.mid(ArchiveChunk::kReplyDataAt, asked.length));
                received.replace(asked.fileOffset(), asked.length, QByteArray(asked.length, '\1'));
            }
        }
        t.exportStep(RecordingHost::bytes(reply), reply.size(), op == 2);
    }

    const QList<int> progress = host.resultValues(RESULT_EXPORT_PROGRESS);
    int ends = 0;
    for (int v : progress) {
        FUZZ_CHECK(v == -1 || v == -2 || (v >= 0 && v <= 100));
        if (v < 0)
            ++ends;
    }
    FUZZ_CHECK(ends <= 1);
    // -1 reports success, -2 failure. The file header comes from no reply, so received is compared
    // behind it, while the file's own header must equal the zeros in expected.
    if (progress.contains(-1)) {
        FUZZ_CHECK(received.mid(ArchiveChunk::kFileHeader) == QByteArray(ArchiveChunk::kDataSize, '\1'));
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::ReadOnly));
        FUZZ_CHECK(f.readAll() == expected);
        return "finished";
    }
    // Without success there must be no file at the path, even if the transfer is still waiting for
    // a reply.
    FUZZ_CHECK(!QFile::exists(path));
    return progress.contains(-2) ? "failed" : "incomplete";
}
