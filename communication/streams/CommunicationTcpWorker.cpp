/*
 * Carries frames over a TCP socket and dials again when the connection is lost.
 * on_changeCommunicationInfo replaces the socket and connects it to the new target. From then on
 * on_socketStateChange drives both m_connected and the reconnect timer, and on_reconnect dials
 * again on the same socket. The timer is made in on_startThread, so without that call a lost
 * connection is not retried. Received bytes go from on_recvMessage to handleReply.
 */
#include "communication/streams/CommunicationTcpWorker.h"

#include "communication/records/TcpConnectionInfo.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>

CommunicationTcpWorker::CommunicationTcpWorker(QObject* parent)
    : CommunicationStreamWorker(parent)
{
}

CommunicationTcpWorker::~CommunicationTcpWorker()
{
    releaseTransport();
}

void CommunicationTcpWorker::releaseTransport()
{
    stopTimers();
    delete m_reconnectTimer;
    m_reconnectTimer = nullptr;
    deleteQueue();
    dropSocket();
}

void CommunicationTcpWorker::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    // No state signals from a socket that is going away.
    socket->disconnect(this);
    // abort() takes a connected socket to UnconnectedState at once. Were its signals still
    // connected, on_socketStateChange would start the reconnect timer for a link dropped on
    // purpose.
    socket->abort();
    delete socket;
    // Reset by hand, since the state handler no longer hears this socket.
    m_connected = false;
}

// True only between a loss and the retry that follows it; false before on_startThread, when there
// is no timer yet.
bool CommunicationTcpWorker::reconnectPending() const
{
    return m_reconnectTimer && m_reconnectTimer->isActive();
}

void CommunicationTcpWorker::on_startThread()
{
    if (!m_reconnectTimer) {
        m_reconnectTimer = new QTimer;
        m_reconnectTimer->setInterval(RECONNECT_MS);
        // Each firing gives one attempt. If that fails, the socket returns to UnconnectedState and
        // the timer is started again, so a host that refuses at once is dialled about every 10
        // seconds.
        m_reconnectTimer->setSingleShot(true);
        connect(m_reconnectTimer, &QTimer::timeout, this, &CommunicationTcpWorker::on_reconnect,
                Qt::QueuedConnection);
    }
    startSendTimer();
}

void CommunicationTcpWorker::on_changeCommunicationInfo(void* info)
{
    auto* target = static_cast<TcpConnectionInfo*>(info);
    // With a null info the last host and port are dialled again.
    if (target) {
        m_host = target->host;
        m_port = target->port;
        delete target;
    }
    qDebug() << "ip = " << m_host << " port = " << m_port;
    // A retry still waiting was meant for the old target; the new socket is dialled below without
    // delay.
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
    dropSocket();
    m_socket = new QTcpSocket;
    m_connected = false;
    // All signals are connected before connectToHost, because the first state changes can come
    // during that call.
    connect(m_socket, &QTcpSocket::readyRead, this, &CommunicationTcpWorker::on_recvMessage);
    connect(m_socket, &QTcpSocket::connected, this, &CommunicationTcpWorker::on_socketConnected);
    connect(m_socket, &QTcpSocket::disconnected, this,
            &CommunicationTcpWorker::on_socketDisconnected);
    connect(m_socket, &QTcpSocket::stateChanged, this,
            &CommunicationTcpWorker::on_socketStateChange);
    connect(m_socket, &QAbstractSocket::errorOccurred, this,
            &CommunicationTcpWorker::on_socketError);
    m_socket->connectToHost(m_host, m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void CommunicationTcpWorker::on_socketStateChange(QAbstractSocket::SocketState socketState)
{
    qDebug() << "on_socketStateChange";
    switch (socketState) {
    case QAbstractSocket::UnconnectedState:
        qDebug() << "clientState : UnconnectedState";
        m_connected = false;
        // Retried from the reconnect timer: a closed port must not be hammered.
        if (m_reconnectTimer && !m_reconnectTimer->isActive())
            m_reconnectTimer->start();
        break;
    case QAbstractSocket::HostLookupState:
        qDebug() << "clientState : HostLookupState";
        break;
    case QAbstractSocket::ConnectingState:
        qDebug() << "clientState : ConnectingState";
        break;
    case QAbstractSocket::ConnectedState:
        qDebug() << "clientState : ConnectedState";
        // The only place that sets the flag true; frames may go out from here on, and a waiting
        // retry is no longer needed.
        m_connected = true;
        if (m_reconnectTimer)
            m_reconnectTimer->stop();
        break;
    case QAbstractSocket::ClosingState:
        qDebug() << "clientState : ClosingState";
        break;
    default:
        break;
    }
}

// Only logs, as do the two slots below. A loss or a failed attempt also ends in UnconnectedState,
// and on_socketStateChange handles it there.
void CommunicationTcpWorker::on_socketConnected()
{
    qDebug() << "on_socketConnected";
}

void CommunicationTcpWorker::on_socketDisconnected()
{
    qDebug() << "on_socketDisconnected";
}

void CommunicationTcpWorker::on_socketError(QAbstractSocket::SocketError)
{
    qDebug() << "on_socketError";
}

void CommunicationTcpWorker::on_reconnect()
{
    // The timeout is queued, so the socket may meanwhile be gone or replaced by one already
    // connecting. Only an idle socket is dialled, as connectToHost must not be called on one in
    // use.
    if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
        m_socket->connectToHost(m_host, m_port, QIODevice::ReadWrite,
                                QAbstractSocket::AnyIPProtocol);
}

bool CommunicationTcpWorker::isReady() const
{
    // The socket counts as open while it is still connecting, so m_connected is needed to tell
    // that the link is up.
    return m_socket && m_socket->isOpen() && m_connected;
}

void CommunicationTcpWorker::writeFrame(const QByteArray& bytes)
{
    // Does not test m_socket: isReady must hold before this is called.
    m_socket->write(bytes);
}

void CommunicationTcpWorker::on_recvMessage()
{
    qDebug() << "on_recvMessage";
    if (!m_socket)
        return;
    // TCP keeps no message bounds, so these bytes may be part of a reply or more than one.
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    handleReply(bytes);
}
