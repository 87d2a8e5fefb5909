#pragma once
// The device link's part of start-up and shutdown: both managers created in
// order, wired to each other and to the main window, and taken down so that
// nothing calls a manager that is gone.
#include "device/VirtualDeviceManager.h"
#include <QObject>
#include <QPointer>

class DeviceLinkStartup {
public:
    // Creates the communication manager with the USB HID transport, then the
    // device manager with its thread, and connects the two (queued).
    static void start();
    // Connects the window's requests to the device manager and its replies
    // and results back to the window (queued). The window names its four
    // members, checked when this is compiled; returns how many connections
    // were made (0 before start()).
    template <typename Window>
    static int wireWindow(Window* window);
    // Ends the heartbeat and the device thread, then deletes the communication
    // manager (its thread and the HID loops) and the device manager.
    static void shutdown();

private:
    static bool started();
    // The wired window: what the device passed it before shutdown reaches it.
    static void keepWindow(QObject* window);
};

template <typename Window>
int DeviceLinkStartup::wireWindow(Window* window)
{
    if (!window || !started())
        return 0;
    keepWindow(window);
    VirtualDeviceManager* device = VirtualDeviceManager::instance();
    int made = 0;
    // Direct: the edit is stamped with the view on screen as it is made.
    made += QObject::connect(window, &Window::evt_dataChanged, device, &VirtualDeviceManager::postEdit,
                             Qt::DirectConnection) ? 1 : 0;
    made += QObject::connect(window, &Window::evt_systemFunc, device, &VirtualDeviceManager::evt_systemFunc,
                             Qt::QueuedConnection) ? 1 : 0;
    made += QObject::connect(device, &VirtualDeviceManager::evt_updateUi, window, &Window::on_updateUi,
                             Qt::QueuedConnection) ? 1 : 0;
    made += QObject::connect(device, &VirtualDeviceManager::evt_systemResult, window, &Window::on_systemResult,
                             Qt::QueuedConnection) ? 1 : 0;
    return made;
}
