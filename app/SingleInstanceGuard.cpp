#include "app/SingleInstanceGuard.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {
// The segment holds the owner's process id.
using OwnerId = qint64;

void removeIfOrphan(const QString& key)
{
    // A segment left by a crashed instance outlives it here. Attaching and
    // detaching a probe removes it when nobody else is attached.
    QSharedMemory probe(key);
    if (probe.attach())
        probe.detach();
}
}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& key)
    : m_key(key), m_memory(key)
{
}

bool SingleInstanceGuard::ownerGone() const
{
    if (m_memory.size() < int(sizeof(OwnerId)))
        return false;
    OwnerId owner = 0;
    std::memcpy(&owner, m_memory.constData(), sizeof owner);
    if (owner <= 0 || owner == OwnerId(::getpid()))
        return false;
    return ::kill(pid_t(owner), 0) == -1 && errno == ESRCH;
}

SingleInstanceGuard::Result SingleInstanceGuard::acquire()
{
    // The kernel lets go of a killed process's attachment a little after the
    // process is reported ended, so its segment can still be attached for a
    // moment: wait for it to go rather than refuse the restart.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        removeIfOrphan(m_key);
        if (!m_memory.attach())
            break;
        const bool orphan = ownerGone();
        m_memory.detach();
        if (!orphan || waited.elapsed() >= kOrphanWaitMs)
            return AnotherRunning;
        QThread::msleep(10);
    }
    if (!m_memory.create(int(sizeof(OwnerId))))
        return CreateFailed;
    const OwnerId self = ::getpid();
    m_memory.lock();
    std::memcpy(m_memory.data(), &self, sizeof self);
    m_memory.unlock();
    return Acquired;
}
