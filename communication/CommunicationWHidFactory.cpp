/*
 * Supplies USB HID workers, with the matching type constant.
 */
#include "communication/CommunicationWHidFactory.h"

#include "communication/CommunicationWHidWorker.h"
#include "communication/records/CommunicationType.h"

CommunicationWorker* CommunicationWHidFactory::create()
{
    // Its loops start only in on_startThread(); deleting the worker blocks until both have ended.
    return new CommunicationWHidWorker;
}

int CommunicationWHidFactory::type()
{
    return COMMUNICATION_TYPE_USB_HID;
}
