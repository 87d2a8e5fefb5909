#pragma once
// When the 2-second reconnect tick presses the connect button. A press
// re-targets the link, which ends the attempt it has under way; so an attempt
// that is still pending is left to finish. Every attempt has its outcome
// within one tick (the 1.9 s connect check, then the button shows it), so one
// still pending at the second tick is stuck: it is reset and pressed again.
class ReconnectPolicy {
public:
    static constexpr int kTickMs = 2000;
    static constexpr int kStuckTicks = 2;

    enum Action {
        Wait,           // nothing to do, or the attempt under way is left running
        Press,          // start an attempt
        ResetAndPress,  // the attempt is stuck: reset the button, then start one
    };

    // armed: the link was lost; present: matching interfaces the user may open;
    // connected: the title bar shows a connection; pending: a connect click is
    // waiting for its outcome.
    Action tick(bool armed, int present, bool connected, bool pending);

    int pendingTicks() const { return m_pendingTicks; }

private:
    int m_pendingTicks = 0;
};
