#pragma once

// SystemData::type of a request to the device executor.
enum SystemFunction : int {
    SYSTEM_SAVE_MODE_FILE = 0,              // path, data = ModeFile image
    SYSTEM_LOAD_MODE_FILE = 1,              // path
    SYSTEM_CONNECT = 4,                     // value = device index
    SYSTEM_DISCONNECT = 5,
    SYSTEM_READ_ALL_MODULES = 7,
    SYSTEM_IMPORT_ARCHIVE = 8,              // path
    SYSTEM_EXPORT_ARCHIVE = 9,              // path
    SYSTEM_READ_PASS_SETTING = 12,
    SYSTEM_FIRMWARE_UPGRADE = 13,           // path
    SYSTEM_READ_PURE_PROCESSOR_SWITCH = 15
};
