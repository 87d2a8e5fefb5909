/*
 * Declares the factory that pairs Bluetooth LE workers with their type.
 */
#pragma once

#include "communication/CommunicationWorkerFactory.h"

class CommunicationBleFactory : public CommunicationWorkerFactory {
public:
    CommunicationWorker* create() override;
    int type() override;
};
