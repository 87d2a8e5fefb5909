#pragma once

#include "communication/records/RecordSizes.h"

#include <QMetaType>
#include <QtGlobal>

// One parameter request; the executor reuses the same record for its reply.
// Heap record passed by pointer; whoever received the pointer last owns it.
// A new record is zero-filled.
struct RequestData {
    qint32 payloadType = 0;   // PayloadType of the request payload
    qint32 moduleId = 0;      // ModuleId; only its low 16 bits are looked up
    quint8 command = 0;       // FrameCommand
    quint8 addressHi = 0;     // filled by the executor from its module table
    quint8 addressLo = 0;
    qint32 replyKind = 0;     // PayloadType of a reply's payload
    // The view a user's edit was made in (0 output, 1 input), stamped when it
    // leaves the window; -1: the view at the time it is sent.
    qint8 view = -1;
    quint8 payload[RECORD_BUFFER_SIZE] = {};
    qint32 rawLength = 0;       // bytes of a PAYLOAD_RAW request
    qint32 blockLength = 0;     // data bytes of a PAYLOAD_MODE_CHUNK (flag not counted)
    qint32 firmwareLength = 0;  // bytes of a PAYLOAD_FIRMWARE_BLOCK, letter included
    // Of a reply: answers the link still owed for earlier writes when it took
    // it (SystemRequest::owedAhead); 0, the reply is this request's own.
    qint32 owedAhead = 0;
    // PAYLOAD_CHANNEL_RECORD replies only: the record copy, owned by this request.
    quint8* recordPointer = nullptr;
    qint32 recordSize = 0;      // bytes at recordPointer

    RequestData() = default;
    RequestData(const RequestData& other);
    RequestData& operator=(const RequestData& other);
    ~RequestData();

    // Replaces the owned record by a copy of n bytes (n <= 0 or no source: none).
    void setRecord(const void* source, int n);
    void clearRecord();
};

Q_DECLARE_METATYPE(RequestData*)
