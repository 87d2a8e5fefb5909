#include "device/protocol/RV279SystemData.h"
#include "device/protocol/DeviceBytes.h"

std::optional<RV279SystemData> RV279SystemData::fromBytes(const QByteArray& bytes)
{
    return DeviceBytes::parseBlock<RV279SystemData>(bytes);
}

bool RV279SystemData::floatsFinite() const
{
    if (!DeviceBytes::finite(masterVolume) || !DeviceBytes::finite(extraVolume))
        return false;
    for (float v : sourceVolumes)
        if (!DeviceBytes::finite(v))
            return false;
    return true;
}

QByteArray RV279SystemData::firmwareVersionText() const
{
    return DeviceBytes::zeroTerminated(Fireware_Version, int(sizeof(Fireware_Version)));
}
