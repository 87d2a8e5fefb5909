/*
 * Builds the requests of the file and firmware transfers. Each builder takes a new record from
 * make, fills the payload and, where the payload type has no fixed length, leaves the length where
 * FrameWriter looks for it: blockLength for mode chunks, firmwareLength for firmware blocks, the
 * payload itself for archive writes.
 */
#include "device/TransferRequest.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "device/ArchiveChunk.h"
#include "device/protocol/ModuleId.h"

#include <cstring>
#include <QtEndian>

namespace {
RequestData* make(int moduleId, int command, int payloadType)
{
    auto* r = new RequestData;
    r->moduleId = moduleId;
    r->command = quint8(command);
    r->payloadType = payloadType;
    return r;
}
}

RequestData* TransferRequest::writeU8(int moduleId, quint8 value)
{
    RequestData* r = make(moduleId, CMD_WRITE, PAYLOAD_U8);
    r->payload[0] = value;
    return r;
}

RequestData* TransferRequest::readU8(int moduleId, quint8 value)
{
    RequestData* r = make(moduleId, CMD_READ, PAYLOAD_U8);
    r->payload[0] = value;
    return r;
}

RequestData* TransferRequest::writeU32(int moduleId, quint32 value)
{
    RequestData* r = make(moduleId, CMD_WRITE, PAYLOAD_U32);
    // Low byte first on any host: a size of 12800 (0x3200) becomes 00 32 00 00.
    qToLittleEndian<quint32>(value, r->payload);
    return r;
}

RequestData* TransferRequest::modeChunk(bool last, const char* data, int length)
{
    length = qBound(0, length, kModeChunkMax);
    RequestData* r = make(MODULE_MODE_FILE, CMD_WRITE, PAYLOAD_MODE_CHUNK);
    r->payload[0] = last ? 1 : 0;
    if (length > 0)
        std::memcpy(r->payload + 1, data, size_t(length));
    // Counts the data without the flag byte, which FrameWriter adds: 128 here gives a payload of
    // 129.
    r->blockLength = length;
    return r;
}

RequestData* TransferRequest::archiveRead(const ArchiveChunk& chunk)
{
    RequestData* r = make(MODULE_ALL_FILE, CMD_READ, PAYLOAD_ARCHIVE_READ);
    const QByteArray h = chunk.header();
    std::memcpy(r->payload, h.constData(), size_t(h.size()));
    return r;
}

RequestData* TransferRequest::archiveWrite(const ArchiveChunk& chunk, const char* data)
{
    RequestData* r = make(MODULE_ALL_FILE, CMD_WRITE, PAYLOAD_ARCHIVE_WRITE);
    const QByteArray h = chunk.header();
    std::memcpy(r->payload, h.constData(), size_t(h.size()));
    // Bounds the copy only; the header goes out as the chunk built it, and FrameWriter derives the
    // payload length from payload[2].
    const int n = qBound(0, chunk.length, int(ArchiveChunk::kMaxLength));
    if (n > 0)
        std::memcpy(r->payload + ArchiveChunk::kHeaderBytes, data, size_t(n));
    return r;
}

RequestData* TransferRequest::firmwareBlock(const char* data, int length)
{
    length = qBound(0, length, kFirmwareBlockMax);
    RequestData* r = make(MODULE_FIRMWARE_UPGRADE, CMD_WRITE, PAYLOAD_FIRMWARE_BLOCK);
    r->payload[0] = 'V';
    if (length > 0)
        std::memcpy(r->payload + 1, data, size_t(length));
    // Unlike blockLength, this includes the leading 'V': 247 data bytes give 248, and with 8 bytes
    // of overhead the frame is exactly 256.
    r->firmwareLength = length + 1;
    return r;
}
