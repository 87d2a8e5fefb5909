/*
 * Converts the limits block between its wire bytes and the struct, field by field. Both directions
 * list the fields in the same order, so a change to one list must be made in the other.
 */
#include "app/DeviceLimitInfo.h"
#include <QtEndian>

DeviceLimitInfo g_deviceLimitInfo;

bool DeviceLimitInfo::assignFrom(const QByteArray& bytes)
{
    // Longer input is accepted; bytes past the 44th are ignored.
    if (bytes.size() < kSize)
        return false;
    DeviceLimitInfo next;
    uint8_t* head[] = {&next.reserved0, &next.reserved1, &next.delayStepMode, &next.reserved3,
                       &next.reserved4, &next.reserved5, &next.reserved6, &next.reserved7};
    for (int i = 0; i < 8; ++i)
        *head[i] = static_cast<uint8_t>(bytes.at(i));
    float* fields[] = {&next.minFreq, &next.maxFreq, &next.highHpf, &next.highHpfMin, &next.midHpf,
                       &next.midLpf, &next.lowLpf, &next.midHighHpf, &next.midLowLpf};
    // The floats follow the eight single bytes: field 0 is at offset 8, field 8 at 40, ending at
    // 44.
    for (int i = 0; i < 9; ++i)
        *fields[i] = qFromLittleEndian<float>(bytes.constData() + 8 + 4 * i);
    *this = next;
    return true;
}

QByteArray DeviceLimitInfo::toBytes() const
{
    QByteArray out(kSize, '\0');
    const uint8_t head[] = {reserved0, reserved1, delayStepMode, reserved3,
                            reserved4, reserved5, reserved6, reserved7};
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<char>(head[i]);
    const float fields[] = {minFreq, maxFreq, highHpf, highHpfMin, midHpf,
                            midLpf, lowLpf, midHighHpf, midLowLpf};
    for (int i = 0; i < 9; ++i)
        qToLittleEndian<float>(fields[i], out.data() + 8 + 4 * i);
    return out;
}
