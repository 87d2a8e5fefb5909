#pragma once
// New write records as the pages send them: payload type, module id, command
// and payload filled, everything else left to the device link.
#include <QtGlobal>

struct RequestData;

namespace PageRequest {
RequestData* writeU8(int moduleId, quint8 value);
RequestData* writeU16(int moduleId, quint16 value);
RequestData* writeU32(int moduleId, quint32 value);
RequestData* writeFloat(int moduleId, float value);
// Any payload type with the bytes given (PAYLOAD_RAW also takes the length).
RequestData* write(int payloadType, int moduleId, const void* bytes, int size);
}
