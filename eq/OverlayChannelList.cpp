/*
 * Defines the one shared list, which starts out empty.
 */
#include "eq/OverlayChannelList.h"

QList<int> OverlayChannelList;
