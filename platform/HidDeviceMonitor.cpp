/*
 * Turns two sources of hot-plug news into the same signals. A readable udev socket leads to
 * on_udevReadable, a backend notice to on_backendDeviceChanged; both emit the arrival or removal
 * at once and restart the settle timer, whose timeout runs rescan to replace m_devices. The
 * backend connection exists from construction, while the udev half exists between a successful
 * start() and stopUdev().
 */
#include "platform/HidDeviceMonitor.h"

#include "platform/HidBackendRegistry.h"

#include <QDebug>
#include <QSocketNotifier>

#include <cstring>
#include <libudev.h>

namespace {

// HID_ID of the parent hid device: "0003:00005555:00001234" (bus:vendor:product).
bool parseHidId(const char* text, quint16* vendor, quint16* product)
{
    if (!text)
        return false;
    const QList<QByteArray> parts = QByteArray(text).split(':');
    if (parts.size() != 3)
        return false;
    // Base 16 on the zero-padded fields: "00005555" becomes 0x5555, which fits the 16 bits kept.
    bool okV = false, okP = false;
    *vendor = quint16(parts[1].toUInt(&okV, 16));
    *product = quint16(parts[2].toUInt(&okP, 16));
    return okV && okP;
}

// On removal sysfs is gone and the parent cannot be looked up; the event's
// device path still names the hid device: .../0003:5555:1234.000A/hidraw/hidraw3
bool parseDevPath(const char* devpath, quint16* vendor, quint16* product)
{
    if (!devpath)
        return false;
    const QList<QByteArray> parts = QByteArray(devpath).split('/');
    for (const QByteArray& part : parts) {
        // "0003:5555:1234.000A" splits into "0003", "5555" and "1234.000A", whose fifth character
        // is the dot. A PCI part such as "0000:00:14.0" also has three fields but fails on its
        // two-digit second one.
        const QList<QByteArray> ids = part.split(':');
        // bus:vendor:product.instance, four hex digits each (not a PCI address)
        if (ids.size() != 3 || ids[0].size() != 4 || ids[1].size() != 4 || ids[2].size() < 6
            || ids[2].at(4) != '.')
            continue;
        bool okV = false, okP = false;
        const quint16 v = quint16(ids[1].toUInt(&okV, 16));
        const quint16 p = quint16(ids[2].left(ids[2].indexOf('.')).toUInt(&okP, 16));
        if (okV && okP) {
            *vendor = v;
            *product = p;
            return true;
        }
    }
    return false;
}

}

HidDeviceMonitor::HidDeviceMonitor(quint16 vendorId, quint16 productId, QObject* parent)
    : QObject(parent), m_vendorId(vendorId), m_productId(productId)
{
    m_settle.setSingleShot(true);
    // Each event restarts this single-shot timer, so a burst of events ends in one rescan, 300 ms
    // after the last of them.
    m_settle.setInterval(SETTLE_MS);
    connect(&m_settle, &QTimer::timeout, this, &HidDeviceMonitor::rescan);
    // Queued, so the slot runs from this object's event loop whichever thread announces the
    // change, and not inside the announcing call.
    connect(HidBackendRegistry::instance(), &HidBackendRegistry::evt_deviceChanged, this,
            &HidDeviceMonitor::on_backendDeviceChanged, Qt::QueuedConnection);
}

HidDeviceMonitor::~HidDeviceMonitor()
{
    stopUdev();
}

bool HidDeviceMonitor::start()
{
    // Drops the objects of an earlier start(), so calling it again neither leaks them nor leaves
    // two notifiers.
    stopUdev();
    bool watching = false;
    m_udev = udev_new();
    if (m_udev)
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (m_monitor && udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) >= 0
        && udev_monitor_enable_receiving(m_monitor) >= 0) {
        const int fd = udev_monitor_get_fd(m_monitor);
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &HidDeviceMonitor::on_udevReadable);
        watching = true;
    } else {
        qWarning() << "HidDeviceMonitor: udev events unavailable";
        stopUdev();
    }
    // Enumerating after the monitor is receiving closes the gap: a device plugged in between shows
    // up in the list, as an event, or both.
    rescan();
    return watching;
}

void HidDeviceMonitor::stopUdev()
{
    // The notifier watches a descriptor owned by the monitor, so it goes before the monitor, and
    // the monitor before its context. The pointers are nulled so that a second call does nothing.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev)
        udev_unref(m_udev);
    m_udev = nullptr;
}

void HidDeviceMonitor::rescan()
{
    m_devices = HidBackendRegistry::backend()->enumerate(m_vendorId, m_productId);
    emit evt_devicesChanged(m_devices.size());
}

void HidDeviceMonitor::on_udevReadable()
{
    udev_device* dev = udev_monitor_receive_device(m_monitor);
    if (!dev)
        return;
    const char* action = udev_device_get_action(dev);
    const char* node = udev_device_get_devnode(dev);
    quint16 vendor = 0, product = 0;
    // The parent belongs to dev and lives as long as it does, so it gets no unref of its own.
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(dev, "hid", nullptr);
    if (!hid || !parseHidId(udev_device_get_property_value(hid, "HID_ID"), &vendor, &product))
        parseDevPath(udev_device_get_devpath(dev), &vendor, &product);
    const QString path = node ? QString::fromLocal8Bit(node) : QString();
    // Arrivals and removals are reported for every hidraw node, whatever its ids; the vendor and
    // product filter applies in rescan(). Other actions are ignored.
    if (action && std::strcmp(action, "add") == 0) {
        emit evt_deviceArrived(vendor, product, path);
        m_settle.start();
    } else if (action && std::strcmp(action, "remove") == 0) {
        emit evt_deviceRemoved(vendor, product, path);
        m_settle.start();
    }
    udev_device_unref(dev);
}

void HidDeviceMonitor::on_backendDeviceChanged(HidDeviceInfo info, bool arrived)
{
    if (arrived)
        emit evt_deviceArrived(info.vendorId, info.productId, info.path);
    else
        emit evt_deviceRemoved(info.vendorId, info.productId, info.path);
    m_settle.start();
}
