/*
 * Hands out the HID backend in use, an installed one before the system one, and sends device
 * changes to listeners through a single shared object.
 */
#include "platform/HidBackendRegistry.h"

#include "platform/HidapiBackend.h"

HidBackendRegistry::HidBackendRegistry()
{
    // Queued connections need the type registered to carry it between threads.
    qRegisterMetaType<HidDeviceInfo>("HidDeviceInfo");
}

HidBackendRegistry* HidBackendRegistry::instance()
{
    static HidBackendRegistry registry;
    return &registry;
}

// The shared pointer keeps a backend alive for its user even after install replaces it.
std::shared_ptr<HidBackend> HidBackendRegistry::backend()
{
    HidBackendRegistry* self = instance();
    QMutexLocker lock(&self->m_mutex);
    if (self->m_installed)
        return self->m_installed;
    if (!self->m_system)
        self->m_system = std::make_shared<HidapiBackend>();
    return self->m_system;
}

void HidBackendRegistry::install(std::shared_ptr<HidBackend> backend)
{
    HidBackendRegistry* self = instance();
    QMutexLocker lock(&self->m_mutex);
    self->m_installed = std::move(backend);
}

void HidBackendRegistry::reset()
{
    install(nullptr);
}

void HidBackendRegistry::notifyDeviceChanged(const HidDeviceInfo& info, bool arrived)
{
    emit instance()->evt_deviceChanged(info, arrived);
}
