#pragma once

#include "communication/CommunicationWorker.h"

#include <QByteArray>

class QTimer;

// What the serial, Bluetooth LE and TCP transports share: they run wholly in
// the communication thread; a 100 ms timer runs the send step on every third
// tick, the device's data signal runs the reply step, and whatever one read
// delivers answers the head of the queue.
class CommunicationStreamWorker : public CommunicationWorker {
    Q_OBJECT
public:
    static constexpr int MAX_SENDS = 4;
    static constexpr int FRAME_ROOM = 255;
    static constexpr int SEND_TICK_MS = 100;

    explicit CommunicationStreamWorker(QObject* parent = nullptr);
    ~CommunicationStreamWorker() override;

    int connectState() override { return 0; }

public slots:
    void on_sendPacket(void* requestData) override;
    void on_closeCommunication() override {}
    void on_timeout();

protected:
    virtual bool isReady() const = 0;
    virtual void writeFrame(const QByteArray& bytes) = 0;
    // Serial logs the thread line (and "send queue is empty") on every send
    // step; the others stop silently on an empty queue.
    virtual bool logsEmptyQueue() const { return false; }
    // Serial and Bluetooth LE log "222" on each send tick.
    virtual bool logsSendTick() const { return false; }
    // Bluetooth LE and TCP ignore the peer's 4-byte keep-alive BE 70 22 00.
    virtual bool ignoresKeepAlive() const { return false; }

    void startSendTimer();
    void stopTimers();
    void funcSendMode();
    void handleReply(const QByteArray& bytes);

    QTimer* m_sendTimer = nullptr;
    quint32 m_tick = 0;
};
