// Archive import of a file from the input, answered with acknowledgements,
// refusals and time-outs from the input: the chunks carry the file's data in
// order, the output is muted while it goes and unmuted at every end.
#include "communication/records/SystemResult.h"
#include "device/ArchiveChunk.h"
#include "device/ArchiveTransfer.h"
#include "device/TransferFile.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "tests/device/RecordingHost.h"

#include <QTemporaryDir>

const char* fuzzArchiveImport(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath("import.bin");
    FuzzInput in(data, size);
    // Bit 0 of the first byte: a whole archive of a pattern, else the next piece as the file.
    const uint8_t how = in.byte();
    QByteArray file;
    if (how & 1) {
        file = QByteArray(ArchiveChunk::kFileSize, '\0');
        for (int i = 0; i < file.size(); ++i)
            file[i] = char((i * (how | 1)) >> 3);
    } else {
        file = in.piece();
    }
    FUZZ_CHECK(TransferFile::writeFile(path, file));
    RecordingHost host;
    ArchiveTransfer t(ArchiveTransfer::Import, &host);
    t.start(path);

    QByteArray sent;
    bool muted = false;
    int steps = 0;
    auto drain = [&] {
        while (!host.requests.empty()) {
            std::unique_ptr<RequestData> r = host.take();
            if ((r->moduleId & 0xFFFF) == 13) {
                muted = r->payload[0] != 0;
            } else {
                const ArchiveChunk c = ArchiveChunk::fromHeader(reinterpret_cast<const char*>(r->payload));
                FUZZ_CHECK(c.length > 0 && c.length <= ArchiveChunk::kMaxLength);
                sent.append(reinterpret_cast<const char*>(r->payload) + ArchiveChunk::kHeaderBytes, c.length);
            }
        }
    };
    drain();
    while (t.isActive() && !in.atEnd() && steps < 2000) {
        ++steps;
        const uint8_t op = in.byte() % 8;
        if (op == 6)
            t.importStep(true);
        else if (op == 7)
            t.chunkTimedOut();
        else
            t.importStep(false);
        drain();
    }
    const QList<int> progress = host.resultValues(RESULT_IMPORT_PROGRESS);
    for (int v : progress)
        FUZZ_CHECK(v == -1 || v == -2 || (v >= 0 && v <= 100));
    FUZZ_CHECK(file.mid(ArchiveChunk::kFileHeader).startsWith(sent));
    if (!t.isActive())
        FUZZ_CHECK(!muted);
    if (progress.contains(-1)) {
        FUZZ_CHECK(sent == file.mid(ArchiveChunk::kFileHeader));
        FUZZ_CHECK(file.size() == ArchiveChunk::kFileSize);
        return "finished";
    }
    return progress.contains(-2) ? "failed" : "incomplete";
}
