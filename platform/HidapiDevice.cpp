/*
 * Forwards each operation to hidapi on the handle it owns. HidDevice has already locked and
 * checked the arguments, so a length is positive when cast to size_t.
 */
#include "platform/HidapiDevice.h"

#include <hidapi/hidapi.h>

HidapiDevice::HidapiDevice(const HidDeviceInfo& info, hid_device* handle)
    : HidDevice(info), m_handle(handle)
{
}

HidapiDevice::~HidapiDevice()
{
    // Must happen here: in the base destructor doClose would no longer reach this class.
    close();
}

int HidapiDevice::doWrite(const quint8* data, int length)
{
    return hid_write(m_handle, data, size_t(length));
}

int HidapiDevice::doGetInputReport(quint8* data, int length)
{
    return hid_get_input_report(m_handle, data, size_t(length));
}

int HidapiDevice::doRead(quint8* data, int length, int timeoutMs)
{
    return hid_read_timeout(m_handle, data, size_t(length), timeoutMs);
}

int HidapiDevice::doSendFeatureReport(const quint8* data, int length)
{
    return hid_send_feature_report(m_handle, data, size_t(length));
}

void HidapiDevice::doClose()
{
    hid_close(m_handle);
    m_handle = nullptr;
}
