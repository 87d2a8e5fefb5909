/*
 * Holds the table that ties each fuzz target's name to its entry point and finds a target in it by
 * exact name, walking the array up to the entry whose name is null.
 */
#include "fuzz/FuzzTargets.h"

#include <cstring>

const FuzzTarget* fuzzTargets()
{
    static const FuzzTarget targets[] = {
        {"state_blocks", fuzzStateBlocks},
        {"reply_dispatch", fuzzReplyDispatch},
        {"hid_framing", fuzzHidFraming},
        {"mode_file", fuzzModeFile},
        {"archive_export", fuzzArchiveExport},
        {"archive_import", fuzzArchiveImport},
        {"firmware_package", fuzzFirmwarePackage},
        {"boot_loader", fuzzBootLoader},
        {"xml_description", fuzzXmlDescription},
        {"picture_slot", fuzzPictureSlot},
        {"picture_decode", fuzzPictureDecode},
        {"device_replies", fuzzDeviceReplies},
        {"stream_framing", fuzzStreamFraming},
        {"version_check", fuzzVersionCheck},
        {nullptr, nullptr},
    };
    return targets;
}

const FuzzTarget* findFuzzTarget(const char* name)
{
    // The null name is what stops the loop, so a new target must stand before that last entry.
    // name must not be null, since strcmp reads it.
    for (const FuzzTarget* t = fuzzTargets(); t->name; ++t)
        if (std::strcmp(t->name, name) == 0)
            return t;
    return nullptr;
}
