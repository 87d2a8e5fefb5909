/*
 * Drives the device link against a simulated amplifier and records what comes out of it. A request
 * is emitted on the device manager, passes by queued signal to the communication manager and
 * returns the same way; the fixture copies it as it comes back, then gathers the updates and
 * system results that follow. Its queued slots run only while the test's event loop turns, so the
 * waiting methods keep it turning. Timings, environment sources and the simulated backend are
 * global: they are set before the managers are fetched and undone after the managers are deleted.
 */
#include "tests/device/DeviceLinkFixture.h"
#include "communication/CommunicationManager.h"
#include "communication/records/CommunicationType.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/HidConnectionInfo.h"
#include "communication/records/SystemRequest.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/SystemResult.h"
#include "device/DeviceEnvironment.h"
#include "device/VirtualDeviceManager.h"
#include <QtTest>
#include <cstring>

namespace {
QByteArray sensibleDeviceInfo()
{
    // Nine floats of 4 bytes fill offsets 8 to 43, the end of the 44-byte array; one more value
    // would run past it.
    QByteArray limits(44, 0);
    limits[2] = 2;
    const float values[] = {20, 20000, 2200, 1000, 300, 2200, 300, 600, 1600};
    std::memcpy(limits.data() + 8, values, sizeof values);
    return QByteArray(1, '\0') + limits;
}
}  // namespace

DeviceLinkFixture::DeviceLinkFixture(const VirtualDeviceRV278Executor::Timings& timings)
{
    VirtualDeviceRV278Executor::setTimings(timings);
    DeviceEnvironment::setInputViewSource([this]() { return inputView.load(); });
    DeviceEnvironment::setFirmwareVersionSource([]() { return QString(kExpectedVersion); });
    hid = SimulatedHidBackend::install();
    amp = hid->plugAmplifier();
    m_clock.start();
    amp->setFirmwareVersion("ZQ-6DSP-V1.0");
    amp->state().deviceInfo = sensibleDeviceInfo();

    comm = CommunicationManager::instance();
    comm->selectCommunication(COMMUNICATION_TYPE_USB_HID);
    device = VirtualDeviceManager::instance();
    // Seen before the executor gets (and frees) the request.
    connect(comm, &CommunicationManager::evt_recvMessage, this,
            [this](SystemRequest* r) {
                if (!r)
                    return;
                // The frame and reply bytes are copied here, so the record outlives the request
                // that the executor frees.
                Returned back{AmplifierFrame::parse(QByteArray(reinterpret_cast<const char*>(r->frameData()),
                                                               r->frameLength())),
                              QByteArray(reinterpret_cast<const char*>(r->replyData()), r->replyLength()),
                              r->status(), r->sendCount()};
                // The direct connection runs this in the emitting thread, while the test's thread
                // reads the list through returned().
                QMutexLocker lock(&m_returnedMutex);
                m_returned.append(back);
            },
            Qt::DirectConnection);
    connect(comm, SIGNAL(evt_recvMessage(SystemRequest*)), device, SIGNAL(evt_recvMsg(SystemRequest*)),
            Qt::QueuedConnection);
    connect(device, SIGNAL(evt_sendMsg(void*)), comm, SIGNAL(evt_sendPacket(void*)), Qt::QueuedConnection);
    connect(device, &VirtualDeviceManager::evt_updateUi, this, &DeviceLinkFixture::on_updateUi,
            Qt::QueuedConnection);
    connect(device, &VirtualDeviceManager::evt_systemResult, this, &DeviceLinkFixture::on_systemResult,
            Qt::QueuedConnection);
}

DeviceLinkFixture::~DeviceLinkFixture()
{
    device->stopDeviceThread();
    delete comm;
    delete device;
    // Results and updates still queued for the fixture are delivered now, so that their data gets
    // freed: updates by the loop below, results in on_systemResult.
    QCoreApplication::sendPostedEvents(this);
    for (const Update& u : updates)
        delete u.data;
    SimulatedHidBackend::uninstall();
    DeviceEnvironment::setInputViewSource(nullptr);
    VirtualDeviceRV278Executor::setTimings({});
}

void DeviceLinkFixture::systemFunc(int type, int value)
{
    auto* d = new SystemData;
    d->type = type;
    d->value = value;
    emit device->evt_systemFunc(d, false);
}

void DeviceLinkFixture::systemFunc(int type, const QString& path)
{
    auto* d = new SystemData;
    d->type = type;
    d->setPath(path);
    emit device->evt_systemFunc(d, false);
}

void DeviceLinkFixture::send(RequestData* data)
{
    emit device->evt_dataChanged(data);
}

RequestData* DeviceLinkFixture::write(int moduleId, int payloadType, const QByteArray& payload)
{
    auto* r = new RequestData;
    r->moduleId = moduleId;
    r->payloadType = payloadType;
    r->command = CMD_WRITE;
    std::memcpy(r->payload, payload.constData(), size_t(payload.size()));
    return r;
}

RequestData* DeviceLinkFixture::read(int moduleId, int payloadType, int byte0)
{
    auto* r = new RequestData;
    r->moduleId = moduleId;
    r->payloadType = payloadType;
    r->command = CMD_READ;
    // 0 is a valid first byte, so a negative byte0 stands for none and leaves the payload as
    // constructed.
    if (byte0 >= 0)
        r->payload[0] = quint8(byte0);
    return r;
}

QByteArray DeviceLinkFixture::floatBytes(float v)
{
    QByteArray b(4, 0);
    std::memcpy(b.data(), &v, 4);
    return b;
}

bool DeviceLinkFixture::openLink()
{
    // The transport alone is pointed at the amplifier: no connect attempt,
    // so no connect command goes out.
    comm->changeCommunicationInfo(QString(), new HidConnectionInfo{0x5555, 0x1234, 0});
    send(read(70 /* pure-processor switch */));
    // First the read has to reach the amplifier, then its reply has to come back as an update. The
    // count must be exactly 1, so call this before any other update has been collected.
    if (!amp->waitForFrames(1, 15000) || !QTest::qWaitFor([this]() { return updates.size() == 1; }, 15000))
        return false;
    amp->clearLog();
    return true;
}

bool DeviceLinkFixture::connectAndRead(int timeoutMs)
{
    systemFunc(4 /* SYSTEM_CONNECT */, 0);
    if (!waitResult(RESULT_CONNECTION, CONNECT_OK, timeoutMs))
        return false;
    // The last request of either full read is a channel-data read: the
    // system record (output view) or input channel 17.
    const int last = inputView ? 17 : 0;
    // The clock starts anew after the connect result, so the whole call may take up to about twice
    // timeoutMs.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        for (const Update& u : updates)
            if (u.data->moduleId == 4 && u.data->payload[0] == last)
                return true;
        QTest::qWait(20);
    }
    return false;
}

// A negative value matches every result of the type, so results of -1 or -2 cannot be counted
// singly here; resultValues lists them.
int DeviceLinkFixture::countResults(int type, int value) const
{
    int n = 0;
    for (const Result& r : results)
        if (r.type == type && (value < 0 || r.value == value))
            ++n;
    return n;
}

QList<int> DeviceLinkFixture::resultValues(int type) const
{
    QList<int> out;
    for (const Result& r : results)
        if (r.type == type)
            out << r.value;
    return out;
}

bool DeviceLinkFixture::waitResult(int type, int value, int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    // Results collected before the call count too, so an old match ends the wait at once. qWait
    // runs the event loop, without which the queued slots would add nothing.
    while (countResults(type, value) == 0) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

QList<AmplifierFrame> DeviceLinkFixture::framesTo(quint8 hi, quint8 lo) const
{
    QList<AmplifierFrame> out;
    for (const AmplifierFrame& f : amp->frames())
        if (f.addressHi == hi && f.addressLo == lo)
            out.append(f);
    return out;
}

QList<SimulatedAmplifier::Received> DeviceLinkFixture::receivedSince(int n) const
{
    return amp->received().mid(n);
}

void DeviceLinkFixture::on_updateUi(RequestData* data)
{
    updates.append({data, nowMs()});
}

void DeviceLinkFixture::on_systemResult(SystemData* data)
{
    results.append(
        {data->type, data->value, nowMs(), data->pathText(), int(data->flag), int(updates.size())});
    delete data;
}

QList<DeviceLinkFixture::Returned> DeviceLinkFixture::returned() const
{
    QMutexLocker lock(&m_returnedMutex);
    return m_returned;
}

// Gives each request the stamps that follow those of the requests before it. If the first was sent
// twice it owns stamps 0 and 1, and the next, sent once, owns only 2; a successful reply stamped 1
// there is listed.
QStringList DeviceLinkFixture::foreignReplies() const
{
    QStringList foreign;
    int first = 0;
    for (const Returned& r : returned()) {
        const int stamp = SimulatedAmplifier::stampOf(r.reply);
        const bool bareAcknowledgement = stamp < 0 && r.reply.startsWith('\xEE');
        if (r.status == COMMUNICATION_OK && !bareAcknowledgement && (stamp < first || stamp >= first + r.writes))
            foreign << QString("%1 (writes %2..%3) took the reply to write %4")
                           .arg(QString(r.frame.raw.toHex(' ')))
                           .arg(first)
                           .arg(first + r.writes - 1)
                           .arg(stamp);
        // Failed requests advance the range as well: their writes used up stamps too, and skipping
        // them would shift the range of each later request.
        first += r.writes;
    }
    return foreign;
}
