#pragma once

#include <QtGlobal>

// SystemData::type of a request to the device executor.
enum SystemFunction : int {
    SYSTEM_SAVE_MODE_FILE = 0,              // path, data = ModeFile image
    SYSTEM_LOAD_MODE_FILE = 1,              // path; flag = ModeFileLoad
    SYSTEM_CONNECT = 4,                     // value = device index
    SYSTEM_DISCONNECT = 5,
    SYSTEM_READ_ALL_MODULES = 7,
    SYSTEM_IMPORT_ARCHIVE = 8,              // path
    SYSTEM_EXPORT_ARCHIVE = 9,              // path
    SYSTEM_READ_PASS_SETTING = 12,
    SYSTEM_FIRMWARE_UPGRADE = 13,           // path
    SYSTEM_READ_PURE_PROCESSOR_SWITCH = 15
};

// SystemData::flag of SYSTEM_LOAD_MODE_FILE.
enum ModeFileLoad : quint8 {
    MODE_FILE_SHOW_AND_SEND = 0,  // the pages, then the amplifier (a user's load)
    MODE_FILE_SHOW_ONLY = 1       // the pages alone (the built-in default file)
};
