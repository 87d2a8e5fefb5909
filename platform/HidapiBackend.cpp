/*
 * Lists and opens HID nodes through hidapi. A mutex-guarded user count shared by all instances
 * decides who initialises and who shuts down the library, and an instance whose initialisation
 * failed lists nothing and opens nothing. enumerate() merges hidapi's entries into one per node
 * and sorts them; open() tests the likely causes of failure first, so the result can name one, and
 * passes the handle to a HidapiDevice.
 */
#include "platform/HidapiBackend.h"

#include "platform/HidapiDevice.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <hidapi/hidapi.h>
#include <unistd.h>

namespace {

// "/dev/hidraw2" before "/dev/hidraw10": the order the kernel numbered them.
bool pathBefore(const HidDeviceInfo& a, const HidDeviceInfo& b)
{
    // A shorter path has fewer digits in its number, so it goes first; paths of equal length
    // compare correctly as text.
    if (a.path.size() != b.path.size())
        return a.path.size() < b.path.size();
    return a.path < b.path;
}

}

// hidapi's state is process-wide: initialise it with the first backend and
// release it with the last.
static QMutex g_hidapiMutex;
static int g_hidapiUsers = 0;

HidapiBackend::HidapiBackend()
{
    QMutexLocker lock(&g_hidapiMutex);
    // With a user already counted, hid_init is not called again. A failed instance is not counted,
    // and its destructor leaves the count alone.
    m_initialised = g_hidapiUsers > 0 || hid_init() == 0;
    if (m_initialised)
        ++g_hidapiUsers;
    else
        qWarning() << "hid_init failed";
}

HidapiBackend::~HidapiBackend()
{
    QMutexLocker lock(&g_hidapiMutex);
    if (m_initialised && --g_hidapiUsers == 0)
        hid_exit();
}

HidDeviceInfoList HidapiBackend::enumerate(quint16 vendorId, quint16 productId)
{
    HidDeviceInfoList list;
    if (!m_initialised)
        return list;
    // An id of 0 matches any vendor or product in hidapi.
    hid_device_info* all = hid_enumerate(vendorId, productId);
    for (hid_device_info* d = all; d; d = d->next) {
        const QString path = QString::fromLocal8Bit(d->path);
        // Page in the upper half, usage in the lower: page 0x000C with usage 0x0001 gives
        // 0x000C0001.
        const quint32 collection = quint32(d->usage_page) << 16 | d->usage;
        // hidapi lists a node once per top-level collection; the index counts nodes.
        auto same = std::find_if(list.begin(), list.end(),
                                 [&](const HidDeviceInfo& i) { return i.path == path; });
        if (same != list.end()) {
            // A repeated path adds its collection, while usagePage and usage stay those of the
            // first entry.
            same->collections.append(collection);
            continue;
        }
        HidDeviceInfo info;
        info.collections.append(collection);
        info.path = path;
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.usagePage = d->usage_page;
        info.usage = d->usage;
        info.interfaceNumber = d->interface_number;
        list.append(info);
    }
    hid_free_enumeration(all);
    std::stable_sort(list.begin(), list.end(), pathBefore);
    return list;
}

HidOpenResult HidapiBackend::open(const QString& path)
{
    HidOpenResult result;
    const QByteArray native = path.toLocal8Bit();
    if (!m_initialised) {
        // The error keeps its initial value, Failed.
        result.message = QStringLiteral("hid_init failed");
        return result;
    }
    if (!QFileInfo::exists(path)) {
        result.error = HidOpenResult::NotFound;
        result.message = path + QStringLiteral(": no such device");
        return result;
    }
    // hidapi does not say why an open failed; the node's access bits do.
    if (::access(native.constData(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM)) {
        result.error = HidOpenResult::PermissionDenied;
        result.message = path + QStringLiteral(": permission denied (is the udev rule "
                                               "70-dsp-tuner.rules installed?)");
        return result;
    }
    hid_device* handle = hid_open_path(native.constData());
    if (!handle) {
        // Saved at once, because the calls that build the message may overwrite errno.
        const int err = errno;
        result.error = (err == EACCES || err == EPERM) ? HidOpenResult::PermissionDenied
                       : err == EBUSY                  ? HidOpenResult::Busy
                                                       : HidOpenResult::Failed;
        // There is no handle to ask, and null makes hidapi return its global error text, which may
        // itself be null.
        const wchar_t* text = hid_error(nullptr);
        result.message = path + QStringLiteral(": ")
                         + (text ? QString::fromWCharArray(text) : QStringLiteral("open failed"));
        return result;
    }
    HidDeviceInfo info;
    info.path = path;
    // hidapi owns this record through the handle, so it is not freed here. Without it the ids stay
    // 0. collections stays empty either way, and hasUsage() then relies on usagePage and usage.
    if (hid_device_info* d = hid_get_device_info(handle)) {
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.usagePage = d->usage_page;
        info.usage = d->usage;
        info.interfaceNumber = d->interface_number;
    }
    // From here the device owns the handle and closes it when the last shared pointer goes.
    result.device = std::make_shared<HidapiDevice>(info, handle);
    result.error = HidOpenResult::Ok;
    return result;
}
