#pragma once
// The request records these pages send: value-initialised, then the four
// fields a page fills (payload type, module id, command, payload).
#include <QtGlobal>

struct RequestData;

namespace ChannelRequests {
RequestData* byteWrite(int moduleId, quint8 value, int payloadType = 2 /* PAYLOAD_U8 */);
RequestData* floatWrite(int moduleId, float value);
RequestData* rawWrite(int moduleId, const void* bytes, int length);
RequestData* byteRead(int moduleId, quint8 value);
// The channel code of the payload of MODULE_CHANNEL_DATA and MODULE_EQ_RESET:
// the channel, raised by 0x80 in the input view.
quint8 channelCode(int channel);
}  // namespace ChannelRequests
