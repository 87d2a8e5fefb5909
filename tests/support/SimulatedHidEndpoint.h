#pragma once

#include <QtGlobal>

// What a simulated HID device does with the reports a program moves. A
// SimulatedHidBackend puts one behind each plugged interface; the calls come
// from whatever thread uses the open device, one at a time per open device.
// Reports carry their report id in byte 0. Results: bytes moved, -1 failure.
class SimulatedHidEndpoint {
public:
    virtual ~SimulatedHidEndpoint() = default;

    virtual int outputReport(const quint8* data, int length) = 0;
    virtual int getInputReport(quint8* data, int length) = 0;
    // Interrupt-in read; by default polls getInputReport every 5 ms.
    virtual int readInputReport(quint8* data, int length, int timeoutMs);
    virtual int featureReport(const quint8* data, int length) { return length; }
    virtual void opened() {}
    virtual void closed() {}
};
