#pragma once

#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemRequest.h"

// Registers "SystemRequest*" (and the other two record pointers) so they can
// travel through queued signals. Call before connecting any such signal; safe
// to call more than once.
void registerRecordMetaTypes();
