#pragma once
// Waiting in an event loop for the device-link benchmarks.
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

namespace BenchLoop {

// Sleeps in an event loop, looking at done() every 2 ms, instead of spinning
// through processEvents (which returns at once when nothing is pending).
inline void waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(2);
    loop.exec();
}

inline void sleepInLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace BenchLoop
