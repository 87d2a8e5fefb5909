#pragma once

struct RequestData;

// What the connection state machine needs of the device executor. The
// executor implements it; every call is made in the executor's thread.
class ConnectionHost {
public:
    virtual ~ConnectionHost() = default;
    // Hands a request to the send path (the same rules as a page's request).
    virtual void connectionRequest(RequestData* request) = 0;
    // Emits a result (SystemResult type, ConnectResult value) towards the window.
    virtual void connectionResult(int type, int value) = 0;
    // The version was accepted: read what the current view shows.
    virtual void connectionEstablished() = 0;
};
