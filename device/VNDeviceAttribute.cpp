/*
 * Fills in a module's descriptor; the one-argument form leaves both address bytes at 0.
 */
#include "device/VNDeviceAttribute.h"

VNDeviceAttribute::VNDeviceAttribute(uint16_t moduleId) : m_moduleId(moduleId) {}

VNDeviceAttribute::VNDeviceAttribute(uint16_t moduleId, uint8_t addressHi, uint8_t addressLo)
    : m_moduleId(moduleId), m_addressHi(addressHi), m_addressLo(addressLo)
{
}
