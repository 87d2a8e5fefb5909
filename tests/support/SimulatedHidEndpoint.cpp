/*
 * Polls getInputReport until it gives bytes or the timeout passes; a failed try is repeated, and a
 * negative timeout sets no limit.
 */
#include "tests/support/SimulatedHidEndpoint.h"

#include <QElapsedTimer>
#include <QThread>

int SimulatedHidEndpoint::readInputReport(quint8* data, int length, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int n = getInputReport(data, length);
        if (n > 0)
            return n;
        if (timeoutMs >= 0 && clock.elapsed() >= timeoutMs)
            return 0;
        QThread::msleep(5);
    }
}
