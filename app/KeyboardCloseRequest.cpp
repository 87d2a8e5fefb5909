/*
 * Defines the flag, false at start so that no close is pending.
 */
#include "app/KeyboardCloseRequest.h"

bool KeyboardCloseRequest = false;
