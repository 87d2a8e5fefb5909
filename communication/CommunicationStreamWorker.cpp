/*
 * Sends queued requests one at a time and gives each reply to the oldest one. on_sendPacket
 * appends a request, and funcSendMode writes the head, which stays queued until handleReply
 * completes it or its sends run out; either way it leaves through evt_recvMessage. The timer
 * repeats the send while no reply comes.
 */
#include "communication/CommunicationStreamWorker.h"

#include "communication/records/SystemRequestStatus.h"

#include <QDebug>
#include <QThread>
#include <QTimer>

namespace {
const QByteArray KEEP_ALIVE = QByteArray::fromHex("BE702200");
}

CommunicationStreamWorker::CommunicationStreamWorker(QObject* parent)
    : CommunicationWorker(parent)
{
}

CommunicationStreamWorker::~CommunicationStreamWorker()
{
    stopTimers();
}

void CommunicationStreamWorker::startSendTimer()
{
    if (!m_sendTimer) {
        // Made here so that the timer belongs to the thread running this call, since a QTimer can
        // only be started from its own thread. It has no parent, so stopTimers must delete it.
        m_sendTimer = new QTimer;
        m_sendTimer->setInterval(SEND_TICK_MS);
        connect(m_sendTimer, &QTimer::timeout, this, &CommunicationStreamWorker::on_timeout,
                Qt::QueuedConnection);
    }
    m_sendTimer->start();
}

void CommunicationStreamWorker::stopTimers()
{
    delete m_sendTimer;
    m_sendTimer = nullptr;
}

void CommunicationStreamWorker::on_sendPacket(void* requestData)
{
    auto* request = static_cast<SystemRequest*>(requestData);
    if (!request)
        return;
    sendQueue.append(request);
    // With more than one entry an earlier request is still pending, and the new one waits its
    // turn.
    if (sendQueue.size() == 1 && isReady()) {
        qDebug() << "111";
        funcSendMode();
    }
}

void CommunicationStreamWorker::on_timeout()
{
    // Ticks 0, 3, 6 and so on send; the others only count.
    if (m_tick % 3 == 0) {
        if (logsSendTick())
            qDebug() << "222";
        funcSendMode();
    }
    ++m_tick;
}

void CommunicationStreamWorker::funcSendMode()
{
    if (!isReady())
        return;
    if (sendQueue.isEmpty() && !logsEmptyQueue())
        return;
    qDebug() << "******************************funcSendMode thread = " << QThread::currentThreadId();
    if (sendQueue.isEmpty()) {
        qDebug() << "send queue is empty";
        return;
    }
    SystemRequest* head = sendQueue.first();
    qDebug() << "request" << static_cast<void*>(head);
    if (head->sendCount() < MAX_SENDS) {
        const int n = qMin(head->frameLength(), FRAME_ROOM);
        const QByteArray bytes(reinterpret_cast<const char*>(head->frameData()), n);
        // Blocks this thread's event loop, and applies again on each resend.
        if (head->delayMs() > 0)
            QThread::msleep(ulong(head->delayMs()));
        qDebug() << "msg len = " << n;
        writeFrame(bytes);
        head->countSend();
        return;
    }
    // Out of sends: the request goes back with a timeout status, and the next one waits for a
    // later call.
    head->setStatus(COMMUNICATION_ERROR_TIMEOUT);
    sendQueue.removeFirst();
    qDebug() << "request COMMUNICATION_ERROR_TIMEOUT" << static_cast<void*>(head);
    emit evt_recvMessage(head);
}

void CommunicationStreamWorker::handleReply(const QByteArray& bytes)
{
    // Checked before the queue, so that the four bytes BE 70 22 00 do not complete the pending
    // request.
    if (ignoresKeepAlive() && bytes == KEEP_ALIVE)
        return;
    if (sendQueue.isEmpty()) {
        qDebug() << "recv empty";
        return;
    }
    SystemRequest* head = sendQueue.first();
    head->setReply(reinterpret_cast<const quint8*>(bytes.constData()), bytes.size());
    qDebug() << "recv len = " << bytes.size();
    m_tick = 0;
    sendQueue.removeFirst();
    emit evt_recvMessage(head);
    qDebug() << "333";
    funcSendMode();
}
