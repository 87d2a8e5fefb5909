#include "communication/ReplyMatcher.h"

void ReplyMatcher::reset()
{
    m_writes.clear();
}

void ReplyMatcher::wrote(quint64 serial, const ReplyExpectation& expectation, qint64 nowMs)
{
    m_writes.append({serial, expectation, nowMs});
}

void ReplyMatcher::expire(qint64 nowMs)
{
    while (!m_writes.isEmpty() && m_writes.first().atMs + LATE_REPLY_MS <= nowMs)
        m_writes.removeFirst();
}

int ReplyMatcher::outstanding(qint64 nowMs)
{
    expire(nowMs);
    return m_writes.size();
}

bool ReplyMatcher::overlaps(const ReplyExpectation& next, qint64 nowMs)
{
    expire(nowMs);
    for (const Write& w : qAsConst(m_writes))
        if (w.expectation.sharesReplyWith(next))
            return true;
    return false;
}

qint64 ReplyMatcher::quietAtMs() const
{
    return m_writes.isEmpty() ? 0 : m_writes.last().atMs + LATE_REPLY_MS;
}

ReplyMatcher::Verdict ReplyMatcher::judge(quint64 headSerial, const QByteArray& reply, qint64 nowMs)
{
    expire(nowMs);
    const auto* bytes = reinterpret_cast<const quint8*>(reply.constData());
    int i = 0;
    while (i < m_writes.size() && !m_writes.at(i).expectation.fits(bytes, reply.size()))
        ++i;
    // Nothing counted it fits (an empty report, a leftover, noise).
    if (i == m_writes.size())
        return Drop;
    const quint64 serial = m_writes.at(i).serial;
    m_writes.erase(m_writes.begin(), m_writes.begin() + i + 1);
    return headSerial != 0 && serial == headSerial ? Answer : Counted;
}
