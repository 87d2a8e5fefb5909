#include "communication/CommunicationWHidWorker.h"

#include "communication/HidReportLayout.h"
#include "communication/records/HidConnectionInfo.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/WorkerLinkState.h"
#include "platform/HidBackendRegistry.h"
#include "platform/HidDevice.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

// The two loops hold pool threads for the worker's lifetime; the pool grows
// by as much so that other users of the global pool are not starved.
constexpr int LOOP_THREADS = 2;

}

CommunicationWHidWorker::CommunicationWHidWorker(QObject* parent)
    : CommunicationWorker(parent), linkState(LINK_IDLE)
{
    m_clock.start();
}

CommunicationWHidWorker::~CommunicationWHidWorker()
{
    sendRunning = false;
    recvRunning = false;
    t_recvSem.release(1);
    wakeLoops();

    QElapsedTimer waited;
    waited.start();
    while (m_loopsStarted && !(sendFinished && recvFinished) && waited.elapsed() < 200)
        QThread::msleep(5);
    if (m_loopsStarted && sendFinished && recvFinished)
        qDebug() << "alll thread quit";
    // A loop stuck in a device call still uses our members: wait for it.
    m_sendFuture.waitForFinished();
    m_recvFuture.waitForFinished();
    if (m_loopsStarted) {
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->setMaxThreadCount(qMax(1, pool->maxThreadCount() - LOOP_THREADS));
    }
    closeDevice();
    QMutexLocker lock(&queueMutex);
    deleteQueue();
}

bool CommunicationWHidWorker::isConnected()
{
    return connected;
}

int CommunicationWHidWorker::connectState()
{
    return linkState;
}

int CommunicationWHidWorker::keptReplyMs()
{
    QMutexLocker lock(&queueMutex);
    return m_matcher.keptForMs(m_clock.elapsed());
}

std::shared_ptr<HidDevice> CommunicationWHidWorker::device() const
{
    QMutexLocker lock(&m_deviceMutex);
    return m_device;
}

void CommunicationWHidWorker::closeDevice()
{
    std::shared_ptr<HidDevice> old;
    {
        QMutexLocker lock(&m_deviceMutex);
        old.swap(m_device);
    }
    // Waits for a loop's call in progress on the device, then frees it.
    if (old)
        old->close();
}

void CommunicationWHidWorker::on_startThread()
{
    const int sendLeft = t_sendSem.available();
    t_sendSem.tryAcquire(sendLeft);
    qDebug() << "t_sendSem" << sendLeft;
    const int recvLeft = t_recvSem.available();
    t_recvSem.tryAcquire(recvLeft);
    qDebug() << "t_recvSem" << recvLeft;
    if (m_loopsStarted)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(pool->maxThreadCount() + LOOP_THREADS);
    m_loopsStarted = true;
    sendRunning = true;
    recvRunning = true;
    startSendThread();
    startRecvThread();
}

void CommunicationWHidWorker::startSendThread()
{
    m_sendFuture = QtConcurrent::run(QThreadPool::globalInstance(),
                                     [this] { threadFuncSend(); });
}

void CommunicationWHidWorker::startRecvThread()
{
    m_recvFuture = QtConcurrent::run(QThreadPool::globalInstance(),
                                     [this] { threadFuncRecv(); });
}

void CommunicationWHidWorker::stopRecvThread()
{
    if (!recvRunning)
        return;
    recvRunning = false;
    m_recvFuture.cancel();
    wakeLoops();
    QElapsedTimer waited;
    waited.start();
    while (!recvFinished && waited.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    qDebug() << "stopRecvThread success";
}

void CommunicationWHidWorker::stopSendThread()
{
    if (!sendRunning)
        return;
    sendRunning = false;
    m_sendFuture.cancel();
    t_recvSem.release(1);
    wakeLoops();
    QElapsedTimer waited;
    waited.start();
    while (!sendFinished && waited.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void CommunicationWHidWorker::on_sendPacket(void* requestData)
{
    auto* request = static_cast<SystemRequest*>(requestData);
    if (!request)
        return;
    if (request->linkRequest() < m_linkRequest) {
        // Made before the latest re-target: flushed back like the queue was.
        request->setStatus(COMMUNICATION_ERROR_LINK_CHANGED);
        emit evt_recvMessage(request);
        return;
    }
    QMutexLocker lock(&queueMutex);
    sendQueue.append(request);
    m_work.wakeAll();
}

void CommunicationWHidWorker::on_changeCommunicationInfo(void* info)
{
    qDebug() << "on_changeCommunicationInfo";
    settleWrites();
    connected = false;
    closeDevice();
    // The counts stay: the amplifier may still answer them on the new link.
    releaseWrites();

    QList<SystemRequest*> flushed;
    {
        QMutexLocker lock(&queueMutex);
        flushed.swap(sendQueue);
        m_delayedHead = nullptr;
    }
    for (SystemRequest* request : qAsConst(flushed)) {
        request->setStatus(COMMUNICATION_ERROR_LINK_CHANGED);
        emit evt_recvMessage(request);
    }

    auto* target = static_cast<HidConnectionInfo*>(info);
    int request = 0;
    if (target) {
        vendorId = target->vendorId;
        productId = target->productId;
        m_index = target->deviceIndex;
        request = target->request;
        m_linkRequest = request;
        delete target;
    }
    search();
    emit evt_linkSettled(request, linkState);
}

void CommunicationWHidWorker::search()
{
    linkState = LINK_IDLE;
    interfaces = HidBackendRegistry::backend()->enumerate(0, 0);
    qDebug() << "111***111";
    for (const HidDeviceInfo& info : qAsConst(interfaces)) {
        if (!info.matches(vendorId, productId) || vendorId == 0 || productId == 0)
            continue;
        if (!openInterface(info))
            continue;
        qDebug() << "m_index = " << m_index;
        if (m_index == 0) {
            drainPending();
            connected = true;
            linkState = LINK_OPEN;
            qDebug() << "connect success";
            wakeLoops();
            return;
        }
        --m_index;
        closeDevice();
    }
    qDebug() << "222***222";
    linkState = LINK_NOT_FOUND;
}

bool CommunicationWHidWorker::openInterface(const HidDeviceInfo& info)
{
    HidOpenResult result = HidBackendRegistry::backend()->open(info.path);
    if (!result.ok()) {
        qDebug() << "m_hCom open failed";
        if (result.error == HidOpenResult::PermissionDenied)
            qWarning().noquote() << "HID device" << info.path
                                 << "found but not accessible (permission denied): the udev rule "
                                    "70-dsp-tuner.rules is probably missing; run "
                                    "scripts/install-udev-rule.sh";
        else if (!result.message.isEmpty())
            qDebug().noquote() << result.message;
        return false;
    }
    QMutexLocker lock(&m_deviceMutex);
    m_device = result.device;
    return true;
}

void CommunicationWHidWorker::on_closeCommunication()
{
    // Closes at once. No events are pumped here: a re-target that ran inside
    // such a pump would open the device only to have it closed again. The
    // device executor closes only after its disconnect command was answered.
    settleWrites();
    connected = false;
    linkState = LINK_IDLE;
    if (device()) {
        qDebug() << "当前HID通讯中，关闭HANDLE";
        closeDevice();
    }
    // The counts stay for the next open, as at a re-target.
    releaseWrites();
}

void CommunicationWHidWorker::settleWrites()
{
    // The send loop reads for what is still counted (a quiet window) while
    // writes are held.
    QMutexLocker lock(&queueMutex);
    m_holdWrites = true;
    m_work.wakeAll();
    QElapsedTimer waited;
    waited.start();
    const auto busy = [this]() {
        return m_writeInFlight || (connected && m_matcher.outstanding(m_clock.elapsed()) > 0);
    };
    while (busy() && waited.elapsed() < SETTLE_MS + LATE_REPLY_MS)
        m_work.wait(&queueMutex, 20);
}

void CommunicationWHidWorker::drainPending()
{
    // Replies left in the device from before this open (another session's
    // late answers, or the last link's) would be taken for this session's
    // first requests. Those to writes still counted use their counts up.
    std::shared_ptr<HidDevice> dev = device();
    if (!dev)
        return;
    int dropped = 0;
    int emptyRun = 0;
    for (int i = 0; i < MAX_DRAINED && emptyRun < DRAIN_EMPTY_RUN; ++i) {
        QByteArray reply;
        const qint64 askedMs = m_clock.elapsed();
        const bool got = readReply(*dev, &reply);
        QMutexLocker lock(&queueMutex);
        if (got && !reply.isEmpty()) {
            m_matcher.judge(0, reply);
            emptyRun = 0;
            ++dropped;
            continue;
        }
        // Nothing in the device when asked, as in a reply window.
        m_matcher.settle(askedMs);
        if (!got)
            break;
        // A report with no reply in it is read past: what is behind it may
        // still be left from before.
        ++emptyRun;
    }
    if (dropped > 0)
        qDebug() << "replies left from before the open, dropped:" << dropped;
}

bool CommunicationWHidWorker::readReply(HidDevice& dev, QByteArray* reply)
{
    // The report id byte is 0 when the read is asked for.
    quint8 buffer[RECORD_BUFFER_SIZE] = {};
    const int received = dev.getInputReport(buffer, HidReportLayout::REPORT_SIZE);
    if (received <= 0)
        return false;
    const int length = HidReportLayout::boundedReplyLength(buffer, received, RECORD_BUFFER_SIZE);
    const auto* bytes = reinterpret_cast<const char*>(buffer + HidReportLayout::REPLY_OFFSET);
    *reply = length <= 0 ? QByteArray() : QByteArray(bytes, length);
    return true;
}

void CommunicationWHidWorker::releaseWrites()
{
    QMutexLocker lock(&queueMutex);
    m_holdWrites = false;
    m_work.wakeAll();
}

void CommunicationWHidWorker::wakeLoops()
{
    QMutexLocker lock(&queueMutex);
    m_work.wakeAll();
}

bool CommunicationWHidWorker::waitForWork(const std::atomic<bool>& running, bool receive)
{
    QMutexLocker lock(&queueMutex);
    const auto work = [&]() {
        if (!connected)
            return false;
        if (receive)
            return t_sendSem.available() > 0;
        // Counted writes, late ones too, are read for until they are
        // answered or given up.
        return !sendQueue.isEmpty() || m_matcher.counting()
            || m_matcher.hearingGivenUp(m_clock.elapsed());
    };
    while (running && !work())
        m_work.wait(&queueMutex);
    return running;
}

void CommunicationWHidWorker::handBack(SystemRequest* request, std::atomic<bool>& running)
{
    if (!running) {
        QMutexLocker lock(&queueMutex);
        sendQueue.prepend(request);
        return;
    }
    emit evt_recvMessage(request);
}

void CommunicationWHidWorker::threadFuncSend()
{
    qDebug() << "threadFuncSend begin threadId = " << QThread::currentThreadId();
    quint8 report[HidReportLayout::REPORT_SIZE] = {};
    sendFinished = false;
    while (sendRunning) {
        if (!waitForWork(sendRunning, false))
            break;
        QThread::msleep(10);
        if (!connected || !sendRunning)
            continue;

        bool haveFrame = false;
        bool quiet = false;
        SystemRequest* expired = nullptr;
        SystemRequest* withdrawn = nullptr;
        {
            QMutexLocker lock(&queueMutex);
            const SystemRequest* head = sendQueue.isEmpty() ? nullptr : sendQueue.first();
            if (head && head->withdrawn()) {
                // Its counts stay: a reply to a write it had still comes.
                withdrawn = takeHead();
            } else if (head && !m_holdWrites && head->sendCount() >= (head->writeOnce() ? 1 : MAX_SENDS)) {
                expired = takeHead();
            } else if (mustStayQuiet()) {
                quiet = true;
            } else if (m_holdWrites || !head) {
                // nothing to write
            } else {
                HidReportLayout::buildOutputReport(report, head->frameData(), head->frameLength());
                haveFrame = true;
            }
            m_writeInFlight = quiet || haveFrame;
            m_quietWindow = quiet;
        }
        if (withdrawn) {
            withdrawn->setStatus(COMMUNICATION_ERROR_LINK_CHANGED);
            handBack(withdrawn, sendRunning);
            continue;
        }
        if (expired) {
            expired->setStatus(COMMUNICATION_ERROR_TIMEOUT);
            qDebug() << "request COMMUNICATION_ERROR_TIMEOUT" << static_cast<void*>(expired);
            handBack(expired, sendRunning);
            continue;
        }
        if (quiet) {
            t_sendSem.release(1);
            wakeLoops();
            waitForReplyWindow();
            QMutexLocker lock(&queueMutex);
            m_quietWindow = false;
            m_writeInFlight = false;
            m_work.wakeAll();
            continue;
        }
        if (!haveFrame)
            continue;
        {
            // Counted right before it goes out: its reply may come at once.
            QMutexLocker lock(&queueMutex);
            SystemRequest* head = sendQueue.isEmpty() ? nullptr : sendQueue.first();
            if (head) {
                head->countSend();
                const qint64 now = m_clock.elapsed();
                if (head->sendCount() == 1) {
                    ++m_serial;
                    m_headFirstWriteMs = now;
                }
                m_matcher.wrote(m_serial, head->expectation(), now,
                                head->transferStep() != SystemRequest::Step::None);
            }
        }
        // A failed write (device gone) uses up one of the request's
        // MAX_SENDS, so that a request to a vanished device still ends...
        std::shared_ptr<HidDevice> dev = device();
        const bool written = dev && dev->write(report, HidReportLayout::REPORT_SIZE) > 0;
        {
            QMutexLocker lock(&queueMutex);
            m_lastWriteFailed = !written;
            // ...but the matcher's count goes: a write that never left gets
            // no reply, and none may be waited for.
            if (!written)
                m_matcher.unwrote();
        }
        t_sendSem.release(1);
        wakeLoops();
        waitForReplyWindow();
        QMutexLocker lock(&queueMutex);
        m_writeInFlight = false;
        m_work.wakeAll();
    }
    {
        QMutexLocker lock(&queueMutex);
        m_writeInFlight = false;
        m_work.wakeAll();
    }
    sendFinished = true;
}

void CommunicationWHidWorker::logMisfit(const QByteArray& reply)
{
    qDebug() << "reply does not answer the request in flight, dropped" << reply.left(7).toHex();
}

void CommunicationWHidWorker::waitForReplyWindow()
{
    for (;;) {
        if (t_recvSem.tryAcquire(1, 20))
            return;
        if (!sendRunning)
            return;
        // The link went down before the receive loop took the write up:
        // take the write back so no stale window opens later.
        if (!connected && t_sendSem.tryAcquire(1))
            return;
    }
}

void CommunicationWHidWorker::threadFuncRecv()
{
    qDebug() << "threadFuncRecv begin , threadId = " << QThread::currentThreadId();
    recvFinished = false;
    while (recvRunning) {
        if (!waitForWork(recvRunning, true))
            break;
        QThread::msleep(10);
        if (connected && t_sendSem.available() > 0) {
            if (!recvRunning)
                break;
            if (!t_sendSem.tryAcquire(1))
                continue;
            runReplyWindow();
            t_recvSem.release(1);
        }
        QThread::msleep(5);
    }
    recvFinished = true;
}

int CommunicationWHidWorker::windowMsForHead() const
{
    if (sendQueue.isEmpty())
        return REPLY_WINDOW_MS;
    const SystemRequest* head = sendQueue.first();
    // A step written once hears its answer for as long as its count is
    // kept; a later one is taken by the poll after it, once the poll's send
    // delay is past.
    if (head->writeOnce())
        return STEP_KEPT_MS;
    // Nothing comes late from a device that took no write.
    if (m_lastWriteFailed)
        return REPLY_WINDOW_MS;
    if (head->transferStep() == SystemRequest::Step::Spaced)
        return SPACED_WINDOW_MS;
    if (head->sendCount() < MAX_SENDS)
        return REPLY_WINDOW_MS;
    // The last write's window lasts until a slow reply to the first may come.
    const qint64 left = m_headFirstWriteMs + LATE_REPLY_MS - m_clock.elapsed();
    return int(qMax<qint64>(REPLY_WINDOW_MS, left));
}

bool CommunicationWHidWorker::mustStayQuiet()
{
    const qint64 now = m_clock.elapsed();
    const SystemRequest* head = sendQueue.isEmpty() ? nullptr : sendQueue.first();
    // A withdrawn head is handed back at once, also from its send delay.
    if (head && head->withdrawn())
        return false;
    if (head && !m_holdWrites && head->sendCount() == 0) {
        // A send delay is spent reading, so that no reply waits unread
        // behind it.
        if (head->delayMs() > 0) {
            if (m_delayedHead != head) {
                m_delayedHead = head;
                m_delayEndsMs = now + head->delayMs();
            }
            if (now < m_delayEndsMs)
                return true;
        }
        // A transfer step takes only its own replies: nothing written before
        // it, timed out or not, may still be counted.
        if (head->transferStep() != SystemRequest::Step::None)
            return m_matcher.counting();
    }
    // Replies given up on may still come: the idle link reads them, so that
    // none waits in the device for the next request.
    if (!m_matcher.counting())
        return !head && !m_holdWrites && m_matcher.hearingGivenUp(now);
    // Replies still due are read as they come, also before the device goes
    // and after their writes timed out.
    if (m_holdWrites || !head)
        return true;
    // A kept count, live or late, could take the head's reply: the head is
    // written once none is left. A transfer step's replies come late from a
    // slow amplifier, in order: the head's would come behind them and could
    // be taken for one (a refusal fits any request), so it waits until they
    // are in or given up. But the last word before a close goes at once, or
    // it might never go out: replies still come in order, so a late one
    // still goes to its own count, and a lost one costs it a repeat.
    if (head->sendCount() == 0 && !head->closesLink())
        return m_matcher.overlaps(head->expectation()) || m_matcher.countingSteps();
    return false;
}

SystemRequest* CommunicationWHidWorker::takeHead()
{
    SystemRequest* head = sendQueue.takeFirst();
    if (m_delayedHead == head)
        m_delayedHead = nullptr;
    return head;
}

bool CommunicationWHidWorker::closeWaits() const
{
    for (int i = 1; i < sendQueue.size(); ++i)
        if (sendQueue.at(i)->closesLink() && !sendQueue.at(i)->withdrawn())
            return true;
    return false;
}

quint64 CommunicationWHidWorker::writtenHeadSerial() const
{
    return !sendQueue.isEmpty() && sendQueue.first()->sendCount() > 0 ? m_serial : 0;
}

CommunicationWHidWorker::WindowRead CommunicationWHidWorker::readInWindow(SystemRequest** head,
                                                                          QByteArray* reply)
{
    std::shared_ptr<HidDevice> dev = device();
    if (!dev)
        return WindowRead::NoDevice;
    const qint64 askedMs = m_clock.elapsed();
    if (!readReply(*dev, reply) || reply->isEmpty()) {
        // A failed read or a report with no reply in it: the device had
        // nothing when asked (not when the call came back, maybe much
        // later). Writes timed out long enough before that are taken as
        // never answered, and their replies, should they still come, are
        // read while the link idles.
        QMutexLocker lock(&queueMutex);
        m_matcher.settle(askedMs);
        return WindowRead::Empty;
    }
    QMutexLocker lock(&queueMutex);
    const int owed = m_matcher.owed();
    const ReplyMatcher::Verdict verdict = m_matcher.judge(writtenHeadSerial(), *reply);
    if (verdict == ReplyMatcher::Answer) {
        *head = takeHead();
        (*head)->setOwedAhead(owed);
        return WindowRead::Answered;
    }
    if (sendQueue.isEmpty())
        qDebug() << "recv empty";
    else if (verdict == ReplyMatcher::Drop)
        logMisfit(*reply);
    return WindowRead::Other;
}

void CommunicationWHidWorker::runReplyWindow()
{
    int windowMs;
    bool quiet;
    bool stepOnce;
    {
        QMutexLocker lock(&queueMutex);
        quiet = m_quietWindow;
        windowMs = quiet ? LATE_REPLY_MS + REPLY_WINDOW_MS : windowMsForHead();
        stepOnce = !quiet && !sendQueue.isEmpty() && sendQueue.first()->writeOnce();
    }
    QElapsedTimer window;
    window.start();
    SystemRequest* head = nullptr;
    QByteArray reply;
    bool cut = false;
    while (window.elapsed() < windowMs && recvRunning) {
        QThread::msleep(10);
        {
            QMutexLocker lock(&queueMutex);
            if (quiet && !mustStayQuiet())
                break;
            // A close or re-target waits for this window: past the usual
            // window a slow reply is read in a quiet window.
            cut = !quiet && m_holdWrites && window.elapsed() >= REPLY_WINDOW_MS;
            // The last word before a close must go out before the close's
            // own check gives up on it: a step's long window is cut back to
            // what any request gets (its count still takes a later answer).
            cut = cut
                || (!quiet && windowMs > LATE_REPLY_MS && window.elapsed() >= LATE_REPLY_MS
                    && closeWaits());
            if (cut)
                break;
        }
        if (readInWindow(&head, &reply) == WindowRead::Answered)
            break;
    }
    // A step's count is given up only by a read that finds nothing past its
    // kept time: an answer in the device when the window ends is still the
    // step's, however late this loop came round to read it. Misfits are
    // read past; a failed read or a report with no reply ends it.
    for (int i = 0; stepOnce && !head && !cut && recvRunning && i < MAX_DRAINED; ++i)
        if (readInWindow(&head, &reply) != WindowRead::Other)
            break;
    if (!head)
        return;
    head->setReply(reinterpret_cast<const quint8*>(reply.constData()), reply.size());
    handBack(head, recvRunning);
}
