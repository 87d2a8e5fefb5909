#include "communication/ReplyMatcher.h"

void ReplyMatcher::reset()
{
    m_writes.clear();
}

void ReplyMatcher::wrote(quint64 serial, const ReplyExpectation& expectation, qint64 nowMs)
{
    m_writes.append({serial, expectation, nowMs});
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

bool ReplyMatcher::overlaps(const ReplyExpectation& next, qint64 nowMs) const
{
    for (int i = firstLive(nowMs); i < m_writes.size(); ++i)
        if (m_writes.at(i).expectation.sharesReplyWith(next))
            return true;
    return false;
}

void ReplyMatcher::settle(qint64 nowMs)
{
    while (!m_writes.isEmpty() && m_writes.first().atMs + KEPT_REPLY_MS <= nowMs)
        m_writes.removeFirst();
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
    m_writes.erase(m_writes.begin() + from, m_writes.begin() + i + 1);
    return headSerial != 0 && serial == headSerial ? Answer : Counted;
}
