/*
 * Counts the matching HID interfaces that this process can open. The monitor lists the devices and
 * signals a change; on_devicesChanged then probes each listed path by opening it, stores the count
 * and emits it.
 */
#include "mainwindow/UsbPresence.h"
#include "platform/HidBackendRegistry.h"
#include "platform/HidDeviceMonitor.h"
#include <QDebug>

UsbPresence::UsbPresence(QObject* parent)
    : QObject(parent)
    , m_monitor(new HidDeviceMonitor(kVendorId, kProductId, this))
{
    connect(m_monitor, &HidDeviceMonitor::evt_devicesChanged, this, &UsbPresence::on_devicesChanged);
    // Arrivals and removals are only logged; the count depends on evt_devicesChanged alone.
    connect(m_monitor, &HidDeviceMonitor::evt_deviceArrived, this,
            [](quint16 vendor, quint16 product, const QString&) {
                qDebug().noquote() << QString::asprintf("in %04X %04X", vendor, product);
            });
    connect(m_monitor, &HidDeviceMonitor::evt_deviceRemoved, this,
            [](quint16 vendor, quint16 product, const QString&) {
                qDebug().noquote() << QString::asprintf("out %04X %04X", vendor, product);
            });
}

UsbPresence::~UsbPresence() = default;

void UsbPresence::start()
{
    // Enumerates once whatever udev allows.
    if (!m_monitor->start())
        qDebug() << "USB presence: udev cannot be watched; only the start-up scan counts";
}

void UsbPresence::rescan()
{
    m_monitor->rescan();
}

void UsbPresence::on_devicesChanged(int)
{
    const std::shared_ptr<HidBackend> backend = HidBackendRegistry::backend();
    int usable = 0;
    for (const HidDeviceInfo& info : m_monitor->devices()) {
        HidOpenResult opened = backend ? backend->open(info.path) : HidOpenResult{};
        // Busy means another holder has the interface open, so it is present and counts. One
        // opened, one busy and one denied interface give a count of 2.
        if (opened.ok() || opened.error == HidOpenResult::Busy) {
            ++usable;
        } else if (opened.error == HidOpenResult::PermissionDenied && !m_reported.contains(info.path)) {
            // Recorded before the signal goes out, so a slot that triggers another scan cannot
            // cause a second report. Paths are not removed again: replugging at the same path
            // stays silent.
            m_reported.insert(info.path);
            const QString notice = permissionNotice(info.path);
            qWarning().noquote() << notice;
            emit evt_permissionDenied(info.path, notice);
        }
        // The probe handle goes with the result.
    }
    m_count = usable;
    qDebug() << "m_index = " << m_count;
    // Emitted even when the number is the same as before.
    emit evt_countChanged(m_count);
}

QString UsbPresence::permissionNotice(const QString& path)
{
    return tr("The amplifier is plugged in (%1) but this user may not open it. "
              "Install the udev rule 70-dsp-tuner.rules with scripts/install-udev-rule.sh "
              "(it goes to /etc/udev/rules.d/), then unplug the amplifier and plug it in again.")
        .arg(path);
}
