#pragma once

// State of the connect button; each state shows the action a click would take.
enum ConnectStatus {
    CONNECT_STATUS_CONNECT = 0,     // connected
    CONNECT_STATUS_CONNECTING = 1,  // connect request sent
    CONNECT_STATUS_DISCONNECT = 2,  // disconnected
};
