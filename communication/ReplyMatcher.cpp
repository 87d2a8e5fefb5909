#include "communication/ReplyMatcher.h"

void ReplyMatcher::reset()
{
    m_writes.clear();
}

void ReplyMatcher::wrote(quint64 serial, const ReplyExpectation& expectation, qint64 nowMs, bool transferStep)
{
    m_writes.append({serial, expectation, nowMs, transferStep});
}

bool ReplyMatcher::countingSteps() const
{
    for (const Write& w : m_writes)
        if (w.transferStep)
            return true;
    return false;
}

bool ReplyMatcher::overlaps(const ReplyExpectation& next, qint64 nowMs) const
{
    for (int i = firstLive(nowMs); i < m_writes.size(); ++i)
        if (m_writes.at(i).expectation.sharesReplyWith(next))
            return true;
    return false;
}

int ReplyMatcher::firstLive(qint64 nowMs) const
{
    int i = 0;
    while (i < m_writes.size() && m_writes.at(i).atMs + LATE_REPLY_MS <= nowMs)
        ++i;
    return i;
}

int ReplyMatcher::outstanding(qint64 nowMs) const
{
    return m_writes.size() - firstLive(nowMs);
}

void ReplyMatcher::settle(qint64 nowMs)
{
    // A request's writes are given up together, KEPT_REPLY_MS after its last
    // one: replies come in order, so while the last write may still be
    // answered, so may the ones before it (a reply later than KEPT_REPLY_MS
    // would otherwise find one count too few, and a repeat's reply would be
    // taken for the next request's).
    while (!m_writes.isEmpty()) {
        const quint64 serial = m_writes.first().serial;
        int end = 0;
        qint64 lastMs = 0;
        while (end < m_writes.size() && m_writes.at(end).serial == serial)
            lastMs = m_writes.at(end++).atMs;
        if (lastMs + KEPT_REPLY_MS > nowMs)
            return;
        m_writes.erase(m_writes.begin(), m_writes.begin() + end);
    }
}

int ReplyMatcher::fitting(const QByteArray& reply, int from, int to) const
{
    const auto* bytes = reinterpret_cast<const quint8*>(reply.constData());
    for (int i = from; i < to; ++i)
        if (m_writes.at(i).expectation.fits(bytes, reply.size()))
            return i;
    return -1;
}

ReplyMatcher::Verdict ReplyMatcher::judge(quint64 headSerial, const QByteArray& reply, qint64 nowMs)
{
    const int live = firstLive(nowMs);
    // A live count first. The late ones before it stay: an answer that fits
    // both cannot tell them apart, and the write-once requests wait for them.
    int i = fitting(reply, live, m_writes.size());
    int from = live;
    if (i < 0) {
        i = fitting(reply, 0, live);
        from = 0;
    }
    // Nothing counted it fits (an empty report, a leftover, noise).
    if (i < 0)
        return Drop;
    const quint64 serial = m_writes.at(i).serial;
    // Replies come in order: of one request's writes the oldest is answered
    // first, and its repeats' replies are still due (taking the repeat's
    // count would leave its reply to a later request).
    int own = 0;
    while (m_writes.at(own).serial != serial)
        ++own;
    if (own < i && fitting(reply, own, own + 1) == own)
        m_writes.removeAt(own);
    else
        m_writes.erase(m_writes.begin() + from, m_writes.begin() + i + 1);
    return headSerial != 0 && serial == headSerial ? Answer : Counted;
}
