/*
 * Each create() returns a new CommunicationComWorker without a parent, and type() gives the
 * matching COMMUNICATION_TYPE_SERIAL.
 */
#include "communication/streams/CommunicationComFactory.h"

#include "communication/streams/CommunicationComWorker.h"
#include "communication/records/CommunicationType.h"

CommunicationWorker* CommunicationComFactory::create()
{
    return new CommunicationComWorker;
}

int CommunicationComFactory::type()
{
    return COMMUNICATION_TYPE_SERIAL;
}
