#pragma once

struct RequestData;
struct SystemData;

// What the transfers need of the device executor. The executor implements
// it; every call is made in the executor's thread.
class TransferHost {
public:
    virtual ~TransferHost() = default;
    // Hands a request to the send path (the same rules as a page's request).
    virtual void transferRequest(RequestData* request) = 0;
    // Emits a result towards the main window.
    virtual void transferResult(SystemData* result) = 0;
    // Reads everything back after a transfer changed the amplifier: the
    // full read of the current view after the re-read delay; with
    // switchAndPass, the pure-processor switch and band masks at once too.
    // A link that ends within the delay takes the full read with it.
    virtual void transferReadBack(bool switchAndPass) = 0;
    // Stops or restarts the heartbeat timer.
    virtual void transferHeartbeat(bool run) = 0;
    virtual bool transferConnected() const = 0;
    // A connect is under way or the link is up.
    virtual bool transferLinkWanted() const { return transferConnected(); }
};
