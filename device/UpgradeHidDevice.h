#pragma once

#include "platform/HidDeviceInfo.h"

#include <memory>
#include <QString>

class HidDevice;

// Access to the amplifier's boot loader: a separate HID interface with the
// vendor usage page 0xFF00 and usage 0xAA55. Fixed 257-byte reports (report
// id 0 and 256 data bytes) go both ways. Also sends the 2-byte feature
// report that restarts the running amplifier into its boot loader.
// Used from one thread at a time.
class UpgradeHidDevice {
public:
    static constexpr quint16 kUsagePage = 0xFF00;
    static constexpr quint16 kBootLoaderUsage = 0xAA55;
    static constexpr quint16 kAmplifierUsage = 0x0001;
    static constexpr int kReportData = 256;
    static constexpr int kFeatureData = 64;
    static constexpr int kReadTimeoutMs = 3000;
    static constexpr int kRetryMs = 2;

    UpgradeHidDevice() = default;
    ~UpgradeHidDevice();
    UpgradeHidDevice(const UpgradeHidDevice&) = delete;
    UpgradeHidDevice& operator=(const UpgradeHidDevice&) = delete;

    // Searches the present interfaces for the boot loader; the first match
    // in enumeration order is kept.
    bool HID_FindDevices();
    bool HID_OpenDevice();
    void HID_CloseDevice();
    // One output report: report id 0, then the 256 bytes.
    bool HID_WriteReport(const quint8* data);
    // One input report (GET_REPORT), waiting at most timeoutMs for the boot
    // loader to have one; on failure the buffer gets 256 zeros and false is
    // returned.
    bool HID_ReadReport(quint8* data, int timeoutMs = kReadTimeoutMs);
    bool HID_SetFeatureReport(const quint8* data);
    void HID_FreePath();
    void HID_ClearPath();

    bool hasPath() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    bool isOpen() const { return m_device != nullptr; }

    // Asks every running amplifier interface of this vendor and product
    // (usage 0x0001 on page 0xFF00) to restart into its boot loader, with
    // the feature report {0x00, 0x55}. Returns how many took the report.
    static int requestBootLoader(quint16 vendorId, quint16 productId);
    // Whether a boot-loader interface is present now.
    static bool bootLoaderPresent();

private:
    QString m_path;
    HidDeviceInfo m_info;
    std::shared_ptr<HidDevice> m_device;
};
