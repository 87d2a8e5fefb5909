/*
 * Each create() returns a new CommunicationTcpWorker without a parent, and type() gives the
 * matching COMMUNICATION_TYPE_TCP.
 */
#include "communication/streams/CommunicationTcpFactory.h"

#include "communication/streams/CommunicationTcpWorker.h"
#include "communication/records/CommunicationType.h"

CommunicationWorker* CommunicationTcpFactory::create()
{
    return new CommunicationTcpWorker;
}

int CommunicationTcpFactory::type()
{
    return COMMUNICATION_TYPE_TCP;
}
