#pragma once

#include "communication/records/ReplyExpectation.h"

#include <QByteArray>
#include <QList>

// Tells which input report answers the request in flight. Replies carry no
// reference to their request; the amplifier answers every write, repeats
// of a retried request included, in the order written. So each write is
// counted, and a report read while earlier writes are unanswered is theirs
// (dropped): the head takes only a reply made no earlier than its own first
// write. A report that fits only the head while the count says otherwise
// means a reply was lost: the count starts again there. A write is taken as
// never answered when LATE_REPLY_MS after it the device has nothing new
// (replies wait in the device until they are read).
//
// A device that returns its current report on every read (rather than
// failing while nothing is new) cannot be counted: then the first report
// of the head's kind that differs from the last one taken answers it, and
// one equal to it only once the window has passed without another.
class ReplyMatcher {
public:
    static constexpr int LATE_REPLY_MS = 1000;
    // A read that takes longer waits for new reports (a blocking device).
    static constexpr int BLOCKING_READ_MS = 50;

    enum Verdict { Answer, Candidate, Drop };
    enum Reports { Unknown, NewOnly, Repeated };

    void reset();
    void wrote(quint64 serial, const ReplyExpectation& expectation, qint64 nowMs);
    Verdict judge(quint64 headSerial, const ReplyExpectation& head, const QByteArray& reply,
                  qint64 nowMs);
    void answered(const QByteArray& reply);
    // A read found nothing new.
    void noReport(qint64 nowMs) { expire(nowMs); }

    // Whether one more read right after an answer would show what kind of
    // device this is (nothing else is due from it then).
    bool wantsProbe() const { return m_reports == Unknown && m_writes.isEmpty(); }
    // The probe's outcome: no report (null), or the one read, and its cost.
    void probed(const QByteArray* reply, qint64 tookMs);

    Reports reports() const { return m_reports; }
    int outstanding() const { return m_writes.size(); }

private:
    struct Write {
        quint64 serial;
        ReplyExpectation expectation;
        qint64 atMs;
    };
    void expire(qint64 nowMs);

    QList<Write> m_writes;
    QByteArray m_lastTaken;
    bool m_haveTaken = false;
    Reports m_reports = Unknown;
};
