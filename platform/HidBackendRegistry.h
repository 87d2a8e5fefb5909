#pragma once

#include "platform/HidBackend.h"

#include <QMutex>
#include <QObject>

#include <memory>

// Process-wide choice of the HID system. The program uses the hidapi backend;
// a test installs a simulated one before it creates any transport, and a
// simulated backend announces plugging and unplugging through
// notifyDeviceChanged so that HidDeviceMonitor sees it like a udev event.
class HidBackendRegistry : public QObject {
    Q_OBJECT
public:
    static HidBackendRegistry* instance();

    // The installed backend, or the hidapi one when none is installed.
    static std::shared_ptr<HidBackend> backend();
    static void install(std::shared_ptr<HidBackend> backend);
    static void reset();

    static void notifyDeviceChanged(const HidDeviceInfo& info, bool arrived);

signals:
    void evt_deviceChanged(HidDeviceInfo info, bool arrived);

private:
    HidBackendRegistry();

    QMutex m_mutex;
    std::shared_ptr<HidBackend> m_installed;
    std::shared_ptr<HidBackend> m_system;
};
