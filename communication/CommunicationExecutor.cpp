#include "communication/CommunicationExecutor.h"

#include "communication/CommunicationWHidFactory.h"
#include "communication/CommunicationWorker.h"
#include "communication/StreamTransports.h"
#include "communication/records/CommunicationType.h"
#include "communication/records/RecordMetaTypes.h"
#include "communication/records/SystemRequest.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

CommunicationExecutor::CommunicationExecutor(QObject* parent) : QObject(parent)
{
    registerRecordMetaTypes();
    m_factories << new CommunicationWHidFactory;
}

CommunicationExecutor::~CommunicationExecutor()
{
    // Requests posted to us but not yet passed to the worker are deleted
    // rather than dropped with this object.
    disconnect(this, SIGNAL(evt_sendPacket(void*)), nullptr, nullptr);
    connect(this, &CommunicationExecutor::evt_sendPacket, this,
            [](void* r) { SystemRequest::deleteWithContext(static_cast<SystemRequest*>(r)); });
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    retireWorker();
    // Requests the worker handed back while it was being retired are still
    // posted to us; pass them on rather than drop them with this object.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    qDeleteAll(m_factories);
}

void CommunicationExecutor::on_startExecutorThread()
{
    qDebug() << "start  CommunicationExecutor thread , thread id is " << QThread::currentThreadId();
}

bool CommunicationExecutor::selectCommunication(int type)
{
    m_selectedType = type;
    // The other transports come from their library, before USB HID as ever.
    if (type != COMMUNICATION_TYPE_USB_HID && !m_streamsLoaded) {
        m_streamsLoaded = true;
        m_factories = StreamTransports::factories() + m_factories;
    }
    for (CommunicationWorkerFactory* factory : qAsConst(m_factories)) {
        if (factory->type() != type)
            continue;
        retireWorker();
        m_worker = factory->create();
        m_thread = new QThread;
        m_thread->start(QThread::InheritPriority);

        connect(this, SIGNAL(evt_startWorkThread()), m_worker, SLOT(on_startThread()),
                Qt::QueuedConnection);
        connect(this, SIGNAL(evt_sendPacket(void*)), m_worker, SLOT(on_sendPacket(void*)),
                Qt::QueuedConnection);
        connect(this, SIGNAL(evt_changeCommunicationInfo(void*)), m_worker,
                SLOT(on_changeCommunicationInfo(void*)), Qt::QueuedConnection);
        connect(this, SIGNAL(evt_closeCommunication()), m_worker, SLOT(on_closeCommunication()),
                Qt::QueuedConnection);
        connect(m_worker, &CommunicationWorker::evt_recvMessage, this,
                &CommunicationExecutor::evt_recvMessage, Qt::QueuedConnection);
        connect(m_worker, &CommunicationWorker::evt_logger, this,
                &CommunicationExecutor::evt_logger, Qt::QueuedConnection);
        connect(m_worker, &CommunicationWorker::evt_linkSettled, this,
                &CommunicationExecutor::evt_linkSettled, Qt::QueuedConnection);
        // Runs in the worker's thread after its event loop has stopped.
        CommunicationWorker* worker = m_worker;
        connect(m_thread, &QThread::finished, worker, [worker] { worker->releaseTransport(); },
                Qt::DirectConnection);

        m_worker->moveToThread(m_thread);
        emit evt_startWorkThread();
    }
    return true;
}

void CommunicationExecutor::retireWorker()
{
    if (!m_worker)
        return;
    // Every request already posted to the worker reaches its queue first (and
    // is deleted with it) instead of being dropped with the thread's events.
    QMetaObject::invokeMethod(m_worker, [] {}, Qt::BlockingQueuedConnection);
    m_thread->exit(0);
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
    m_worker = nullptr;
    m_thread = nullptr;
}

void CommunicationExecutor::changeCommunicationInfo(void* info)
{
    emit evt_changeCommunicationInfo(info);
}

void CommunicationExecutor::closeCommunication()
{
    emit evt_closeCommunication();
}

int CommunicationExecutor::connectState() const
{
    return m_worker ? m_worker->connectState() : 0;
}

int CommunicationExecutor::keptReplyMs() const
{
    return m_worker ? m_worker->keptReplyMs() : 0;
}

bool CommunicationExecutor::isConnected() const
{
    return m_worker && m_worker->isConnected();
}
