#pragma once
// The channels whose curves every channel's graph draws over its own, in the
// order of the channel buttons. Written only by the main window.
#include <QList>

extern QList<int> OverlayChannelList;
