#pragma once

#include "platform/HidDevice.h"
#include "tests/support/SimulatedHidEndpoint.h"

#include <atomic>
#include <memory>

// An open simulated interface: forwards to its endpoint while the interface
// is plugged; once it is unplugged every call fails like on a vanished node.
class SimulatedHidDevice : public HidDevice {
public:
    SimulatedHidDevice(const HidDeviceInfo& info, std::shared_ptr<SimulatedHidEndpoint> endpoint,
                       std::shared_ptr<std::atomic<bool>> present);
    ~SimulatedHidDevice() override;

protected:
    int doWrite(const quint8* data, int length) override;
    int doGetInputReport(quint8* data, int length) override;
    int doRead(quint8* data, int length, int timeoutMs) override;
    int doSendFeatureReport(const quint8* data, int length) override;
    void doClose() override;

private:
    std::shared_ptr<SimulatedHidEndpoint> m_endpoint;
    std::shared_ptr<std::atomic<bool>> m_present;
};
