/*
 * Keeps an in-memory list of plugged interfaces, from which enumerate() and open() answer. Each
 * entry shares its endpoint and a presence flag with the devices opened on it, so unplugging cuts
 * off open handles too. The mutex covers the list; change notices go out after it is released.
 */
#include "tests/support/SimulatedHidBackend.h"

#include "platform/HidBackendRegistry.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidDevice.h"

std::shared_ptr<SimulatedHidBackend> SimulatedHidBackend::install()
{
    auto backend = std::make_shared<SimulatedHidBackend>();
    HidBackendRegistry::install(backend);
    return backend;
}

void SimulatedHidBackend::uninstall()
{
    HidBackendRegistry::reset();
}

QString SimulatedHidBackend::plug(std::shared_ptr<SimulatedHidEndpoint> endpoint,
                                  quint16 vendorId, quint16 productId, quint16 usagePage,
                                  quint16 usage)
{
    Entry entry;
    {
        QMutexLocker lock(&m_mutex);
        // The lowest free node, as the kernel reuses minors: a re-plugged
        // amplifier keeps its path.
        int node = 0;
        // Each pass tests one number against the whole list: with hidraw0 and hidraw2 plugged, 0
        // is taken and the second pass settles on 1.
        for (bool taken = true; taken; ) {
            taken = false;
            for (const Entry& e : qAsConst(m_entries))
                taken = taken || e.info.path == QStringLiteral("/sim/hidraw%1").arg(node);
            if (taken)
                ++node;
        }
        entry.info.path = QStringLiteral("/sim/hidraw%1").arg(node);
        entry.info.vendorId = vendorId;
        entry.info.productId = productId;
        entry.info.usagePage = usagePage;
        entry.info.usage = usage;
        entry.info.interfaceNumber = 0;
        // Usage page in the high half, usage in the low: 0xFF00 and 0x0001 give 0xFF000001.
        // Without the cast the shift would be done in signed int and overflow.
        entry.info.collections.append(quint32(usagePage) << 16 | usage);
        entry.endpoint = std::move(endpoint);
        entry.present = std::make_shared<std::atomic<bool>>(true);
        m_entries.append(entry);
    }
    // Sent with the mutex released: a listener calling enumerate() or open() from the notice would
    // otherwise deadlock on it.
    HidBackendRegistry::notifyDeviceChanged(entry.info, true);
    return entry.info.path;
}

std::shared_ptr<SimulatedAmplifier> SimulatedHidBackend::plugAmplifier(quint16 vendorId,
                                                                       quint16 productId)
{
    auto amplifier = std::make_shared<SimulatedAmplifier>();
    plug(amplifier, vendorId, productId);
    return amplifier;
}

void SimulatedHidBackend::unplug(const QString& path)
{
    HidDeviceInfo info;
    {
        QMutexLocker lock(&m_mutex);
        int i = 0;
        for (; i < m_entries.size() && m_entries[i].info.path != path; ++i) {
        }
        if (i == m_entries.size())
            return;
        *m_entries[i].present = false;
        // Open devices hold the same flag and fail from now on. A later plug may reuse the path
        // but makes a new flag, so old handles stay dead.
        info = m_entries.takeAt(i).info;
    }
    HidBackendRegistry::notifyDeviceChanged(info, false);
}

void SimulatedHidBackend::unplug(const std::shared_ptr<SimulatedHidEndpoint>& endpoint)
{
    // pathOf() has released the mutex before unplug() takes it. An endpoint plugged twice loses
    // only its first entry; one that isn't plugged matches no path, and nothing is announced.
    unplug(pathOf(endpoint));
}

QString SimulatedHidBackend::pathOf(const std::shared_ptr<SimulatedHidEndpoint>& endpoint) const
{
    QMutexLocker lock(&m_mutex);
    for (const Entry& e : m_entries)
        if (e.endpoint == endpoint)
            return e.info.path;
    return QString();
}

void SimulatedHidBackend::setAccessDenied(const QString& path, bool denied)
{
    QMutexLocker lock(&m_mutex);
    // Checked only in open(), so devices already open keep working. The flag goes with the entry:
    // after a new plug the path opens again.
    for (Entry& e : m_entries)
        if (e.info.path == path)
            e.accessDenied = denied;
}

int SimulatedHidBackend::openCount(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    for (const Entry& e : m_entries)
        if (e.info.path == path)
            return e.opens;
    return 0;
}

HidDeviceInfoList SimulatedHidBackend::enumerate(quint16 vendorId, quint16 productId)
{
    QMutexLocker lock(&m_mutex);
    HidDeviceInfoList list;
    for (const Entry& e : m_entries)
        if (e.info.matches(vendorId, productId))
            list.append(e.info);
    return list;
}

HidOpenResult SimulatedHidBackend::open(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    HidOpenResult result;
    for (Entry& e : m_entries) {
        if (e.info.path != path)
            continue;
        if (e.accessDenied) {
            result.error = HidOpenResult::PermissionDenied;
            result.message = path + QStringLiteral(": permission denied");
            return result;
        }
        ++e.opens;
        // The constructor calls the endpoint's opened() while m_mutex is held, so opened() must
        // not call back into this backend.
        result.device = std::make_shared<SimulatedHidDevice>(e.info, e.endpoint, e.present);
        result.error = HidOpenResult::Ok;
        return result;
    }
    result.error = HidOpenResult::NotFound;
    result.message = path + QStringLiteral(": no such device");
    return result;
}
