#pragma once

#include "platform/HidDevice.h"

struct hid_device_;

// An interface opened through hidapi; hid_close frees the handle, so the
// base class's lock keeps every call clear of a close.
class HidapiDevice : public HidDevice {
public:
    HidapiDevice(const HidDeviceInfo& info, hid_device_* handle);
    ~HidapiDevice() override;

protected:
    int doWrite(const quint8* data, int length) override;
    int doGetInputReport(quint8* data, int length) override;
    int doRead(quint8* data, int length, int timeoutMs) override;
    int doSendFeatureReport(const quint8* data, int length) override;
    void doClose() override;

private:
    hid_device_* m_handle;
};
