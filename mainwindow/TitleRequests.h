#pragma once
// The records the title bar hands to the window: fresh heap records whose
// ownership passes with the signal that carries them.
#include <QtGlobal>

struct RequestData;
struct SystemData;

class TitleRequests {
public:
    // A one-byte write (CMD_WRITE) of the given payload type to a module.
    static RequestData* writeByte(int moduleId, quint8 value, int payloadType);
    // Preset command to MODULE_MODE: byte 0 the slot (recall) or 0x80 | slot
    // (store), bytes 1..3 zero.
    static RequestData* presetCommand(quint8 code);
    // A system request (tag 2) of a SystemFunction.
    static SystemData* systemRequest(int function);
    // The window's data-transfer dialog, shown for the given seconds.
    static SystemData* showLoading(int value);
};
