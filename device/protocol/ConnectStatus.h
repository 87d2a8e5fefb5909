#pragma once
// The values the PC writes to the connect-status parameter: its hello on
// Connect and its goodbye on the user's Disconnect.
#include <QtGlobal>

namespace ConnectStatus {
constexpr quint8 kConnect = 0x11;
constexpr quint8 kDisconnect = 0xAA;
}  // namespace ConnectStatus
