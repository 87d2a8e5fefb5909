#include "communication/ReplyMatcher.h"

void ReplyMatcher::wrote(quint64 serial, const ReplyExpectation& expectation, qint64 nowMs, bool transferStep)
{
    m_writes.append({serial, expectation, nowMs, transferStep});
}

void ReplyMatcher::unwrote()
{
    if (!m_writes.isEmpty())
        m_writes.removeLast();
}

bool ReplyMatcher::countingSteps() const
{
    for (const Write& w : m_writes)
        if (w.transferStep)
            return true;
    return false;
}

bool ReplyMatcher::overlaps(const ReplyExpectation& next) const
{
    for (const Write& w : m_writes)
        if (w.expectation.sharesReplyWith(next))
            return true;
    return false;
}

int ReplyMatcher::outstanding(qint64 nowMs) const
{
    // Writes are counted in time order: the live ones come last.
    int i = 0;
    while (i < m_writes.size() && m_writes.at(i).atMs + LATE_REPLY_MS <= nowMs)
        ++i;
    return m_writes.size() - i;
}

void ReplyMatcher::settle(qint64 nowMs)
{
    // A request's writes are given up together, its kept time after its
    // last one: replies come in order, so while the last write may still be
    // answered, so may the ones before it (a reply later than KEPT_REPLY_MS
    // would otherwise find one count too few, and a repeat's reply would be
    // taken for the next request's).
    while (!m_writes.isEmpty()) {
        const quint64 serial = m_writes.first().serial;
        int end = 0;
        qint64 dueMs = 0;
        while (end < m_writes.size() && m_writes.at(end).serial == serial) {
            const Write& w = m_writes.at(end++);
            dueMs = w.atMs + keptMs(w);
        }
        if (dueMs > nowMs)
            break;
        m_writes.erase(m_writes.begin(), m_writes.begin() + end);
        m_owed += end;
        // Counted from when it was due, not from when a read came empty (a
        // link re-opened long after need not listen again).
        m_givenUpUntilMs = qMax(m_givenUpUntilMs, dueMs + KEPT_REPLY_MS);
    }
}

int ReplyMatcher::keptForMs(qint64 nowMs) const
{
    qint64 until = nowMs;
    for (const Write& w : m_writes)
        until = qMax(until, w.atMs + keptMs(w));
    return int(until - nowMs);
}

int ReplyMatcher::fitting(const QByteArray& reply) const
{
    const auto* bytes = reinterpret_cast<const quint8*>(reply.constData());
    for (int i = 0; i < m_writes.size(); ++i)
        if (m_writes.at(i).expectation.fits(bytes, reply.size()))
            return i;
    return -1;
}

ReplyMatcher::Verdict ReplyMatcher::judge(quint64 headSerial, const QByteArray& reply)
{
    const int i = fitting(reply);
    // Nothing counted it fits (an empty report, a leftover, noise). A reply
    // to a write no longer counted would be one such.
    if (i < 0) {
        if (!reply.isEmpty() && m_owed > 0)
            --m_owed;
        return Drop;
    }
    const bool head = headSerial != 0 && m_writes.at(i).serial == headSerial;
    // Replies come in order: the counts before the one taken lost theirs,
    // unless the reply was an owed one: then theirs may still come.
    if (m_owed > 0)
        m_owed += i;
    m_writes.erase(m_writes.begin(), m_writes.begin() + i + 1);
    return head ? Answer : Counted;
}
