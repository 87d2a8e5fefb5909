/*
 * Passes requests and their results between callers and the CommunicationExecutor it owns, through
 * one instance made on first use. A request sent with evt_sendPacket goes on to the executor's
 * signal of the same name; replies, log text and link results come back the other way. These hops
 * are queued, so each runs in the receiver's event loop. Selection, closing and state queries are
 * plain calls forwarded to the executor.
 */
#include "communication/CommunicationManager.h"

#include "communication/CommunicationExecutor.h"
#include "communication/records/RecordMetaTypes.h"
#include "communication/records/SystemRequest.h"

#include <QCoreApplication>
#include <QDebug>

namespace {
CommunicationManager* g_instance = nullptr;
}

CommunicationManager* CommunicationManager::instance()
{
    // The manager belongs to the thread that makes this first call, and its queued signals are
    // delivered there.
    if (!g_instance)
        g_instance = new CommunicationManager;
    return g_instance;
}

CommunicationManager::CommunicationManager() : m_executor(new CommunicationExecutor)
{
    registerRecordMetaTypes();
    connect(m_executor, &CommunicationExecutor::evt_recvMessage, this,
            &CommunicationManager::evt_recvMessage, Qt::QueuedConnection);
    connect(m_executor, &CommunicationExecutor::evt_logger, this,
            &CommunicationManager::evt_logger, Qt::QueuedConnection);
    connect(m_executor, &CommunicationExecutor::evt_linkSettled, this,
            &CommunicationManager::evt_linkSettled, Qt::QueuedConnection);
    connect(this, &CommunicationManager::evt_sendPacket, m_executor,
            &CommunicationExecutor::evt_sendPacket, Qt::QueuedConnection);
}

CommunicationManager::~CommunicationManager()
{
    qDebug() << "CommunicationManager~";
    // Requests still posted to us are not sent any more: deleted, not dropped.
    disconnect(this, &CommunicationManager::evt_sendPacket, nullptr, nullptr);
    connect(this, &CommunicationManager::evt_sendPacket, this,
            [](void* r) { SystemRequest::deleteWithContext(static_cast<SystemRequest*>(r)); });
    // Delivers the posted sends now, into the lambda above. The receivers have to be swapped
    // first, or the requests would go on to the executor.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    delete m_executor;
    // Deleting the executor can post returned requests here, so they are relayed before this
    // object goes and takes its pending events with it.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // A later instance() makes a new manager instead of using a deleted one.
    if (g_instance == this)
        g_instance = nullptr;
}

bool CommunicationManager::selectCommunication(int type)
{
    return m_executor->selectCommunication(type);
}

int CommunicationManager::selectedType() const
{
    return m_executor->selectedType();
}

void CommunicationManager::changeCommunicationInfo(QString, void* info)
{
    m_executor->changeCommunicationInfo(info);
}

void CommunicationManager::closeCommunication()
{
    m_executor->closeCommunication();
}

int CommunicationManager::connectState() const
{
    return m_executor->connectState();
}

int CommunicationManager::keptReplyMs() const
{
    return m_executor->keptReplyMs();
}

bool CommunicationManager::isConnected() const
{
    return m_executor->isConnected();
}
