#pragma once

#include "platform/HidBackend.h"
#include "tests/support/SimulatedHidEndpoint.h"

#include <QList>
#include <QMutex>

#include <atomic>
#include <memory>

class SimulatedAmplifier;

// A HID system of simulated interfaces, installed for a test with
// install() (HidBackendRegistry::install) and removed with uninstall().
// Interfaces enumerate in the order they were plugged; paths are
// "/sim/hidraw<N>", the lowest N free. Plugging and unplugging are announced through
// HidBackendRegistry::notifyDeviceChanged, as udev would.
//
//   auto hid = SimulatedHidBackend::install();
//   auto amp = hid->plugAmplifier();           // 0x5555:0x1234, usage FF00:0001
//   ... drive the transport ...
//   hid->unplug(amp);                          // the interface vanishes
class SimulatedHidBackend : public HidBackend {
public:
    static std::shared_ptr<SimulatedHidBackend> install();
    static void uninstall();

    // Plugs an interface; returns its path.
    QString plug(std::shared_ptr<SimulatedHidEndpoint> endpoint, quint16 vendorId,
                 quint16 productId, quint16 usagePage = 0xFF00, quint16 usage = 0x0001);
    // Plugs a new amplifier (running firmware) and returns it.
    std::shared_ptr<SimulatedAmplifier> plugAmplifier(quint16 vendorId = 0x5555,
                                                      quint16 productId = 0x1234);
    void unplug(const QString& path);
    void unplug(const std::shared_ptr<SimulatedHidEndpoint>& endpoint);
    QString pathOf(const std::shared_ptr<SimulatedHidEndpoint>& endpoint) const;

    // The node exists but the user may not open it (no udev rule).
    void setAccessDenied(const QString& path, bool denied);
    // Opens of this path that succeeded so far.
    int openCount(const QString& path) const;

    HidDeviceInfoList enumerate(quint16 vendorId, quint16 productId) override;
    HidOpenResult open(const QString& path) override;

private:
    struct Entry {
        HidDeviceInfo info;
        std::shared_ptr<SimulatedHidEndpoint> endpoint;
        std::shared_ptr<std::atomic<bool>> present;
        bool accessDenied = false;
        int opens = 0;
    };

    mutable QMutex m_mutex;
    QList<Entry> m_entries;
};
