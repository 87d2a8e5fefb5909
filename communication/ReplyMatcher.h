#pragma once

#include "communication/records/ReplyExpectation.h"

#include <QByteArray>
#include <QList>

// Tells which input report answers the request in flight. Replies carry no
// reference to their request; the amplifier answers every write, repeats
// of a retried request included, once and in the order written, and its
// reports fail (or wait) while no reply is pending. So each write is
// counted, and a report answers the oldest counted write it fits: counted
// writes before that one lost their replies. A report that fits no counted
// write, or an empty one, answers nothing and uses up no count.
//
// A lost reply cannot be told from a late one. A count is live for
// LATE_REPLY_MS from its write: requests written again are paced by live
// counts only. Past that the write has timed out but its reply may still
// come, so it stays counted (late) until KEPT_REPLY_MS from its request's
// last write have passed and a read then finds nothing (settle()). Live or
// late, the oldest count a report fits takes it; but a report that fits a
// late count and the head's is held for HOLD_MS: the late count's request
// had more writes, whose replies come right behind a late one, so a report
// within that time shows the held one was late; none, that the late
// request's replies were lost and the held one is the head's. A transfer
// step is written once nothing is counted at all, and nothing but the last
// word before a close is written while a transfer step's write is counted
// (a slow amplifier answers it late), so the replies each takes are its own.
class ReplyMatcher {
public:
    static constexpr int LATE_REPLY_MS = 1000;
    static constexpr int KEPT_REPLY_MS = 2 * LATE_REPLY_MS;
    static constexpr int HOLD_MS = 100;

    // Answer: the head's reply. Counted: an earlier write's reply. Drop: it
    // fits nothing counted. Held: the head's or a late one's, told by what
    // comes next (heldAnswer()).
    enum Verdict { Answer, Counted, Drop, Held };

    void reset();
    void wrote(quint64 serial, const ReplyExpectation& expectation, qint64 nowMs, bool transferStep = false);
    // Judges a report for the head (headSerial 0: none written, e.g. while
    // the counts of earlier requests settle).
    Verdict judge(quint64 headSerial, const QByteArray& reply, qint64 nowMs);
    bool holding() const { return m_held.serial != 0; }
    // The held report, once HOLD_MS passed with no report behind it (or at
    // once when the head's window must close): the head's answer. False
    // while it may still prove late.
    bool heldAnswer(quint64 headSerial, qint64 nowMs, bool now, QByteArray* reply);

    // Live counts: writes within LATE_REPLY_MS.
    int outstanding(qint64 nowMs) const;
    // Whether a live count could take a reply meant for a request that
    // expects this (a reply lost on the way would leave its count to do so).
    bool overlaps(const ReplyExpectation& next, qint64 nowMs) const;
    // Whether a transfer step's write, live or late, is still counted.
    bool countingSteps() const;
    // Whether any write, live or late, is still counted.
    bool counting() const { return !m_writes.isEmpty(); }
    // A read found nothing: the counts of a request whose last write is
    // KEPT_REPLY_MS old are given up.
    void settle(qint64 nowMs);

private:
    struct Write {
        quint64 serial;
        ReplyExpectation expectation;
        qint64 atMs;
        bool transferStep;
    };
    // Index of the first live count (late ones come first: writes are
    // counted in time order).
    int firstLive(qint64 nowMs) const;
    // Index of the oldest count in [from, to) the reply fits; -1 for none.
    int fitting(const QByteArray& reply, int from, int to) const;

    void take(int index);

    struct HeldReport {
        quint64 serial = 0;  // the head's
        QByteArray reply;
        qint64 atMs = 0;
    };
    QList<Write> m_writes;
    HeldReport m_held;
};
