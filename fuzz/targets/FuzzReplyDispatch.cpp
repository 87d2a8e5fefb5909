// Replies to the transfer modules as the executor hands them on
// (DeviceTransfers::handleReply), after the reply classification: a mode
// file upload, a device-driven firmware transfer and an archive export, each
// answered with the replies in the input. Whatever arrives, a transfer asks
// only for what it holds and reports each outcome at most once.
#include "communication/records/ReplyCode.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "device/DeviceTransfers.h"
#include "device/TransferFile.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "tests/device/RecordingHost.h"

#include <QDir>
#include <QTemporaryDir>

namespace {
QByteArray actImage(int size)
{
    QByteArray b("ACTTEST0");
    while (b.size() < size)
        b.append(char(b.size() * 7));
    return b;
}
}

const char* fuzzReplyDispatch(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    FuzzInput in(data, size);
    RecordingHost host;
    DeviceTransfers transfers(&host);
    const uint8_t which = in.byte() % 3;
    auto* start = new SystemData;
    if (which == 0) {
        start->type = SYSTEM_LOAD_MODE_FILE;
        start->setPath(QStringLiteral(":/res/tr/Default_HLPF_data.dat"));
    } else if (which == 1) {
        const QString path = dir.filePath("image.bin");
        TransferFile::writeFile(path, actImage(600));
        start->type = SYSTEM_FIRMWARE_UPGRADE;
        start->setPath(path);
    } else {
        start->type = SYSTEM_EXPORT_ARCHIVE;
        start->setPath(dir.filePath("dispatch-export.bin"));
    }
    transfers.handleSystemFunction(start);
    delete start;

    int steps = 0;
    while (!host.requests.empty() && !in.atEnd() && steps < 4000) {
        ++steps;
        std::unique_ptr<RequestData> request = host.take();
        const QByteArray reply = in.piece();
        const auto* bytes = reinterpret_cast<const quint8*>(reply.constData());
        const ReplyCode code = ReplyCodes::classify(bytes, reply.size());
        const bool lead = reply.size() >= 2 && quint8(reply[0]) == ReplyCodes::LEAD;
        FUZZ_CHECK((code == REPLY_ACK) == (lead && quint8(reply[1]) == ReplyCodes::ACK));
        FUZZ_CHECK((code == REPLY_REFUSED) == (lead && quint8(reply[1]) == ReplyCodes::REFUSED));
        if (in.byte() == 0xFF)
            transfers.handleTimeout(*request);
        else
            FUZZ_CHECK(transfers.handleReply(*request, bytes, reply.size()));
        // A transfer answers on its own module only.
        for (const auto& r : host.requests)
            FUZZ_CHECK((r->moduleId & 0xFFFF) == (request->moduleId & 0xFFFF));
    }
    int firmwareResults = 0;
    for (const auto& r : host.results)
        if (r->type == RESULT_FIRMWARE)
            ++firmwareResults;
    FUZZ_CHECK(firmwareResults <= 1);
    QFile::remove(dir.filePath("dispatch-export.bin"));
    return host.requests.empty() ? "ended" : "pending";
}
