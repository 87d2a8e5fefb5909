#pragma once

#include "communication/CommunicationStreamWorker.h"

#include <QAbstractSocket>

class QTcpSocket;
class QTimer;

// TCP transport. info of on_changeCommunicationInfo: a heap
// TcpConnectionInfo, deleted once read. A lost connection is retried by the
// 10 s reconnect timer, never in a tight loop.
class CommunicationTcpWorker : public CommunicationStreamWorker {
    Q_OBJECT
public:
    static constexpr int RECONNECT_MS = 10000;

    explicit CommunicationTcpWorker(QObject* parent = nullptr);
    ~CommunicationTcpWorker() override;

    bool isConnected() override { return m_connected; }
    void releaseTransport() override;
    bool reconnectPending() const;

public slots:
    void on_startThread() override;
    void on_changeCommunicationInfo(void* info) override;
    void on_recvMessage();
    void on_socketConnected();
    void on_socketDisconnected();
    void on_socketStateChange(QAbstractSocket::SocketState socketState);
    void on_socketError(QAbstractSocket::SocketError error);
    void on_reconnect();

protected:
    bool isReady() const override;
    void writeFrame(const QByteArray& bytes) override;
    bool ignoresKeepAlive() const override { return true; }

private:
    void dropSocket();

    QTcpSocket* m_socket = nullptr;
    QTimer* m_reconnectTimer = nullptr;
    QString m_host;
    quint16 m_port = 0;
    bool m_connected = false;
};
