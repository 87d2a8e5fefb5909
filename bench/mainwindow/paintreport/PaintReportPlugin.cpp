#include "PaintReportPlugin.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace {
// This process's own peak resident memory, in KiB. Unlike getrusage's
// maxrss it starts afresh at exec, so the parent's memory is not in it.
long long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class PaintReport : public QObject {
public:
    PaintReport() { QCoreApplication::instance()->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (m_done || !window || event->type() != QEvent::Expose || window->transientParent())
            return false;
        m_done = true;
        // Runs once the expose is handled: the window is painted and flushed.
        QPointer<QWindow> target(window);
        QTimer::singleShot(0, this, [target]() {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            std::fprintf(stderr, "painted %lld %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec,
                         peakRssKiB());
            std::fflush(stderr);
            if (target) {
                QCloseEvent close;
                QCoreApplication::sendEvent(target, &close);
            }
        });
        return false;
    }

private:
    bool m_done = false;
};
}  // namespace

QObject* PaintReportPlugin::create(const QString& key, const QString&)
{
    if (key.compare("dsppaintreport", Qt::CaseInsensitive) != 0)
        return nullptr;
    return new PaintReport;
}
