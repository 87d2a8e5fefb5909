#pragma once

#include <QtGlobal>

// Points the USB HID worker at a device; the worker deletes it once read.
struct HidConnectionInfo {
    quint16 vendorId = 0;
    quint16 productId = 0;
    qint32 deviceIndex = 0;  // which matching interface, counting from 0
    qint32 request = 0;      // handed back with evt_linkSettled
};
