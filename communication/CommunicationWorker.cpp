/*
 * Frees whatever requests are still queued when a transport is destroyed.
 */
#include "communication/CommunicationWorker.h"

CommunicationWorker::CommunicationWorker(QObject* parent) : QObject(parent) {}

CommunicationWorker::~CommunicationWorker()
{
    deleteQueue();
}

void CommunicationWorker::deleteQueue()
{
    // Emptied before the deletes, so sendQueue never holds a freed pointer.
    const QList<SystemRequest*> pending = sendQueue;
    sendQueue.clear();
    for (SystemRequest* request : pending)
        SystemRequest::deleteWithContext(request);
}
