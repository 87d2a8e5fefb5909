/*
 * Takes over Qt's process-wide message handler and re-emits each message as a prefixed line
 * through a signal. The first call of instance creates the object and installs the handler; the
 * static handler then finds the object through an atomic pointer, because Qt's callback carries no
 * object. While that pointer is null, messages go to the handler that was installed before.
 */
#include "config/MsgHandlerWapper.h"
#include <QCoreApplication>
#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace {
std::atomic<MsgHandlerWapper*> g_instance{nullptr};
QtMessageHandler g_previous = nullptr;
}

MsgHandlerWapper* MsgHandlerWapper::instance()
{
    static QMutex mutex;
    MsgHandlerWapper* self = g_instance.load();
    if (!self) {
        QMutexLocker locker(&mutex);
        // Looked at again under the lock, since another thread may have created the object while
        // this one waited.
        self = g_instance.load();
        if (!self) {
            self = new MsgHandlerWapper;
            g_instance.store(self);
        }
    }
    return self;
}

MsgHandlerWapper::MsgHandlerWapper()
    : QObject(QCoreApplication::instance())
{
    // Lets the type travel through queued signal connections, which need it registered.
    qRegisterMetaType<QtMsgType>("QtMsgType");
    g_previous = qInstallMessageHandler(&MsgHandlerWapper::messageHandler);
}

MsgHandlerWapper::~MsgHandlerWapper()
{
    // Messages of the last moments of shutdown go back to the handler we replaced.
    g_instance.store(nullptr);
    qInstallMessageHandler(g_previous);
}

QString MsgHandlerWapper::formatLine(QtMsgType type, const QString& msg)
{
    QString prefix;
    switch (type) {
    case QtDebugMsg: prefix = "Debug:"; break;
    case QtWarningMsg: prefix = "Warning:"; break;
    case QtCriticalMsg: prefix = "Critical:"; break;
    case QtFatalMsg: prefix = "Fatal:"; break;
    default: break;
    }
    // Both values go in with one arg call, so a "%1" within the message stays as written.
    return QString("%1 %2").arg(prefix, msg);
}

void MsgHandlerWapper::messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    MsgHandlerWapper* self = g_instance.load();
    if (!self) {
        if (g_previous)
            g_previous(type, context, msg);
        return;
    }
    // Emitted in the thread that logged the message, which need not be the GUI thread.
    emit self->evt_message(formatLine(type, msg));
}
