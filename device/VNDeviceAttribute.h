/*
 * Keeps a 16-bit module id with the two address bytes its requests are built from; all three are
 * set at construction and have no setter.
 */
#pragma once
// The executor's descriptor of one module id.
#include <QObject>
#include <QVariant>
#include <cstdint>

class VNDeviceAttribute : public QObject {
public:
    explicit VNDeviceAttribute(uint16_t moduleId);
    VNDeviceAttribute(uint16_t moduleId, uint8_t addressHi, uint8_t addressLo);

    uint16_t moduleId() const { return m_moduleId; }
    uint8_t addressHi() const { return m_addressHi; }
    uint8_t addressLo() const { return m_addressLo; }

private:
    uint16_t m_moduleId = 0;
    QVariant m_reserved;
    uint8_t m_reservedBytes[2] = {0, 0};
    // Table value, before the executor adds its view offset.
    uint8_t m_addressHi = 0;
    uint8_t m_addressLo = 0;
};
