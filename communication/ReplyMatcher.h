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
// write, or an empty one, answers nothing and uses up no count. A lost reply
// cannot be told from a late one: a count lasts LATE_REPLY_MS from its write,
// then the write is taken as never answered. A request whose reply a count
// could take is written once no such count is left.
class ReplyMatcher {
public:
    static constexpr int LATE_REPLY_MS = 1000;

    // Answer: the head's reply. Counted: an earlier write's reply. Drop: it
    // fits nothing counted.
    enum Verdict { Answer, Counted, Drop };

    void reset();
    void wrote(quint64 serial, const ReplyExpectation& expectation, qint64 nowMs);
    // Judges a report for the head (headSerial 0: none written, e.g. while
    // the counts of earlier requests settle).
    Verdict judge(quint64 headSerial, const QByteArray& reply, qint64 nowMs);

    // Counted writes still within LATE_REPLY_MS.
    int outstanding(qint64 nowMs);
    // Whether a counted write could take a reply meant for a request that
    // expects this (a reply lost on the way would leave its count to do so).
    bool overlaps(const ReplyExpectation& next, qint64 nowMs);
    // When the last count runs out; meaningful while outstanding() > 0.
    qint64 quietAtMs() const;

private:
    struct Write {
        quint64 serial;
        ReplyExpectation expectation;
        qint64 atMs;
    };
    void expire(qint64 nowMs);

    QList<Write> m_writes;
};
