/*
 * Each create() returns a new CommunicationBleWorker without a parent, and type() gives the
 * matching COMMUNICATION_TYPE_BLE.
 */
#include "communication/streams/CommunicationBleFactory.h"

#include "communication/streams/CommunicationBleWorker.h"
#include "communication/records/CommunicationType.h"

CommunicationWorker* CommunicationBleFactory::create()
{
    return new CommunicationBleWorker;
}

int CommunicationBleFactory::type()
{
    return COMMUNICATION_TYPE_BLE;
}
