/*
 * Declares the factory that pairs serial workers with their type.
 */
#pragma once

#include "communication/CommunicationWorkerFactory.h"

class CommunicationComFactory : public CommunicationWorkerFactory {
public:
    CommunicationWorker* create() override;
    int type() override;
};
