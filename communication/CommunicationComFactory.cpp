/*
 * Pairs the serial communication type with a factory method that makes a new worker on each call.
 */
#include "communication/CommunicationComFactory.h"

#include "communication/CommunicationComWorker.h"
#include "communication/records/CommunicationType.h"

CommunicationWorker* CommunicationComFactory::create()
{
    return new CommunicationComWorker;
}

int CommunicationComFactory::type()
{
    return COMMUNICATION_TYPE_SERIAL;
}
