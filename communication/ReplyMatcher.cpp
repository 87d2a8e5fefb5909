#include "communication/ReplyMatcher.h"

void ReplyMatcher::reset()
{
    m_writes.clear();
    m_lastTaken.clear();
    m_haveTaken = false;
    m_reports = Unknown;
}

void ReplyMatcher::wrote(quint64 serial, const ReplyExpectation& expectation, qint64 nowMs)
{
    // Reports that repeat cannot be counted.
    if (m_reports != Repeated)
        m_writes.append({serial, expectation, nowMs});
}

void ReplyMatcher::expire(qint64 nowMs)
{
    while (!m_writes.isEmpty() && m_writes.first().atMs + LATE_REPLY_MS < nowMs)
        m_writes.removeFirst();
}

ReplyMatcher::Verdict ReplyMatcher::judge(quint64 headSerial, const ReplyExpectation& head,
                                          const QByteArray& reply, qint64 nowMs)
{
    const auto* bytes = reinterpret_cast<const quint8*>(reply.constData());
    const bool fitsHead = head.fits(bytes, reply.size());
    if (m_reports == Repeated) {
        if (!fitsHead)
            return Drop;
        return m_haveTaken && reply == m_lastTaken ? Candidate : Answer;
    }
    Q_UNUSED(nowMs)
    // More reports than writes: nothing of ours is due.
    if (m_writes.isEmpty())
        return Drop;
    const Write oldest = m_writes.takeFirst();
    if (oldest.serial == headSerial)
        return fitsHead ? Answer : Drop;
    if (oldest.expectation.fits(bytes, reply.size()) || !fitsHead)
        return Drop;
    // Only the head's kind: an earlier reply never came. The head's first
    // write is the one answered.
    while (!m_writes.isEmpty() && m_writes.first().serial != headSerial)
        m_writes.removeFirst();
    if (!m_writes.isEmpty())
        m_writes.removeFirst();
    return Answer;
}

void ReplyMatcher::answered(const QByteArray& reply)
{
    m_lastTaken = reply;
    m_haveTaken = true;
}

void ReplyMatcher::probed(const QByteArray* reply, qint64 tookMs)
{
    if (m_reports != Unknown)
        return;
    if (tookMs >= BLOCKING_READ_MS || !reply)
        m_reports = NewOnly;
    else if (m_haveTaken && *reply == m_lastTaken) {
        m_reports = Repeated;
        m_writes.clear();
    }
}
