#pragma once

#include "communication/CommunicationWorker.h"
#include "communication/ReplyMatcher.h"
#include "platform/HidDeviceInfo.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QMutex>
#include <QSemaphore>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class HidDevice;

// USB HID transport. Opens the n-th interface with the wanted vendor and
// product id (HidConnectionInfo) through the process-wide HID backend, reads
// out what the device still holds, and moves frames with two loops on the
// global thread pool: the send loop writes the head of the queue as one
// output report, the receive loop then polls input reports for one reply
// window; the first report in the window that answers the head
// (ReplyMatcher) is its reply. A request is written at most four times, and
// given up (COMMUNICATION_ERROR_TIMEOUT) once its last window and
// LATE_REPLY_MS since its first write have passed; a write-once transfer
// step (mode-file and archive steps, firmware blocks) gets one write and a
// window of STEP_KEPT_MS, as long as its count is kept, a spaced one
// (firmware start and polls) four writes with windows of SPACED_WINDOW_MS.
// A request's first write waits, in a quiet window that only reads, until
// no earlier write is counted, live or timed out, whose reply it could
// take, and no transfer step's write is counted at all; a transfer step
// waits until nothing is counted at all. So the reply a request takes is
// its own, however late the replies before it come (up to KEPT_REPLY_MS,
// and a transfer step's up to STEP_KEPT_MS). Counts outlive a close and a
// re-open of the link, as the amplifier's answers do. The last word before
// a close goes at once, else it might never go out; a step's window, long
// or spaced, in front of it is cut back to LATE_REPLY_MS (closeWaits()).
// Counted writes are read for also while nothing is queued, and for
// KEPT_REPLY_MS more once some were given up, so that a reply later still
// waits in the device for no later request. A request's send delay is a
// quiet window too, before its first write only. A withdrawn request is
// handed back flushed instead of being written (again). While no device is
// open and nothing is queued or counted both loops sleep until there is
// work; with work they keep their fixed pace (10 ms before each write,
// polls every 10 ms).

class CommunicationWHidWorker : public CommunicationWorker {
    Q_OBJECT
public:
    static constexpr int MAX_SENDS = 4;
    static constexpr int REPLY_WINDOW_MS = 100;
    // A spaced step is written again a second after the usual window, as
    // an amplifier busy flashing may stay silent for seconds; its last
    // write gets as long.
    static constexpr int SPACED_WINDOW_MS = 1000 + REPLY_WINDOW_MS;
    // Longest wait of a close for the write in flight and its reply window.
    static constexpr int SETTLE_MS = 1300;
    static constexpr int LATE_REPLY_MS = ReplyMatcher::LATE_REPLY_MS;
    static constexpr int KEPT_REPLY_MS = ReplyMatcher::KEPT_REPLY_MS;
    static constexpr int STEP_KEPT_MS = ReplyMatcher::STEP_KEPT_MS;
    // Reports read at an open at most (a device that never runs dry).
    static constexpr int MAX_DRAINED = 256;
    // Reports with no reply in a row that end the drain: a device that
    // answers a read with nothing by an empty report never fails one, and a
    // few such reports may stand ahead of a reply left from before.
    static constexpr int DRAIN_EMPTY_RUN = 4;

    explicit CommunicationWHidWorker(QObject* parent = nullptr);
    // Stops and joins both loops before any member goes.
    ~CommunicationWHidWorker() override;

    bool isConnected() override;
    int connectState() override;
    int keptReplyMs() override;

    void stopRecvThread();
    void stopSendThread();

public slots:
    void on_startThread() override;
    void on_sendPacket(void* requestData) override;
    void on_changeCommunicationInfo(void* info) override;
    void on_closeCommunication() override;

private:
    void search();
    bool openInterface(const HidDeviceInfo& info);
    void closeDevice();
    std::shared_ptr<HidDevice> device() const;

    void startSendThread();
    void startRecvThread();
    void threadFuncSend();
    void threadFuncRecv();
    void waitForReplyWindow();
    // One reply window for the head's latest write.
    void runReplyWindow();
    enum class WindowRead { NoDevice, Empty, Other, Answered };
    // One read of a reply window; the head is taken when the report answers it.
    WindowRead readInWindow(SystemRequest** head, QByteArray* reply);
    int windowMsForHead() const;  // under queueMutex
    // Whether the send loop reads for earlier writes' replies, or waits out
    // the head's send delay, instead of writing (a quiet window).
    bool mustStayQuiet();  // under queueMutex
    SystemRequest* takeHead();  // under queueMutex
    // Whether the last word before a close is queued behind the head.
    bool closeWaits() const;  // under queueMutex
    // The serial the head's writes are counted under; 0 while it has none.
    quint64 writtenHeadSerial() const;  // under queueMutex
    // Reads one input report; false when the device has nothing. The reply
    // is empty when the report holds none (length 0, or beyond any reply).
    static bool readReply(HidDevice& dev, QByteArray* reply);
    // At an open: reads until a read fails, or DRAIN_EMPTY_RUN reports in a
    // row hold no reply.
    void drainPending();
    static void logMisfit(const QByteArray& reply);
    // The loops block here while no device is open or nothing is queued
    // (the receive loop also runs while a write waits for its window);
    // false once the loop is to end.
    bool waitForWork(const std::atomic<bool>& running, bool receive);
    void wakeLoops();
    // Before the device goes: no new write starts, the one in flight gets
    // its reply window, and what is still counted is read out, so that no
    // answer is left in the device for the next session's first requests.
    void settleWrites();
    void releaseWrites();
    // Hands a request back, or keeps it queued for the destructor when the
    // loops are being stopped (nobody would receive it then).
    void handBack(SystemRequest* request, std::atomic<bool>& running);

    std::atomic<bool> sendRunning{false};
    std::atomic<bool> recvRunning{false};
    std::atomic<bool> sendFinished{false};
    std::atomic<bool> recvFinished{false};
    std::atomic<bool> connected{false};
    std::atomic<int> linkState;
    bool m_loopsStarted = false;

    int m_index = 0;
    int m_linkRequest = 0;  // the latest re-target's number
    quint16 vendorId = 0;
    quint16 productId = 0;
    HidDeviceInfoList interfaces;

    mutable QMutex m_deviceMutex;
    std::shared_ptr<HidDevice> m_device;

    QMutex queueMutex;
    // Signalled, under queueMutex, when a loop may have work: a request
    // queued, a device opened, a write made, the loops told to end.
    QWaitCondition m_work;
    bool m_holdWrites = false;    // under queueMutex
    bool m_writeInFlight = false; // under queueMutex: written, window not closed
    bool m_quietWindow = false;   // under queueMutex: the window reads without a write
    ReplyMatcher m_matcher;       // under queueMutex
    quint64 m_serial = 0;         // under queueMutex: of the latest head written
    qint64 m_headFirstWriteMs = 0;  // under queueMutex
    bool m_lastWriteFailed = false;   // under queueMutex
    const SystemRequest* m_delayedHead = nullptr;  // under queueMutex: whose send delay runs
    qint64 m_delayEndsMs = 0;         // under queueMutex
    QElapsedTimer m_clock;
    // Counts writes not yet taken up by the receive loop, and closed windows.
    QSemaphore t_sendSem;
    QSemaphore t_recvSem;
    QFuture<void> m_sendFuture;
    QFuture<void> m_recvFuture;
};
