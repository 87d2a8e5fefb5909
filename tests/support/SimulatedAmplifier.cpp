/*
 * Plays the amplifier's end of a report transport. outputReport() logs and parses a frame,
 * answer() gets replies from a handler or from m_state, enqueue() applies the configured faults
 * and delays, and getInputReport() hands out the queued reports once they are due. Settings, logs
 * and the queue share m_mutex, so a test can change or inspect them while another thread does the
 * transport calls. Due times are milliseconds on m_clock, which starts with the object.
 */
#include "tests/support/SimulatedAmplifier.h"

#include <QTest>
#include <QThread>

#include <cstring>

SimulatedAmplifier::SimulatedAmplifier()
{
    m_clock.start();
}

void SimulatedAmplifier::setFirmwareVersion(const QByteArray& text)
{
    QMutexLocker lock(&m_mutex);
    m_state.setFirmwareVersion(text);
}

void SimulatedAmplifier::addFrameHandler(FrameHandler handler)
{
    QMutexLocker lock(&m_mutex);
    // The handler added last is asked first, so a test can override one installed earlier.
    m_handlers.prepend(std::move(handler));
}

void SimulatedAmplifier::setFeatureHandler(std::function<void(const QByteArray&)> handler)
{
    QMutexLocker lock(&m_mutex);
    m_featureHandler = std::move(handler);
}

void SimulatedAmplifier::setReplyForm(ReplyForm form)
{
    QMutexLocker lock(&m_mutex);
    m_form = form;
}

void SimulatedAmplifier::setVaryingHeaders(bool varying)
{
    QMutexLocker lock(&m_mutex);
    m_varying = varying;
}

void SimulatedAmplifier::setReportReads(ReportReads reads, int blockMs)
{
    QMutexLocker lock(&m_mutex);
    m_reads = reads;
    m_blockMs = blockMs;
}

void SimulatedAmplifier::loseFrames(int count)
{
    QMutexLocker lock(&m_mutex);
    m_loseFrames = count;
}

void SimulatedAmplifier::leaveUnanswered(int frames)
{
    QMutexLocker lock(&m_mutex);
    m_unanswered = frames;
}

void SimulatedAmplifier::delayNextReply(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_delayNext = ms;
}

void SimulatedAmplifier::stallEmptyRead(int inMs, int ms)
{
    QMutexLocker lock(&m_mutex);
    // Kept as a point on m_clock; the stall hits the first read at or after it that finds nothing
    // due.
    m_stallFromMs = m_clock.elapsed() + inMs;
    m_stallMs = ms;
}

void SimulatedAmplifier::setShortVersionReply(bool shortReply)
{
    QMutexLocker lock(&m_mutex);
    m_shortVersion = shortReply;
}

QByteArray SimulatedAmplifier::acknowledgement(const AmplifierFrame& request, bool accepted)
{
    // answer() gets here while outputReport() already holds m_mutex, so the mutex has to be
    // recursive; a plain one would deadlock. The same goes for dataReply().
    QMutexLocker lock(&m_mutex);
    if (m_form == ReplyForm::Long)
        return AmplifierFrame::ackReply(request, accepted);
    QByteArray reply(2, char(0xEE));
    reply[1] = char(accepted ? 0xBB : 0x55);
    return reply;
}

QByteArray SimulatedAmplifier::dataReply(const AmplifierFrame& request, const QByteArray& data,
                                         int channelCode)
{
    QMutexLocker lock(&m_mutex);
    if (m_form == ReplyForm::Long)
        return AmplifierFrame::dataReply(request, data, channelCode);
    QByteArray header(7, '\0');
    // The mask keeps header bytes below 0x80. A counter stepping to 1 gives byte 0 the value 37,
    // and the next byte gets 2 * 37 + 11 = 85.
    if (m_varying) {
        // Never EE in byte 0: a data reply is no acknowledgement.
        for (int i = 0; i < 7; ++i)
            header[i] = char(quint8(++m_headerCounter * 37 + i * 11) & 0x7F);
    }
    // Set after the varying bytes, which would overwrite it, and unmasked, so that code 0x81
    // survives.
    if (channelCode >= 0)
        header[5] = char(channelCode);
    return header + data;
}

void SimulatedAmplifier::setReplyJitterMs(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_jitterMs = ms;
}

void SimulatedAmplifier::bootFor(int ms)
{
    QMutexLocker lock(&m_mutex);
    // Until this moment answer() returns at once: frames are logged but neither change the state
    // nor get a reply.
    m_bootUntilMs = m_clock.elapsed() + ms;
}

void SimulatedAmplifier::setRefuseReads(bool refuse)
{
    QMutexLocker lock(&m_mutex);
    m_refuseReads = refuse;
}

void SimulatedAmplifier::setReplyDelayMs(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_delayMs = ms;
}

void SimulatedAmplifier::setSilent(bool silent)
{
    QMutexLocker lock(&m_mutex);
    m_silent = silent;
}

void SimulatedAmplifier::dropReplies(int count)
{
    QMutexLocker lock(&m_mutex);
    m_drop = count;
}

void SimulatedAmplifier::garbleReplies(int count)
{
    QMutexLocker lock(&m_mutex);
    m_garble = count;
}

void SimulatedAmplifier::setRefuseWrites(bool refuse)
{
    QMutexLocker lock(&m_mutex);
    m_refuseWrites = refuse;
}

void SimulatedAmplifier::queueReply(const QByteArray& reply)
{
    QMutexLocker lock(&m_mutex);
    // Bypasses enqueue(), so silence, drops, stamps and garbling do not touch it. It is due at
    // once but still waits behind entries queued before it.
    m_pending.append({inputReportFor(reply), m_clock.elapsed()});
}

void SimulatedAmplifier::queueInputReport(const QByteArray& report)
{
    QMutexLocker lock(&m_mutex);
    // The report is taken as raw bytes, id and length included, and cut or zero-padded to
    // REPORT_SIZE.
    QByteArray r = report.left(REPORT_SIZE);
    r.append(QByteArray(REPORT_SIZE - r.size(), '\0'));
    m_pending.append({r, m_clock.elapsed()});
}

void SimulatedAmplifier::setStampReplies(Stamps stamps)
{
    QMutexLocker lock(&m_mutex);
    m_stamps = stamps;
}

namespace {
constexpr quint8 kStampMark = 0xA5;
}

// Reads back the stamp that enqueue() put in: two serial bytes, low first, then the mark, from
// byte 2 in an acknowledgement and byte 1 in a data reply. 05 01 A5 gives 5 + 256 = 261; without
// the mark the result is -1. Serials come back modulo 65536.
int SimulatedAmplifier::stampOf(const QByteArray& reply)
{
    const bool ack = reply.size() >= 2 && quint8(reply[0]) == 0xEE;
    const int at = ack ? 2 : 1;
    if (reply.size() < at + 3 || quint8(reply[at + 2]) != kStampMark || (!ack && reply.size() < 7))
        return -1;
    return quint8(reply[at]) | (quint8(reply[at + 1]) << 8);
}

QList<SimulatedAmplifier::Received> SimulatedAmplifier::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

QList<AmplifierFrame> SimulatedAmplifier::frames() const
{
    QMutexLocker lock(&m_mutex);
    QList<AmplifierFrame> list;
    for (const Received& r : m_received)
        list.append(r.frame);
    return list;
}

int SimulatedAmplifier::frameCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_received.size();
}

int SimulatedAmplifier::badChecksumCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_badChecksums;
}

int SimulatedAmplifier::pendingReplies() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending.size();
}

QList<qint64> SimulatedAmplifier::repliesTakenAt() const
{
    QMutexLocker lock(&m_mutex);
    return m_takenAt;
}

int SimulatedAmplifier::inputReportReads() const
{
    QMutexLocker lock(&m_mutex);
    return m_reportReads;
}

int SimulatedAmplifier::inputReportsDelivered() const
{
    QMutexLocker lock(&m_mutex);
    return m_delivered;
}

QList<QByteArray> SimulatedAmplifier::featureReports() const
{
    QMutexLocker lock(&m_mutex);
    return m_features;
}

// Clears the logs and counters only. Queued replies, fault settings and the serial counter stay,
// so stamps keep counting on across a clear.
void SimulatedAmplifier::clearLog()
{
    QMutexLocker lock(&m_mutex);
    m_received.clear();
    m_features.clear();
    m_badChecksums = 0;
    m_delivered = 0;
    m_takenAt.clear();
    m_reportReads = 0;
}

bool SimulatedAmplifier::waitForFrames(int n, int timeoutMs) const
{
    // Must be called without m_mutex held: frameCount() locks it briefly per poll, which leaves
    // the sending thread free to get in between.
    return QTest::qWaitFor([&] { return frameCount() >= n; }, timeoutMs);
}

int SimulatedAmplifier::outputReport(const quint8* data, int length)
{
    QMutexLocker lock(&m_mutex);
    Received r;
    r.report = QByteArray(reinterpret_cast<const char*>(data), length);
    // Byte 0 is the report id, so the frame starts at byte 1.
    r.frame = AmplifierFrame::parse(r.report.mid(1));
    r.atMs = m_clock.elapsed();
    r.serial = m_serial++;
    // A lost frame is logged and reported as sent, but it is not checked, applied or answered.
    if (m_loseFrames > 0) {
        --m_loseFrames;
        r.lost = true;
        m_received.append(r);
        return length;
    }
    m_received.append(r);
    // Frames with a bad header or length count here too, not just those with a wrong sum.
    if (!r.frame.valid || !r.frame.checksumOk) {
        ++m_badChecksums;
        return length;
    }
    const bool unanswered = m_unanswered > 0;
    if (unanswered)
        --m_unanswered;
    m_answering = r.serial;
    // An unanswered frame still goes through answer(), so its write takes effect and only the
    // reply is held back.
    answer(r.frame, !unanswered);
    m_answering = -1;
    return length;
}

void SimulatedAmplifier::answer(const AmplifierFrame& frame, bool reply)
{
    if (m_clock.elapsed() < m_bootUntilMs)
        return;
    qint64 due = m_clock.elapsed() + m_delayMs;
    if (m_jitterMs > 0) {
        // A linear congruential step, so the same seed repeats the same jitter. The low bits,
        // which vary least, are shifted out; with m_jitterMs = 300 the remainder modulo 301 adds 0
        // to 300 ms. Replies to one frame share one due time.
        m_jitterSeed = m_jitterSeed * 1103515245u + 12345u;
        due += qint64((m_jitterSeed >> 8) % quint32(m_jitterMs + 1));
    }
    QList<QByteArray> replies;
    bool handled = false;
    for (const FrameHandler& handler : qAsConst(m_handlers)) {
        // Handlers run with m_mutex held. One that returns true without adding a reply leaves the
        // frame unanswered and the state untouched.
        if (handler(frame, &replies)) {
            handled = true;
            break;
        }
    }
    if (!handled) {
        if (frame.command == 0xB7) {
            // The order matters: when writes are refused, applyWrite() is not called and the state
            // stays as it was.
            const bool accepted = !m_refuseWrites && m_state.applyWrite(frame);
            replies.append(acknowledgement(frame, accepted));
        } else if (m_refuseReads) {
            replies.append(acknowledgement(frame, false));
        } else {
            int channelCode = -1;
            QByteArray data = m_state.readData(frame, &channelCode);
            // Replaces the zero-padded 12 bytes with the bare text, so "V1.00" comes back as 5
            // data bytes.
            if (m_shortVersion && frame.addressHi == 0x00 && frame.addressLo == 0x09)
                data = m_state.firmwareVersion.left(12);
            replies.append(dataReply(frame, data, channelCode));
        }
    }
    if (!reply)
        return;
    for (const QByteArray& r : qAsConst(replies))
        enqueue(r, due);
}

void SimulatedAmplifier::enqueue(const QByteArray& reply, qint64 dueMs)
{
    // Silence is checked before the counters, so replies swallowed by it do not use up drops, the
    // one-off delay or garbles.
    if (m_silent)
        return;
    if (m_drop > 0) {
        --m_drop;
        return;
    }
    if (m_delayNext > 0) {
        dueMs += m_delayNext;
        m_delayNext = 0;
    }
    QByteArray stamped = reply;
    // An acknowledgement grows by three bytes, as the stamp goes in behind its first two. A data
    // reply has header bytes 1 to 3 overwritten instead, so its data still starts at byte 7.
    if (m_stamps != Stamps::None && m_answering >= 0) {
        const char stamp[3] = {char(m_answering & 0xFF), char((m_answering >> 8) & 0xFF), char(kStampMark)};
        const bool acknowledgement = stamped.size() >= 2 && quint8(stamped[0]) == 0xEE;
        if (acknowledgement && m_stamps == Stamps::AllReplies)
            stamped.insert(2, stamp, 3);
        else if (!acknowledgement && stamped.size() >= 7)
            stamped.replace(1, 3, stamp, 3);
    }
    QByteArray report = inputReportFor(stamped);
    if (m_garble > 0) {
        --m_garble;
        // Starts at byte 3 to leave the id and length bytes intact; only the reply's own bytes are
        // inverted.
        for (int i = 3; i < 3 + stamped.size() && i < report.size(); ++i)
            report[i] = char(~quint8(report[i]));
    }
    // Answered in order: a late reply holds back those behind it.
    if (!m_pending.isEmpty())
        dueMs = qMax(dueMs, m_pending.last().dueMs);
    // With the last queued reply due at 500, one computed for 430 is also due at 500.
    m_pending.append({report, dueMs});
}

QByteArray SimulatedAmplifier::inputReportFor(const QByteArray& reply)
{
    QByteArray report(REPORT_SIZE, '\0');
    const int n = qMin(reply.size(), REPORT_SIZE - 3);
    // The length bytes give the reply's full size, even when the copy is cut to the room left
    // after the three leading bytes.
    report[1] = char(reply.size() & 0xFF);
    report[2] = char((reply.size() >> 8) & 0xFF);
    std::memcpy(report.data() + 3, reply.constData(), size_t(n));
    return report;
}

int SimulatedAmplifier::getInputReport(quint8* data, int length)
{
    QMutexLocker lock(&m_mutex);
    ++m_reportReads;
    const auto due = [this]() { return !m_pending.isEmpty() && m_pending.first().dueMs <= m_clock.elapsed(); };
    if (!due() && m_reads == ReportReads::Block) {
        QElapsedTimer waited;
        waited.start();
        // The lock is released during each sleep so that another thread can send frames or queue
        // replies; due() is tested again once it is held.
        while (!due() && waited.elapsed() < m_blockMs) {
            lock.unlock();
            QThread::msleep(2);
            lock.relock();
        }
    }
    QByteArray report;
    if (due()) {
        report = m_pending.takeFirst().report;
        m_takenAt.append(m_clock.elapsed());
    } else {
        if (m_stallFromMs >= 0 && m_clock.elapsed() >= m_stallFromMs) {
            const int stall = m_stallMs;
            // Cleared before sleeping, so the stall happens once.
            m_stallFromMs = -1;
            lock.unlock();
            QThread::msleep(stall);
            lock.relock();
        }
        // In the other read modes an empty read returns -1 and does not count as delivered; here a
        // report of length zero is handed out and does.
        if (m_reads != ReportReads::EmptyWhenNothingNew)
            return -1;
        report = inputReportFor(QByteArray());
    }
    const int n = qMin(length, report.size());
    std::memcpy(data, report.constData(), size_t(n));
    ++m_delivered;
    return n;
}

int SimulatedAmplifier::featureReport(const quint8* data, int length)
{
    QMutexLocker lock(&m_mutex);
    const QByteArray report(reinterpret_cast<const char*>(data), length);
    m_features.append(report);
    // The handler runs with m_mutex held, so one that waits for another thread needing the
    // simulator would block both.
    if (m_featureHandler)
        m_featureHandler(report);
    return length;
}
