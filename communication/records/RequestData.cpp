/*
 * Gives each request its own deep copy of the attached record, so copies can be destroyed
 * independently. Assignment and replacement both go through setRecord(), which frees the old
 * block.
 */
#include "communication/records/RequestData.h"

#include <cstring>

// The member initializers have already made recordPointer null, so the assignment has no stray
// block to free.
RequestData::RequestData(const RequestData& other)
{
    *this = other;
}

RequestData& RequestData::operator=(const RequestData& other)
{
    if (this == &other)
        return *this;
    payloadType = other.payloadType;
    moduleId = other.moduleId;
    command = other.command;
    addressHi = other.addressHi;
    addressLo = other.addressLo;
    replyKind = other.replyKind;
    view = other.view;
    std::memcpy(payload, other.payload, sizeof payload);
    rawLength = other.rawLength;
    blockLength = other.blockLength;
    firmwareLength = other.firmwareLength;
    owedAhead = other.owedAhead;
    // Copying the pointer itself would make both destructors delete the same block.
    setRecord(other.recordPointer, other.recordSize);
    return *this;
}

RequestData::~RequestData()
{
    clearRecord();
}

void RequestData::setRecord(const void* source, int n)
{
    // Copy first: source may point into the record being replaced.
    quint8* copy = nullptr;
    if (source && n > 0) {
        copy = new quint8[n];
        std::memcpy(copy, source, size_t(n));
    }
    clearRecord();
    recordPointer = copy;
    recordSize = copy ? n : 0;
}

void RequestData::clearRecord()
{
    delete[] recordPointer;
    // Nulled so that a later clear or the destructor deletes nothing.
    recordPointer = nullptr;
    recordSize = 0;
}
