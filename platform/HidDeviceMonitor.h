#pragma once

#include "platform/HidDeviceInfo.h"

#include <QObject>
#include <QTimer>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Watches HID interfaces come and go: udev events of the hidraw subsystem,
// and the plug/unplug notices of a simulated backend. Each event is passed on
// at once (evt_deviceArrived / evt_deviceRemoved, with the ids udev gives),
// and shortly afterwards, when udev has had time to apply the access rules,
// the matching interfaces are enumerated again (evt_devicesChanged).
// Lives in the thread that creates it; needs an event loop there.
class HidDeviceMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr int SETTLE_MS = 300;

    explicit HidDeviceMonitor(quint16 vendorId = 0, quint16 productId = 0,
                              QObject* parent = nullptr);
    ~HidDeviceMonitor() override;

    // Starts watching and enumerates once; false when udev could not be
    // watched (simulated backends are still followed).
    bool start();
    // Matching interfaces of the last enumeration, in the backend's order.
    const HidDeviceInfoList& devices() const { return m_devices; }
    int count() const { return m_devices.size(); }
    void rescan();

signals:
    void evt_deviceArrived(quint16 vendorId, quint16 productId, QString path);
    void evt_deviceRemoved(quint16 vendorId, quint16 productId, QString path);
    void evt_devicesChanged(int count);

private slots:
    void on_udevReadable();
    void on_backendDeviceChanged(HidDeviceInfo info, bool arrived);

private:
    void stopUdev();

    quint16 m_vendorId;
    quint16 m_productId;
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_settle;
    HidDeviceInfoList m_devices;
};
