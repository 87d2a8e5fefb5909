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
// A lost reply cannot be told from a late one, and timing tells nothing (an
// amplifier may be late on every answer). So a count is kept until it is
// answered or, KEPT_REPLY_MS after its request's last write, a read finds
// nothing (settle()); and a request whose reply could be taken for a kept
// count's is written only once no such count is left (overlaps()), so
// that the reports a request takes are replies to its own writes. A
// transfer step's counts are kept twice as long (STEP_KEPT_MS): a slow
// amplifier's answer to a step must still reach that step, or no later
// step or request (a step's answer names no step, and a refusal fits any
// request). A count is live for LATE_REPLY_MS from its write: a close waits
// for live ones.
// Replies given up on are still read for a while (hearingGivenUp()), so
// that a reply later still waits in the device for no later request. The
// counts outlive a close and a new open of the link: an amplifier answers
// what it was sent across a re-plug too, and the new link's first requests
// must not take those answers.
// Answers that may still come for writes no longer counted are owed
// (owed()): a reply taken while any are may be one of them, come late. A
// report that fits nothing counted uses one up.
class ReplyMatcher {
public:
    static constexpr int LATE_REPLY_MS = 1000;
    static constexpr int KEPT_REPLY_MS = 2 * LATE_REPLY_MS;
    static constexpr int STEP_KEPT_MS = 2 * KEPT_REPLY_MS;

    // Answer: the head's reply. Counted: an earlier write's reply. Drop: it
    // fits nothing counted.
    enum Verdict { Answer, Counted, Drop };

    void wrote(quint64 serial, const ReplyExpectation& expectation, qint64 nowMs, bool transferStep = false);
    // The last write counted did not reach the device.
    void unwrote();
    // Judges a report for the head (headSerial 0: none written, e.g. while
    // the counts of earlier requests settle).
    Verdict judge(quint64 headSerial, const QByteArray& reply);

    // Live counts: writes within LATE_REPLY_MS.
    int outstanding(qint64 nowMs) const;
    // Whether a kept count, live or late, could take a reply meant for a
    // request that expects this.
    bool overlaps(const ReplyExpectation& next) const;
    // Whether a transfer step's write, live or late, is still counted.
    bool countingSteps() const;
    // Whether any write, live or late, is still counted.
    bool counting() const { return !m_writes.isEmpty(); }
    // A read found nothing: the counts of a request whose last write is
    // KEPT_REPLY_MS old (a transfer step's STEP_KEPT_MS) are given up.
    void settle(qint64 nowMs);
    // Whether replies to writes given up on may still come: until
    // KEPT_REPLY_MS past the time they were due to be given up.
    bool hearingGivenUp(qint64 nowMs) const { return nowMs < m_givenUpUntilMs; }
    // How long from now until every count is due to be given up (0: none
    // is kept): the longest a request waits for earlier writes' replies.
    int keptForMs(qint64 nowMs) const;
    // Answers that may still come for writes no longer counted: given up,
    // or passed over by a reply while answers were owed (that reply may have
    // been an owed one). So a reply taken now answers its own write or one
    // of this many earlier ones.
    int owed() const { return m_owed; }

private:
    struct Write {
        quint64 serial;
        ReplyExpectation expectation;
        qint64 atMs;
        bool transferStep;
    };
    // Index of the oldest count the reply fits; -1 for none.
    int fitting(const QByteArray& reply) const;
    static int keptMs(const Write& w) { return w.transferStep ? STEP_KEPT_MS : KEPT_REPLY_MS; }

    QList<Write> m_writes;
    qint64 m_givenUpUntilMs = 0;
    int m_owed = 0;
};
