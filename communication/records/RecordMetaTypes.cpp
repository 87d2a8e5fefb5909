/*
 * Registers the record pointer types by name; a queued signal then copies the pointer, not the
 * record.
 */
#include "communication/records/RecordMetaTypes.h"

#include "communication/records/SystemRequest.h"

void registerRecordMetaTypes()
{
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    qRegisterMetaType<RequestData*>("RequestData*");
    qRegisterMetaType<SystemData*>("SystemData*");
}
