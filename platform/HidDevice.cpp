/*
 * Each public call takes the lock, turns away a closed device, a null buffer or a length below 1
 * with -1, and then hands over to the backend's do-function.
 */
#include "platform/HidDevice.h"

bool HidDevice::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return !m_closed;
}

int HidDevice::write(const quint8* data, int length)
{
    QMutexLocker lock(&m_mutex);
    if (m_closed || !data || length <= 0)
        return -1;
    return doWrite(data, length);
}

int HidDevice::getInputReport(quint8* data, int length)
{
    QMutexLocker lock(&m_mutex);
    if (m_closed || !data || length <= 0)
        return -1;
    return doGetInputReport(data, length);
}

int HidDevice::read(quint8* data, int length, int timeoutMs)
{
    QMutexLocker lock(&m_mutex);
    if (m_closed || !data || length <= 0)
        return -1;
    // The lock is held for the whole wait, so close() from another thread blocks until this read
    // returns.
    return doRead(data, length, timeoutMs);
}

int HidDevice::sendFeatureReport(const quint8* data, int length)
{
    QMutexLocker lock(&m_mutex);
    if (m_closed || !data || length <= 0)
        return -1;
    return doSendFeatureReport(data, length);
}

void HidDevice::close()
{
    QMutexLocker lock(&m_mutex);
    if (m_closed)
        return;
    // Set first, so a repeated close() returns early and doClose runs once.
    m_closed = true;
    doClose();
}
