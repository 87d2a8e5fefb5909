/*
 * Picks the action for one reconnect tick by counting consecutive pending ticks; any outcome but
 * waiting on a pending attempt zeroes the count.
 */
#include "mainwindow/ReconnectPolicy.h"

ReconnectPolicy::Action ReconnectPolicy::tick(bool armed, int present, bool connected, bool pending)
{
    if (!armed || present < 1 || connected) {
        m_pendingTicks = 0;
        return Wait;
    }
    if (!pending) {
        m_pendingTicks = 0;
        return Press;
    }
    if (++m_pendingTicks < kStuckTicks)
        return Wait;
    m_pendingTicks = 0;
    return ResetAndPress;
}
