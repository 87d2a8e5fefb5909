/*
 * Works out the two address bytes of each module id at compile time and serves them from a
 * constant table. The id range is split at the MODULE_ boundaries in rising order, and each group
 * has its own rule, so the order of the comparisons matters.
 */
#include "device/ModuleAddressTable.h"

namespace {

constexpr ModuleAddress systemAddress(int id)
{
    if (id <= 41)
        return {0x00, uint8_t(id)};
    switch (id) {
    case 42: return {0x00, 0x30};
    case 43: return {0x00, 0xF0};
    case 44: return {0x00, 0xF1};
    case 45: return {0x00, 0x5E};
    case 46: return {0x00, 0x5F};
    case 47: return {0x00, 0x65};
    case 48: return {0x00, 0x70};
    case 49: return {0x00, 0xC2};
    case 50: return {0x00, 0xC1};
    case 65: return {0x00, 0xA0};
    case 66:
    case 67: return {0x00, 0x37};
    case 68:
    case 69: return {0x00, 0x38};
    case 70: return {0x00, 0x42};
    default: break;
    }
    if (id >= 51 && id <= 57)  // source switches 00 80..86
        return {0x00, uint8_t(0x80 + id - 51)};
    // Takes whatever id is left: 60 gives 00 92. A new system id needs its own case above or it
    // lands here.
    return {0x00, uint8_t(0x90 + id - 58)};  // source volumes 00 90..96
}

// Each channel owns CH_FUNCTION_COUNT consecutive ids, so the quotient gives the channel, counted
// from 1, and the remainder the function. From CH_FREQ_TYPE on, the low byte comes from tail: 30
// for the first, then 31.
constexpr ModuleAddress channelAddress(int id)
{
    const int rel = id - MODULE_CHANNEL_BASE;
    const uint8_t channel = uint8_t(rel / CH_FUNCTION_COUNT + 1);
    const int f = rel % CH_FUNCTION_COUNT;
    constexpr uint8_t tail[] = {0x30, 0x31, 0x34, 0x35};
    return {channel, f < CH_FREQ_TYPE ? uint8_t(f) : tail[f - CH_FREQ_TYPE]};
}

constexpr ModuleAddress karaokeAddress(int id)
{
    if (id <= MODULE_KGB_ECHO_ATTENUATION)
        return {0xC0, uint8_t(id - MODULE_KGB_ECHO_SWITCH)};
    if (id <= MODULE_KGB_BASS_GAIN)
        return {0xC1, uint8_t(id - MODULE_KGB_REVERB_SWITCH)};
    return {0xC2, 0x00};
}

constexpr ModuleAddress addressOf(int id)
{
    if (id < MODULE_CHANNEL_BASE)
        return systemAddress(id);
    if (id < MODULE_TONE)
        return channelAddress(id);
    // Three ids share a tone group: MODULE_TONE + 4 gives 21 01.
    if (id < MODULE_KGB_ECHO_SWITCH)
        return {uint8_t(0x20 + (id - MODULE_TONE) / 3), uint8_t((id - MODULE_TONE) % 3)};
    return karaokeAddress(id);
}

constexpr std::array<ModuleAddress, ModuleAddressTable::kSize> buildTable()
{
    std::array<ModuleAddress, ModuleAddressTable::kSize> t{};
    for (int i = 0; i < ModuleAddressTable::kSize; ++i)
        t[std::size_t(i)] = addressOf(i);
    return t;
}

constexpr auto kTable = buildTable();

}  // namespace

const std::array<ModuleAddress, ModuleAddressTable::kSize>& ModuleAddressTable::table()
{
    return kTable;
}

// {0, 0} is also the address of id 0, so the result alone does not reveal an id out of range.
ModuleAddress ModuleAddressTable::at(int moduleId)
{
    return contains(moduleId) ? table()[std::size_t(moduleId)] : ModuleAddress{};
}
