// Replies as the device executor dispatches them (its table of modules, the
// connection's modules 3, 9, 10 and 21 included), each to a request of the
// module it names, answered, timed out or flushed. Whatever the bytes, a
// request is handed to the window only as itself, with a record of its
// layout's size; the link reports a lost connection only for an unanswered
// request of its own modules.
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemRequest.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/SystemResult.h"
#include "device/VirtualDeviceRV278Executor.h"
#include "device/protocol/HeartbeatData.h"
#include "device/protocol/ModuleId.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include <QSet>
#include <cmath>
#include <cstring>

namespace {
// The order is part of the input format: an input's pick byte, modulo the 17 entries, is the
// index, so 5 and 22 both mean the heartbeat. Reordering changes what existing seeds test.
const int kModules[] = {MODULE_FACTORY_RESET, RV278_System_Connect_Status, MODULE_CHANNEL_DATA,
                        MODULE_FIRMWARE_VERSION, MODULE_NOISE_THRESHOLD, MODULE_HEARTBEAT,
                        MODULE_NOISE_AUTO, RV278_System_DSPEnable, MODULE_AUX_VERSION,
                        MODULE_DEVICE_INFO, RV278_System_GetModeName, RV278_System_Read_Channel_Name,
                        RV278_System_Read_Module_Pass_Data, RV278_System_Read_Input_Module_Pass_Data,
                        MODULE_PURE_PROCESSOR_SWITCH, MODULE_KGB_ECHO_VOLUME, MODULE_MASTER_VOLUME};
// COMMUNICATION_OK fills three of five places so that more inputs reach the reply parsers.
const int kStatuses[] = {COMMUNICATION_OK, COMMUNICATION_OK, COMMUNICATION_OK, COMMUNICATION_ERROR_TIMEOUT,
                         COMMUNICATION_ERROR_LINK_CHANGED};
}

const char* fuzzDeviceReplies(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    VirtualDeviceRV278Executor executor;
    executor.on_startThread();
    QSet<RequestData*> asked;
    int handedOver = 0;
    int connectionResults = 0;
    int linkTimeouts = 0;
    // Takes ownership of the request. The pointer is looked up before it is read, and removing it
    // makes a second hand-over of the same request fail the check.
    QObject::connect(&executor, &VirtualDeviceExecutor::evt_updateUi, [&](RequestData* d) {
        FUZZ_CHECK(asked.contains(d));
        asked.remove(d);
        if (d->replyKind == PAYLOAD_CHANNEL_RECORD) {
            const int n = d->recordSize;
            // Only these record sizes may reach the window; any other means a reply was taken for
            // a record it does not fit.
            FUZZ_CHECK(n == 149 || n == 216 || n == 212 || n == 44);
            FUZZ_CHECK(d->recordPointer);
        } else if (d->replyKind == PAYLOAD_HEARTBEAT) {
            // Parses the seven payload bytes again, so a heartbeat with a NaN or infinite volume
            // must have been stopped earlier.
            const auto beat = HeartbeatData::fromBytes(QByteArray(reinterpret_cast<const char*>(d->payload), 7));
            FUZZ_CHECK(beat && std::isfinite(beat->masterVolume));
        }
        ++handedOver;
        delete d;
    });
    QObject::connect(&executor, &VirtualDeviceExecutor::evt_systemResult, [&](SystemData* r) {
        if (r->type == RESULT_CONNECTION)
            ++connectionResults;
        // No disconnect was asked for.
        FUZZ_CHECK(r->type != RESULT_DISCONNECTED);
        delete r;
    });
    // What the executor sends goes nowhere here, so each request is freed together with its
    // context.
    QObject::connect(&executor, &VirtualDeviceExecutor::evt_sendMsg,
                     [](void* r) { SystemRequest::deleteWithContext(static_cast<SystemRequest*>(r)); });

    int steps = 0;
    while (!in.atEnd() && steps++ < 500) {
        const uint8_t pick = in.byte();
        const uint8_t flags = in.byte();
        auto* d = new RequestData;
        d->moduleId = kModules[pick % (sizeof kModules / sizeof kModules[0])];
        d->command = flags & 1 ? CMD_WRITE : CMD_READ;
        d->payloadType = PAYLOAD_U8;
        d->payload[0] = in.byte();
        // Bit 0 of flags chose read or write, the rest picks the status: flags 6 gives index 3,
        // the time-out, and flags 8 index 4, the changed link.
        const int status = kStatuses[(flags >> 1) % (sizeof kStatuses / sizeof kStatuses[0])];
        const QByteArray reply = in.piece();
        auto* request = new SystemRequest;
        request->setContext(d);
        request->setStatus(status);
        request->setReply(reinterpret_cast<const quint8*>(reply.constData()), reply.size());
        const int id = d->moduleId;
        // Counts the time-outs that may justify a connection result. A changed link is not among
        // them.
        if (status == COMMUNICATION_ERROR_TIMEOUT
            && (id == RV278_System_Connect_Status || id == MODULE_FIRMWARE_UPGRADE || id == MODULE_HEARTBEAT))
            ++linkTimeouts;
        // Must precede on_recvMsg, since the hand-over handler looks the pointer up during that
        // call. It is taken out again afterwards because a later request may be allocated at the
        // same address.
        asked.insert(d);
        executor.on_recvMsg(request);
        // Not handed over: the executor deleted it.
        asked.remove(d);
    }
    // An upper bound, not an equality: a time-out may pass without a connection result, but no
    // result may come without one.
    FUZZ_CHECK(connectionResults <= linkTimeouts);
    executor.on_stopThread();
    return handedOver > 0 ? "handed-over" : "consumed";
}
