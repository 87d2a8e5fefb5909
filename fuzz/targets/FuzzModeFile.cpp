// Mode files as a user's disk holds them, loaded and uploaded: a file is
// applied whole and uploaded byte for byte, refused with its result, or
// ignored (no signature); nothing else.
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/DeviceTransfers.h"
#include "device/TransferFile.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/OutputChannelRecord.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"
#include "tests/device/RecordingHost.h"

#include <QTemporaryDir>
#include <cmath>

const char* fuzzModeFile(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath("mode.dat");
    const QByteArray file(reinterpret_cast<const char*>(data), int(qMin<size_t>(size, 1 << 16)));
    FUZZ_CHECK(TransferFile::writeFile(path, file));
    RecordingHost host;
    DeviceTransfers transfers(&host);
    SystemData load;
    load.type = SYSTEM_LOAD_MODE_FILE;
    load.setPath(path);
    transfers.handleSystemFunction(&load);

    if (host.results.empty()) {
        FUZZ_CHECK(host.requests.empty());
        return "ignored";
    }
    if (host.results.size() == 1) {
        FUZZ_CHECK(host.results[0]->type == RESULT_MODE_FILE_REFUSED);
        FUZZ_CHECK(host.requests.empty());
        FUZZ_CHECK(!ModeFile(file).valuesFinite());
        return "refused";
    }
    FUZZ_CHECK(host.results.size() == 27);
    FUZZ_CHECK(file.size() <= ModeFile::kSize);
    for (const auto& r : host.results) {
        if (r->type == RESULT_SOURCE_VOLUME)
            FUZZ_CHECK(std::isfinite(r->value2.f));
        if (r->type == RESULT_CHANNEL_DATA)
            FUZZ_CHECK(OutputChannelRecord::fromBytes(
                QByteArray(reinterpret_cast<const char*>(r->item), r->itemSize)));
    }
    // The upload: the size, then the file's bytes in chunks.
    QByteArray sent;
    int writes = 0;
    while (!host.requests.empty() && writes < 100) {
        std::unique_ptr<RequestData> r = host.take();
        if (writes > 0)
            sent.append(reinterpret_cast<const char*>(r->payload) + 1, r->blockLength);
        ++writes;
        transfers.handleReply(*r, RecordingHost::bytes(RecordingHost::ack()), 2);
    }
    FUZZ_CHECK(sent == file);
    return "applied";
}
