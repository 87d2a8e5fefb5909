#include "communication/ReplyMatcher.h"

void ReplyMatcher::reset()
{
    m_writes.clear();
    m_held = HeldReport();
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
    // A held report is told by its late count: that one stays meanwhile.
    if (holding())
        return;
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

void ReplyMatcher::take(int index)
{
    // Replies come in order: the counts before the one taken lost theirs.
    m_writes.erase(m_writes.begin(), m_writes.begin() + index + 1);
}

ReplyMatcher::Verdict ReplyMatcher::judge(quint64 headSerial, const QByteArray& reply, qint64 nowMs)
{
    // A report behind a held one: the held one was a late count's.
    if (holding()) {
        const int late = fitting(m_held.reply, 0, m_writes.size());
        if (late >= 0 && m_writes.at(late).serial != m_held.serial)
            take(late);
        m_held = HeldReport();
    }
    const int i = fitting(reply, 0, m_writes.size());
    // Nothing counted it fits (an empty report, a leftover, noise).
    if (i < 0)
        return Drop;
    const quint64 serial = m_writes.at(i).serial;
    const bool head = headSerial != 0 && serial == headSerial;
    if (!head && headSerial != 0 && i < firstLive(nowMs)) {
        for (int j = i + 1; j < m_writes.size(); ++j) {
            if (m_writes.at(j).serial == headSerial && fitting(reply, j, j + 1) == j) {
                m_held = {headSerial, reply, nowMs};
                return Held;
            }
        }
    }
    take(i);
    return head ? Answer : Counted;
}

bool ReplyMatcher::heldAnswer(quint64 headSerial, qint64 nowMs, bool now, QByteArray* reply)
{
    if (!holding() || (!now && nowMs < m_held.atMs + HOLD_MS))
        return false;
    // Its request is gone (the queue was flushed): it answers nothing.
    if (headSerial != m_held.serial) {
        m_held = HeldReport();
        return false;
    }
    int i = 0;
    while (i < m_writes.size() && m_writes.at(i).serial != m_held.serial)
        ++i;
    *reply = m_held.reply;
    m_held = HeldReport();
    if (i < m_writes.size())
        take(i);
    return true;
}
