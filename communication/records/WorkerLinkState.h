#pragma once

// Link state a transport reports through connectState().
enum WorkerLinkState : int {
    LINK_IDLE = 0,
    LINK_OPEN = 1,
    LINK_NOT_FOUND = 3,
    LINK_ABSENT = 4  // tested by the heartbeat; no transport reports it
};
