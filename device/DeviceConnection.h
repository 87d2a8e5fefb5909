#pragma once
// The logical link to the amplifier: points the transport at the device,
// probes it on the heartbeat, runs the connect handshake and the version
// check, and ends the link with the disconnect command. Each connect gets
// exactly one RESULT_CONNECTION: its outcome, CONNECT_NOT_FOUND at once when
// no device is there, or CONNECT_REPLACED when a newer connect comes first. Lives in the device
// thread as a child of the executor, which feeds it the replies and time-outs
// of modules 3, 9, 10 and 21.
#include <QByteArray>
#include <QObject>
#include <functional>

class ConnectionHost;
class QTimer;
struct RequestData;

class DeviceConnection : public QObject {
    Q_OBJECT
public:
    struct Delays {
        int heartbeatMs = 2000;
        int connectCheckMs = 1900;
    };

    explicit DeviceConnection(ConnectionHost* host, QObject* parent = nullptr);

    // Used from the next connect or disconnect on.
    void setDelays(const Delays& delays) { m_delays = delays; }

    void connectToDevice(int index);
    void disconnectDevice();

    // Answered requests of module 3 (connect status) and 9 (version).
    void handleConnectStatus(const RequestData& data, const QByteArray& reply);
    void handleVersion(const QByteArray& reply);
    // An unanswered request of module 3, 10 or 21: the link is lost.
    void handleTimeout(const RequestData& data);

    // The version has been accepted and the link neither lost nor ended since.
    bool isConnected() const { return m_connected; }
    // A connect has been asked and has had no result yet.
    bool isConnecting() const { return m_resultOwed; }
    // A heartbeat read came back (answered, given up or flushed).
    void heartbeatBack() { m_heartbeatOut = false; }
    // Stops or restarts the heartbeat (a transfer that must not be disturbed).
    void runHeartbeat(bool run);
    // Stops every timer; the executor's thread is ending.
    void stop();
    // Re-targets asked so far; each request is stamped with it when sent.
    int retargetCount() const { return m_retarget; }

public slots:
    void on_heartTimeOut();

private slots:
    // The transport has been pointed at the device (request: the re-target's
    // number): an open link gets the connect command at once, no device
    // ends the attempt at once.
    void on_linkSettled(int request, int state);

private:
    void watchLink();
    // Its check comes connectCheckMs after it, plus the time the link still
    // keeps counts of earlier writes when it is sent (CommunicationManager::
    // keptReplyMs): the command is written only once those are done.
    void sendConnectCommand();
    // An amplifier just plugged in may be silent while it starts: an
    // unanswered connect command is sent again, up to this many in all.
    static constexpr int kConnectCommands = 3;
    void connectTimeoutCheck(int attempt);
    void disconnectCheck(int session);
    void sendRead(int moduleId);
    void sendWriteU8(int moduleId, quint8 value);
    void runLater(int ms, std::function<void()> action);
    void emitConnection(int connectResult);
    void stopHeartbeat();
    void closeLink();

    ConnectionHost* m_host;
    Delays m_delays;
    QTimer* m_heartTimer = nullptr;

    int m_linkState = 0;
    bool m_connected = false;
    bool m_disconnectAsked = false;
    bool m_userDisconnected = false;  // from a disconnect until the next connect
    int m_attempt = 0;                // connect commands sent so far
    bool m_attemptPending = false;    // the latest attempt's command is out, no result yet
    int m_connectCommands = 0;        // sent for the connect under way
    bool m_resultOwed = false;        // from a connect until its one result
    int m_retarget = 0;               // re-targets asked so far
    QObject* m_linkSource = nullptr;  // the manager whose evt_linkSettled is watched
    bool m_closePending = false;      // the disconnect command is on its way
    int m_disconnectSession = 0;      // disconnects asked so far
    bool m_heartbeatOut = false;      // the last tick's read has not come back
};
