// Full-read timings against the simulated amplifier answering after 1 ms, and
// the CPU the process uses while connected and idle (heartbeat only).
// Run on demand: build/bench/device/bench_device_link
#include "communication/CommunicationManager.h"
#include "communication/records/CommunicationType.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/HidConnectionInfo.h"
#include "communication/records/RecordMetaTypes.h"
#include "communication/records/ReplyCode.h"
#include "communication/records/ReplyExpectation.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemRequest.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/SystemResult.h"
#include "device/DeviceConnection.h"
#include "device/DeviceEnvironment.h"
#include "device/FrameWriter.h"
#include "device/ModuleAddressTable.h"
#include "device/protocol/DeviceInfoBlock.h"
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/RV279SystemData.h"
#include "device/VirtualDeviceManager.h"
#include "device/VirtualDeviceRV278Executor.h"
#include "bench/device/BenchLoop.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <ctime>

using BenchLoop::sleepInLoop;
using BenchLoop::waitUntil;

namespace {

std::atomic<int> g_updates{0};
std::atomic<int> g_connected{0};
std::atomic<int> g_returned{0};
std::atomic<int> g_answered{0};

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Context switches (each a wakeup) of the process's threads, all of them or
// only the global pool's (where the two HID loops run).
struct Wakeups {
    long long all = 0;
    long long pool = 0;
};

Wakeups wakeups()
{
    Wakeups w;
    QDir tasks("/proc/self/task");
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + "/comm"));
        const bool pooled = comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("Thread (pooled)");
        QFile status(tasks.filePath(tid + "/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.contains("ctxt_switches:"))
                continue;
            const long long n = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            w.all += n;
            if (pooled)
                w.pool += n;
        }
    }
    return w;
}

// CPU and wakeups per second over ms of sleeping in the event loop.
void measureIdle(const char* what, int ms)
{
    const double cpu0 = cpuSeconds();
    const Wakeups w0 = wakeups();
    QElapsedTimer t;
    t.start();
    sleepInLoop(ms);
    const double seconds = t.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpu0;
    const Wakeups w1 = wakeups();
    std::printf("%s: %.3f s CPU in %.1f s = %.2f %% of one core; wakeups/s: %.1f in all, %.1f in the HID loops\n",
                what, cpu, seconds, 100.0 * cpu / seconds, (w1.all - w0.all) / seconds,
                (w1.pool - w0.pool) / seconds);
}

// The same frames straight through the transport, without the device layer,
// stamped with the link's current re-target and with the same reply checks as
// the device layer gives them: an older stamp is flushed back at once as
// "link changed", and a reply that fails the checks is not the answer.
double transportOnly(CommunicationManager* comm, int linkRequest, const QList<QPair<int, int>>& reads)
{
    g_returned = 0;
    g_answered = 0;
    QElapsedTimer t;
    t.start();
    for (const auto& r : reads) {
        auto* data = new RequestData;
        data->moduleId = r.first;
        data->command = CMD_READ;
        data->payloadType = r.second >= 0 ? 2 : 0;
        data->payload[0] = quint8(r.second < 0 ? 0 : r.second);
        const ModuleAddress a = ModuleAddressTable::at(r.first);
        data->addressHi = a.hi;
        data->addressLo = a.lo;
        auto* req = new SystemRequest;
        req->setContext(data);
        req->setLinkRequest(linkRequest);
        // What the device layer asks of these replies: a channel block
        // repeats its channel code and comes whole.
        if (r.first == MODULE_CHANNEL_DATA)
            req->expectReply(ReplyExpectation::data(
                ReplyCodes::DATA_OFFSET + (r.second == 0 ? RV279SystemData::kSize : InputChannelRecord::kSize),
                r.second));
        else
            req->expectReply(ReplyExpectation::data(ReplyCodes::DATA_OFFSET + 1 + DeviceInfoBlock::kLimitsSize));
        req->setFrameLength(FrameWriter::buildPacket(req->frameBuffer(), *data));
        emit comm->evt_sendPacket(req);
    }
    waitUntil([&]() { return g_returned.load() >= reads.size(); }, 20000);
    return t.elapsed();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    registerRecordMetaTypes();
    std::atomic<bool> inputView{false};
    DeviceEnvironment::setInputViewSource([&]() { return inputView.load(); });
    DeviceEnvironment::setFirmwareVersionSource([]() { return QString("R310 ZQ-6DSP-V1.00"); });

    auto hid = SimulatedHidBackend::install();
    auto amp = hid->plugAmplifier();
    amp->setFirmwareVersion("V1.00");
    amp->setReplyDelayMs(1);
    QByteArray info(45, 0);
    const float limits[] = {20, 20000, 2200, 1000, 300, 2200, 300, 600, 1600};
    memcpy(info.data() + 9, limits, sizeof limits);
    amp->state().deviceInfo = info;

    CommunicationManager* comm = CommunicationManager::instance();
    comm->selectCommunication(COMMUNICATION_TYPE_USB_HID);
    VirtualDeviceManager* device = VirtualDeviceManager::instance();
    QObject::connect(comm, SIGNAL(evt_recvMessage(SystemRequest*)), device, SIGNAL(evt_recvMsg(SystemRequest*)),
                     Qt::QueuedConnection);
    QObject::connect(device, SIGNAL(evt_sendMsg(void*)), comm, SIGNAL(evt_sendPacket(void*)), Qt::QueuedConnection);
    QObject::connect(device, &VirtualDeviceManager::evt_updateUi, [](RequestData* d) {
        ++g_updates;
        delete d;
    });
    QObject::connect(device, &VirtualDeviceManager::evt_systemResult, [](SystemData* d) {
        if (d->type == RESULT_CONNECTION && d->value == CONNECT_OK)
            g_connected = 1;
        delete d;
    });

    // No device open yet: the HID loops wait for one.
    sleepInLoop(500);
    measureIdle("idle, no device open", 5000);

    // Connect with the product's timings; the full read after the match runs too.
    auto* c = new SystemData;
    c->type = SYSTEM_CONNECT;
    emit device->evt_systemFunc(c, false);
    waitUntil([]() { return g_connected.load() == 1; }, 10000);
    waitUntil([]() { return g_updates.load() >= 8; }, 10000);
    if (!g_connected) {
        std::printf("no connection\n");
        return 1;
    }

    auto fullRead = [&](bool input, int requests) {
        inputView = input;
        g_updates = 0;
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(device->executor(), input ? "readAllInputModules" : "readAllModules",
                                  Qt::QueuedConnection);
        waitUntil([&]() { return g_updates.load() >= requests; }, 20000);
        return double(t.elapsed());
    };

    const int rounds = 5;
    double out = 0, in = 0;
    for (int i = 0; i < rounds; ++i) {
        out += fullRead(false, 8);
        in += fullRead(true, 19);
    }
    out /= rounds;
    in /= rounds;

    // The transport alone, with the same 19 reads, for the device layer's share.
    QList<QPair<int, int>> reads{{MODULE_DEVICE_INFO, -1}, {MODULE_CHANNEL_DATA, 0}};
    for (int ch = 0x81; ch <= 0x91; ++ch)
        reads << qMakePair(int(MODULE_CHANNEL_DATA), ch);
    // Replies of these reads go to a counter instead of the executor.
    QObject::disconnect(comm, SIGNAL(evt_recvMessage(SystemRequest*)), device, SIGNAL(evt_recvMsg(SystemRequest*)));
    auto counter = QObject::connect(comm, &CommunicationManager::evt_recvMessage, [](SystemRequest* r) {
        if (r->status() == COMMUNICATION_OK)
            ++g_answered;
        ++g_returned;
        SystemRequest::deleteWithContext(r);
    });
    // Read where the executor stamps its requests, in its own thread; its
    // heartbeat rests meanwhile, so that only these reads come back here.
    int linkRequest = 0;
    QMetaObject::invokeMethod(
        device->executor(),
        [&]() {
            linkRequest = device->executor()->connection()->retargetCount();
            device->executor()->connection()->runHeartbeat(false);
        },
        Qt::BlockingQueuedConnection);
    sleepInLoop(200);
    double raw = 0;
    int answered = 0;
    for (int i = 0; i < rounds; ++i) {
        raw += transportOnly(comm, linkRequest, reads);
        answered += g_answered.load();
    }
    raw /= rounds;
    inputView = false;
    QObject::disconnect(counter);
    QMetaObject::invokeMethod(
        device->executor(), [&]() { device->executor()->connection()->runHeartbeat(true); },
        Qt::BlockingQueuedConnection);
    QObject::connect(comm, SIGNAL(evt_recvMessage(SystemRequest*)), device, SIGNAL(evt_recvMsg(SystemRequest*)),
                     Qt::QueuedConnection);

    std::printf("output-view full read: %.0f ms for 8 exchanges (%.1f ms each)\n", out, out / 8);
    std::printf("input-view full read:  %.0f ms for 19 exchanges (%.1f ms each)\n", in, in / 19);
    std::printf("transport alone, same 19 reads: %.0f ms (%.1f ms each; %d of %d answered)\n", raw, raw / 19,
                answered, rounds * int(reads.size()));
    if (answered == rounds * reads.size())
        std::printf("device layer on top of the transport's pacing: %+.1f %%\n", 100.0 * (in - raw) / raw);
    else
        std::printf("device layer on top of the transport's pacing: not comparable (reads went unanswered)\n");
    std::printf("design pacing of the loops: about 25 to 40 ms per exchange\n");

    // Idle and connected: only the heartbeat runs.
    sleepInLoop(1000);
    measureIdle("idle while connected", 10000);

    device->stopDeviceThread();
    delete comm;
    delete device;
    SimulatedHidBackend::uninstall();
    return 0;
}
