// Time per request through the USB HID transport against the simulated
// amplifier answering at once: executor, worker thread, both loops, one
// output report and one reply window per request.
#include "communication/CommunicationExecutor.h"
#include "communication/records/CommunicationType.h"
#include "communication/records/HidConnectionInfo.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/WorkerLinkState.h"
#include "tests/support/AmplifierFrame.h"
#include "tests/support/RequestCollector.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {
// Runs events until done() holds or timeoutMs have passed.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    // done() is tested before the clock, so a condition that already holds returns without running
    // any events.
    while (!done() && waited.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked again because the last round of events may have met the condition just as the time ran
    // out.
    return done();
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    qSetMessagePattern(QString());
    // Debug messages are dropped, so printing them adds nothing to the measured time; other
    // messages still reach stderr.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });

    // Installed before the executor is made and removed only after the inner block has destroyed
    // it.
    auto hid = SimulatedHidBackend::install();
    auto amp = hid->plugAmplifier();
    RequestCollector back;
    {
        CommunicationExecutor executor;
        QObject::connect(&executor, &CommunicationExecutor::evt_recvMessage, &back,
                         &RequestCollector::on_recvMessage);
        executor.selectCommunication(COMMUNICATION_TYPE_USB_HID);
        executor.changeCommunicationInfo(new HidConnectionInfo{0x5555, 0x1234, 0});
        // The clock starts after the link is open, so connecting is not part of the result.
        if (!waitFor([&] { return executor.connectState() == LINK_OPEN; }, 5000))
            return 1;

        QElapsedTimer clock;
        clock.start();
        // All requests are emitted before the first wait for replies, so the result is the total
        // time shared out, not a latency measured per request: 100 requests in 3000 ms print as
        // 30.0 ms each.
        for (int i = 0; i < count; ++i)
            emit executor.evt_sendPacket(RequestCollector::makeRequest(
                QByteArray::fromHex("E0A20400B00015A5")));
        if (!back.waitFor(count, 60000))
            return 1;
        const double ms = double(clock.elapsed());
        int ok = 0;
        // A request that succeeded only after being sent again is left out of ok, though its time
        // is still in the total.
        for (SystemRequest* r : back.requests())
            ok += r->status() == COMMUNICATION_OK && r->sendCount() == 1;
        std::printf("%d heartbeat reads, %d answered at the first write: %.0f ms, %.1f ms each\n",
                    count, ok, ms, ms / count);
    }
    back.clear();
    SimulatedHidBackend::uninstall();
    return 0;
}
