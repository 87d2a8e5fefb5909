#pragma once

#include "platform/HidDevice.h"

#include <QString>

#include <memory>

// Outcome of HidBackend::open: the device, or why there is none.
struct HidOpenResult {
    enum Error { Ok, NotFound, PermissionDenied, Busy, Failed };

    std::shared_ptr<HidDevice> device;
    Error error = Failed;
    QString message;

    bool ok() const { return device != nullptr; }
};
