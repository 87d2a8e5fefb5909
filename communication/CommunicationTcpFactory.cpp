/*
 * Supplies TCP workers as plain CommunicationWorker pointers, with the matching type constant.
 */
#include "communication/CommunicationTcpFactory.h"

#include "communication/CommunicationTcpWorker.h"
#include "communication/records/CommunicationType.h"

CommunicationWorker* CommunicationTcpFactory::create()
{
    // No parent is passed, so the caller must see to its deletion.
    return new CommunicationTcpWorker;
}

int CommunicationTcpFactory::type()
{
    return COMMUNICATION_TYPE_TCP;
}
