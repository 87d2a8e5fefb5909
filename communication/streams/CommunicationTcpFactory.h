/*
 * Declares the factory that pairs TCP workers with their type.
 */
#pragma once

#include "communication/CommunicationWorkerFactory.h"

class CommunicationTcpFactory : public CommunicationWorkerFactory {
public:
    CommunicationWorker* create() override;
    int type() override;
};
