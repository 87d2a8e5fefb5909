/*
 * Finds the boot loader among the HID devices and exchanges fixed-size reports with it, and can
 * ask a running amplifier to enter it. HID_FindDevices must succeed before HID_OpenDevice, which
 * opens the stored path; the report methods then work on the open device and fail without one.
 * requestBootLoader and bootLoaderPresent use neither the stored path nor that device.
 */
#include "device/UpgradeHidDevice.h"

#include "platform/HidBackendRegistry.h"
#include "platform/HidDevice.h"

#include <cstring>
#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

namespace {
void logUsage(const HidDeviceInfo& info)
{
    qDebug().noquote() << QString::asprintf("UsagePage:%04X %04X", info.usagePage, info.usage);
}
}

UpgradeHidDevice::~UpgradeHidDevice()
{
    HID_CloseDevice();
}

bool UpgradeHidDevice::HID_FindDevices()
{
    // Cleared first, so that a search without a match leaves no old path to open.
    m_path.clear();
    const HidDeviceInfoList all = HidBackendRegistry::backend()->enumerate(0, 0);
    for (const HidDeviceInfo& info : all) {
        logUsage(info);
        if (info.hasUsage(kUsagePage, kBootLoaderUsage)) {
            m_info = info;
            m_path = info.path;
            return true;
        }
    }
    return false;
}

bool UpgradeHidDevice::HID_OpenDevice()
{
    // An earlier device is closed even if the open then fails, so after a failure none is held.
    HID_CloseDevice();
    if (m_path.isEmpty())
        return false;
    HidOpenResult result = HidBackendRegistry::backend()->open(m_path);
    if (!result.ok()) {
        qDebug() << "boot loader open failed" << m_path << result.message;
        return false;
    }
    m_device = result.device;
    return true;
}

void UpgradeHidDevice::HID_CloseDevice()
{
    if (m_device) {
        m_device->close();
        m_device.reset();
    }
}

bool UpgradeHidDevice::HID_WriteReport(const quint8* data)
{
    if (!m_device)
        return false;
    // The first byte is the report id, 0 here, and the data follows it. The caller's buffer must
    // hold kReportData bytes whatever it has to say.
    quint8 report[1 + kReportData] = {0};
    std::memcpy(report + 1, data, kReportData);
    return m_device->write(report, int(sizeof report)) == int(sizeof report);
}

bool UpgradeHidDevice::HID_ReadReport(quint8* data, int timeoutMs)
{
    quint8 report[1 + kReportData] = {0};
    // GET_REPORT fails while the boot loader has nothing to say yet (it may
    // still be writing a block); ask again until the deadline.
    QElapsedTimer clock;
    clock.start();
    int n = -1;
    while (m_device) {
        report[0] = 0;
        n = m_device->getInputReport(report, int(sizeof report));
        // The deadline is checked after an attempt, so even a timeout of 0 asks once, and the wait
        // can overrun by a pause and one more attempt.
        if (n > 0 || !m_device->isOpen() || clock.elapsed() >= timeoutMs)
            break;
        QThread::msleep(kRetryMs);
    }
    // Without a device n is still -1, so the call fails at once; the caller's buffer is zeroed on
    // failure.
    if (n <= 0) {
        std::memset(data, 0, kReportData);
        return false;
    }
    std::memcpy(data, report + 1, kReportData);
    return true;
}

bool UpgradeHidDevice::HID_SetFeatureReport(const quint8* data)
{
    if (!m_device)
        return false;
    quint8 report[1 + kFeatureData] = {0};
    std::memcpy(report + 1, data, kFeatureData);
    return m_device->sendFeatureReport(report, int(sizeof report)) >= 0;
}

void UpgradeHidDevice::HID_FreePath()
{
    m_path.clear();
}

void UpgradeHidDevice::HID_ClearPath()
{
    m_path.clear();
    m_info = HidDeviceInfo();
}

int UpgradeHidDevice::requestBootLoader(quint16 vendorId, quint16 productId)
{
    // Only the amplifier's own interfaces: the report means something else
    // to any other vendor-defined device.
    if (vendorId == 0 || productId == 0)
        return 0;
    const HidDeviceInfoList amps = HidBackendRegistry::backend()->enumerate(vendorId, productId);
    int sent = 0;
    for (const HidDeviceInfo& info : amps) {
        logUsage(info);
        // Both must match: the usage picks the one kind of interface that takes the command.
        if (!info.matches(vendorId, productId) || !info.hasUsage(kUsagePage, kAmplifierUsage))
            continue;
        HidOpenResult result = HidBackendRegistry::backend()->open(info.path);
        if (!result.ok()) {
            qDebug() << "amplifier open failed" << info.path << result.message;
            continue;
        }
        const quint8 enter[2] = {0x00, 0x55};
        // Counts the interfaces that accepted the command; one that fails to open or send does not
        // stop the rest.
        if (result.device->sendFeatureReport(enter, 2) >= 0)
            ++sent;
        result.device->close();
    }
    return sent;
}

bool UpgradeHidDevice::bootLoaderPresent()
{
    for (const HidDeviceInfo& info : HidBackendRegistry::backend()->enumerate(0, 0))
        if (info.hasUsage(kUsagePage, kBootLoaderUsage))
            return true;
    return false;
}
