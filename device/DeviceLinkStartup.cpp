#include "device/DeviceLinkStartup.h"
#include "communication/CommunicationManager.h"
#include "communication/records/CommunicationType.h"
#include "device/VirtualDeviceManager.h"
#include <QCoreApplication>
#include <QDebug>

namespace {
bool g_started = false;
QPointer<QObject> g_window;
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

void DeviceLinkStartup::keepWindow(QObject* window)
{
    g_window = window;
}

bool DeviceLinkStartup::started()
{
    return g_started;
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
    // Replies and results already posted to the window own their records:
    // handed over now, not dropped when the window goes.
    if (g_window)
        QCoreApplication::sendPostedEvents(g_window, QEvent::MetaCall);
    g_window = nullptr;
    delete CommunicationManager::instance();
    delete device;
}
