#pragma once

class CommunicationWorker;

// Makes one kind of transport worker.
class CommunicationWorkerFactory {
public:
    virtual ~CommunicationWorkerFactory() = default;
    virtual CommunicationWorker* create() = 0;  // new worker, owned by the caller
    virtual int type() = 0;                     // its CommunicationType
};
