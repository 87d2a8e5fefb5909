/*
 * Guards one shared string with a mutex; clear() leaves the locking to set(), as the mutex is not
 * recursive.
 */
#include "app/FirmwareVersionText.h"
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex g_lock;
QString g_firmwareVersionText;
}

namespace FirmwareVersionText {
QString get()
{
    QMutexLocker locker(&g_lock);
    return g_firmwareVersionText;
}

void set(const QString& text)
{
    QMutexLocker locker(&g_lock);
    g_firmwareVersionText = text;
}

void clear()
{
    set(QString());
}
}
