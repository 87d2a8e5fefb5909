#pragma once

#include "platform/HidDeviceInfo.h"

#include <QMutex>

// An open HID interface. Every call on one device, close() included, runs
// under the device's own lock, so threads may share a device freely: a call
// never overlaps another, and a call after close() fails with -1 instead of
// touching a freed handle.
//
// Reports are passed with their report id in byte 0 (0 for this amplifier).
// Results follow hidapi: the number of bytes moved, or -1 on failure.
class HidDevice {
public:
    explicit HidDevice(const HidDeviceInfo& info) : m_info(info) {}
    virtual ~HidDevice() = default;  // implementations call close() in their destructor

    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    const HidDeviceInfo& info() const { return m_info; }
    bool isOpen() const;

    // Output report over the interrupt-out pipe (or SET_REPORT where none).
    int write(const quint8* data, int length);
    // GET_REPORT for an input report; data[0] holds the report id asked for.
    int getInputReport(quint8* data, int length);
    // Next report from the interrupt-in pipe; waits up to timeoutMs (-1: forever).
    int read(quint8* data, int length, int timeoutMs);
    int sendFeatureReport(const quint8* data, int length);
    void close();

protected:
    virtual int doWrite(const quint8* data, int length) = 0;
    virtual int doGetInputReport(quint8* data, int length) = 0;
    virtual int doRead(quint8* data, int length, int timeoutMs) = 0;
    virtual int doSendFeatureReport(const quint8* data, int length) = 0;
    virtual void doClose() = 0;

private:
    HidDeviceInfo m_info;
    mutable QMutex m_mutex;
    bool m_closed = false;
};
