/*
 * Defines the shared bridge record, which starts with no pair bridged.
 */
#include "pages/channels/BridgeFlags.h"

BridgeFlags g_bridgeFlags;
