/*
 * Forwards a device handle's I/O to its endpoint as long as the shared presence flag is set; once
 * the interface is unplugged, each transfer returns -1.
 */
#include "tests/support/SimulatedHidDevice.h"

SimulatedHidDevice::SimulatedHidDevice(const HidDeviceInfo& info,
                                       std::shared_ptr<SimulatedHidEndpoint> endpoint,
                                       std::shared_ptr<std::atomic<bool>> present)
    : HidDevice(info), m_endpoint(std::move(endpoint)), m_present(std::move(present))
{
    m_endpoint->opened();
}

SimulatedHidDevice::~SimulatedHidDevice()
{
    // Closed here because a virtual call made from the base destructor would no longer reach this
    // class's doClose().
    close();
}

int SimulatedHidDevice::doWrite(const quint8* data, int length)
{
    return *m_present ? m_endpoint->outputReport(data, length) : -1;
}

int SimulatedHidDevice::doGetInputReport(quint8* data, int length)
{
    return *m_present ? m_endpoint->getInputReport(data, length) : -1;
}

int SimulatedHidDevice::doRead(quint8* data, int length, int timeoutMs)
{
    return *m_present ? m_endpoint->readInputReport(data, length, timeoutMs) : -1;
}

int SimulatedHidDevice::doSendFeatureReport(const quint8* data, int length)
{
    return *m_present ? m_endpoint->featureReport(data, length) : -1;
}

void SimulatedHidDevice::doClose()
{
    // Not tied to the presence flag, so the endpoint hears of the close even after an unplug.
    m_endpoint->closed();
}
