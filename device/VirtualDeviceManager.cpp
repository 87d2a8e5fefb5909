/*
 * Creates the executor, moves it to a thread of its own and wires both directions with queued
 * connections, so that each record crosses threads as a pointer and is handled in the receiver's
 * event loop. Stopping reverses this: the executor is halted on its own thread, the thread is
 * joined, and the relay signals are rewired to delete what still arrives.
 */
#include "device/VirtualDeviceManager.h"
#include "communication/records/RecordMetaTypes.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemRequest.h"
#include "device/DeviceEnvironment.h"
#include "device/VirtualDeviceRV278Executor.h"
#include <QCoreApplication>
#include <QDebug>
#include <QThread>

namespace {
VirtualDeviceManager* g_instance = nullptr;
}

VirtualDeviceManager* VirtualDeviceManager::instance()
{
    // The thread that makes the first call becomes the manager's thread, where the results are
    // delivered.
    if (!g_instance)
        g_instance = new VirtualDeviceManager;
    return g_instance;
}

VirtualDeviceManager::VirtualDeviceManager()
{
    // Queued connections need their argument types known to Qt's meta-object system, hence this
    // call ahead of the connects.
    registerRecordMetaTypes();
    // Created without a parent, because Qt refuses to move an object that has one to another
    // thread.
    m_executor = new VirtualDeviceRV278Executor;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("device"));

    connect(this, SIGNAL(evt_startThread()), m_executor, SLOT(on_startThread()), Qt::QueuedConnection);
    connect(this, SIGNAL(evt_recvMsg(SystemRequest*)), m_executor, SLOT(on_recvMsg(SystemRequest*)),
            Qt::QueuedConnection);
    connect(this, SIGNAL(evt_dataChanged(RequestData*)), m_executor, SLOT(on_dataChanged(RequestData*)),
            Qt::QueuedConnection);
    connect(this, SIGNAL(evt_systemFunc(SystemData*, bool)), m_executor,
            SLOT(on_systemFunc(SystemData*, bool)), Qt::QueuedConnection);
    connect(m_executor, &VirtualDeviceExecutor::evt_updateUi, this, &VirtualDeviceManager::evt_updateUi,
            Qt::QueuedConnection);
    connect(m_executor, &VirtualDeviceExecutor::evt_systemResult, this,
            &VirtualDeviceManager::evt_systemResult, Qt::QueuedConnection);
    connect(m_executor, &VirtualDeviceExecutor::evt_sendMsg, this, &VirtualDeviceManager::evt_sendMsg,
            Qt::QueuedConnection);

    m_thread->start(QThread::InheritPriority);
    m_executor->moveToThread(m_thread);
    // Queued, so the module table is built on the device thread, ahead of the records emitted
    // after this.
    emit evt_startThread();
}

void VirtualDeviceManager::stopDeviceThread()
{
    // A second pass would connect the deleting lambdas twice and free each record twice.
    if (!m_thread)
        return;
    // Returns only when the executor has stopped its timers and freed its posted records, so it
    // needs the thread's loop still running and must not be called from the device thread, which
    // would wait for itself.
    QMetaObject::invokeMethod(m_executor, "on_stopThread", Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    // Requests posted to the executor but not yet taken go with it; from now
    // on replies that still come back are deleted here.
    delete m_executor;
    m_executor = nullptr;
    delete m_thread;
    m_thread = nullptr;
    connect(this, &VirtualDeviceManager::evt_recvMsg, this,
            [](SystemRequest* r) { SystemRequest::deleteWithContext(r); });
    connect(this, &VirtualDeviceManager::evt_dataChanged, this, [](RequestData* d) { delete d; });
    connect(this, &VirtualDeviceManager::evt_systemFunc, this, [](SystemData* d, bool) { delete d; });
    // What the executor sent or reported just before it stopped is still
    // posted to us; with the device gone it is deleted, not passed on.
    disconnect(this, &VirtualDeviceManager::evt_sendMsg, nullptr, nullptr);
    disconnect(this, &VirtualDeviceManager::evt_updateUi, nullptr, nullptr);
    disconnect(this, &VirtualDeviceManager::evt_systemResult, nullptr, nullptr);
    connect(this, &VirtualDeviceManager::evt_sendMsg, this,
            [](void* r) { SystemRequest::deleteWithContext(static_cast<SystemRequest*>(r)); });
    connect(this, &VirtualDeviceManager::evt_updateUi, this, [](RequestData* d) { delete d; });
    connect(this, &VirtualDeviceManager::evt_systemResult, this, [](SystemData* d) { delete d; });
    // Delivers the calls already posted to this object now, into the deleting lambdas.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void VirtualDeviceManager::postEdit(RequestData* data)
{
    // A negative view means none was chosen; one the caller set is kept.
    if (data && data->view < 0)
        data->view = DeviceEnvironment::inputView() ? 1 : 0;
    emit evt_dataChanged(data);
}

VirtualDeviceManager::~VirtualDeviceManager()
{
    stopDeviceThread();
    // Replies the link passed on after the stop are deleted, not dropped.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // Lets a later instance() build a new manager instead of returning this one.
    if (g_instance == this)
        g_instance = nullptr;
    qDebug() << "*****************************";
}
