#include "device/protocol/RV279SystemData.h"
#include "device/protocol/DeviceBytes.h"

namespace {
// Source type 1 has no volume of its own that any page shows.
constexpr int kUnusedSource = 1;

void zeroIfNotFinite(float& v)
{
    if (!DeviceBytes::finite(v))
        v = 0;
}
}  // namespace

std::optional<RV279SystemData> RV279SystemData::fromBytes(const QByteArray& bytes)
{
    auto r = DeviceBytes::parseBlock<RV279SystemData>(bytes);
    if (!r)
        return r;
    // One bad float where nothing reads must not cost the whole record.
    zeroIfNotFinite(r->sourceVolumes[kUnusedSource]);
    zeroIfNotFinite(r->extraVolume);
    return r;
}

bool RV279SystemData::floatsFinite() const
{
    if (!DeviceBytes::finite(masterVolume))
        return false;
    for (int i = 0; i < 6; ++i)
        if (i != kUnusedSource && !DeviceBytes::finite(sourceVolumes[i]))
            return false;
    return true;
}

QByteArray RV279SystemData::firmwareVersionText() const
{
    return DeviceBytes::zeroTerminated(Fireware_Version, int(sizeof(Fireware_Version)));
}
