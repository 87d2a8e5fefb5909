#include "device/DeviceLinkStartup.h"
#include "communication/CommunicationManager.h"
#include "communication/records/CommunicationType.h"
#include "device/VirtualDeviceManager.h"
#include <QDebug>
#include <QMetaObject>

namespace {
bool g_started = false;

bool has(const QObject* o, const char* signature, bool signal)
{
    const QByteArray n = QMetaObject::normalizedSignature(signature);
    return signal ? o->metaObject()->indexOfSignal(n) >= 0 : o->metaObject()->indexOfSlot(n) >= 0;
}
}  // namespace

void DeviceLinkStartup::start()
{
    CommunicationManager* comm = CommunicationManager::instance();
    comm->selectCommunication(COMMUNICATION_TYPE_USB_HID);
    VirtualDeviceManager* device = VirtualDeviceManager::instance();
    QObject::connect(comm, SIGNAL(evt_recvMessage(SystemRequest*)), device, SIGNAL(evt_recvMsg(SystemRequest*)),
                     Qt::QueuedConnection);
    QObject::connect(device, SIGNAL(evt_sendMsg(void*)), comm, SIGNAL(evt_sendPacket(void*)),
                     Qt::QueuedConnection);
    g_started = true;
}

int DeviceLinkStartup::wireWindow(QObject* window)
{
    if (!window || !g_started)
        return 0;
    VirtualDeviceManager* device = VirtualDeviceManager::instance();
    struct Link {
        bool fromWindow;
        const char* windowMember;
        const char* deviceSignal;
    };
    static const Link links[] = {
        {true, "evt_dataChanged(RequestData*)", "evt_dataChanged(RequestData*)"},
        {true, "evt_systemFunc(SystemData*,bool)", "evt_systemFunc(SystemData*,bool)"},
        {false, "on_updateUi(RequestData*)", "evt_updateUi(RequestData*)"},
        {false, "on_systemResult(SystemData*)", "evt_systemResult(SystemData*)"},
    };
    int made = 0;
    for (const Link& l : links) {
        if (!has(window, l.windowMember, l.fromWindow)) {
            qDebug() << "main window has no" << l.windowMember << "- left unconnected";
            continue;
        }
        const QByteArray w = QByteArray(l.fromWindow ? "2" : "1") + l.windowMember;  // SIGNAL / SLOT
        const QByteArray d = QByteArray("2") + l.deviceSignal;
        const bool ok = l.fromWindow
            ? QObject::connect(window, w.constData(), device, d.constData(), Qt::QueuedConnection)
            : QObject::connect(device, d.constData(), window, w.constData(), Qt::QueuedConnection);
        made += ok ? 1 : 0;
    }
    return made;
}

void DeviceLinkStartup::shutdown()
{
    if (!g_started)
        return;
    g_started = false;
    // The executor's heartbeat calls the communication manager directly:
    // stop it, with the device thread, before that manager goes.
    VirtualDeviceManager* device = VirtualDeviceManager::instance();
    device->stopDeviceThread();
    delete CommunicationManager::instance();
    delete device;
}
