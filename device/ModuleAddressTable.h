#pragma once
// The fixed map from module id to the two frame address bytes.
#include "device/protocol/ModuleId.h"
#include <array>
#include <cstddef>
#include <cstdint>

struct ModuleAddress {
    uint8_t hi = 0;  // group: 0x00 system, channel code, tone group, karaoke block
    uint8_t lo = 0;  // parameter within the group
};

class ModuleAddressTable {
public:
    static constexpr int kSize = MODULE_COUNT;

    // Address of an id 0..825 in the output view; ids outside give {0, 0}.
    static ModuleAddress at(int moduleId);
    static bool contains(int moduleId) { return moduleId >= 0 && moduleId < kSize; }

private:
    static const std::array<ModuleAddress, kSize>& table();
};
