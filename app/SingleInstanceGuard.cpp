#include "app/SingleInstanceGuard.h"

SingleInstanceGuard::SingleInstanceGuard(const QString& key)
    : m_key(key), m_memory(key)
{
}

SingleInstanceGuard::Result SingleInstanceGuard::acquire()
{
    {
        // A segment left by a crashed instance outlives it here. Attaching and
        // detaching a probe removes it when nobody else is attached.
        QSharedMemory probe(m_key);
        if (probe.attach())
            probe.detach();
    }
    if (m_memory.attach())
        return AnotherRunning;
    if (!m_memory.create(1))
        return CreateFailed;
    return Acquired;
}
