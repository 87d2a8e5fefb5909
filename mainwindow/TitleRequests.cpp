/*
 * Allocates and fills the records that the title bar emits: one-byte module writes, and system
 * records told apart by their tag. Nothing is sent or freed here.
 */
#include "mainwindow/TitleRequests.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemResult.h"
#include "device/protocol/ModuleId.h"

RequestData* TitleRequests::writeByte(int moduleId, quint8 value, int payloadType)
{
    auto* r = new RequestData;
    r->payloadType = payloadType;
    r->moduleId = moduleId;
    r->command = CMD_WRITE;
    // Only byte 0 is set; the remaining payload keeps what RequestData's construction gives it.
    r->payload[0] = value;
    return r;
}

RequestData* TitleRequests::presetCommand(quint8 code)
{
    auto* r = new RequestData;
    r->payloadType = PAYLOAD_PRESET;
    r->moduleId = MODULE_MODE;
    r->command = CMD_WRITE;
    // Storing slot 3 arrives here as 0x83, recalling it as 0x03.
    r->payload[0] = code;
    return r;
}

SystemData* TitleRequests::systemRequest(int function)
{
    auto* d = new SystemData;
    d->tag = 2;
    d->type = function;
    return d;
}

SystemData* TitleRequests::showLoading(int value)
{
    auto* d = new SystemData;
    d->tag = 0;
    d->type = RESULT_SHOW_LOADING;
    d->value = value;
    return d;
}
