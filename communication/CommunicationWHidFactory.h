/*
 * Lets callers obtain USB HID workers through the general factory interface.
 */
#pragma once

#include "communication/CommunicationWorkerFactory.h"

class CommunicationWHidFactory : public CommunicationWorkerFactory {
public:
    CommunicationWorker* create() override;
    int type() override;
};
