#pragma once

#include "platform/HidDeviceInfo.h"
#include "platform/HidOpenResult.h"

// The HID system as the program sees it: the real one (hidapi) or a
// simulated one that tests install in HidBackendRegistry.
class HidBackend {
public:
    virtual ~HidBackend() = default;

    // Present interfaces with this vendor and product (0 = any), in one stable
    // order: a device index means the same interface for every caller.
    virtual HidDeviceInfoList enumerate(quint16 vendorId, quint16 productId) = 0;
    virtual HidOpenResult open(const QString& path) = 0;
};
