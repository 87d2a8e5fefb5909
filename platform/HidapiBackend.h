#pragma once

#include "platform/HidBackend.h"

// The real HID system through hidapi (hidraw backend).
class HidapiBackend : public HidBackend {
public:
    HidapiBackend();
    ~HidapiBackend() override;

    HidDeviceInfoList enumerate(quint16 vendorId, quint16 productId) override;
    HidOpenResult open(const QString& path) override;

private:
    bool m_initialised = false;
};
