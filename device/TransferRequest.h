#pragma once

#include <QByteArray>

struct RequestData;
struct ArchiveChunk;

// Builders of the requests the transfers send. Each returns a new,
// zero-filled RequestData whose ownership passes to the caller.
class TransferRequest {
public:
    static constexpr int kModeChunkMax = 128;
    static constexpr int kFirmwareBlockMax = 247;  // the block frame must fit one HID report

    static RequestData* writeU8(int moduleId, quint8 value);
    static RequestData* readU8(int moduleId, quint8 value);
    static RequestData* writeU32(int moduleId, quint32 value);
    static RequestData* modeChunk(bool last, const char* data, int length);
    static RequestData* archiveRead(const ArchiveChunk& chunk);
    static RequestData* archiveWrite(const ArchiveChunk& chunk, const char* data);
    static RequestData* firmwareBlock(const char* data, int length);
};
