#pragma once

#include "tests/support/AmplifierFrame.h"
#include "tests/support/AmplifierState.h"
#include "tests/support/SimulatedHidEndpoint.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QRecursiveMutex>

#include <functional>

// The amplifier (running firmware) behind a simulated HID interface. It
// promises no more than the protocol does.
//
// Wire: each 257-byte output report (report id 0) carries one frame (see
// AmplifierFrame). The amplifier logs every report it receives, checks the
// frame's checksum (a bad frame gets no answer), and queues one reply:
//   write (B7)  -> EE BB (accepted; EE 55 when refuseWrites is set),
//                  and the state changes (AmplifierState)
//   read  (B0)  -> data reply: 7 header bytes, then the data from byte 7;
//                  a channel-data reply (00 04) has its code in byte 5;
//                  00 09 the 12-byte version text; 00 15 the 7-byte
//                  heartbeat block. EE 55 when refuseReads is set.
//   connect 00 03 0x11 / disconnect 0xAA -> EE BB, linkOpen follows.
// Reply forms: Minimal (the default) acknowledges with the two bytes alone
// and fills the other header bytes of a data reply with zeros, or with bytes
// that differ on each reply (setVaryingHeaders); Long repeats the request's
// shape (EE BB or E0 A2, length word, command, address, checksum).
// A GET_REPORT (input report) delivers the oldest reply that is due, as
// report id 0, the reply length (u16 LE), the reply, zero fill; with no reply
// due it fails (FailWhenNothingNew), returns a report of length 0
// (EmptyWhenNothingNew), or waits up to blockMs (300 ms by default) for one
// and then fails (Block). Replies wait in the amplifier until they are read,
// across a close and a new open too.
//
// Faults, all settable at any time from the test thread:
//   setReplyDelayMs(ms)    replies become due ms after their frame (late)
//   setReplyJitterMs(ms)   and up to ms later still (replies keep their order)
//   setSilent(true)        frames are logged, never answered
//   bootFor(ms)            silent for the next ms, as while it starts up
//   dropReplies(n)         the next n replies are lost
//   loseFrames(n)          the next n frames are lost on the way: logged
//                          (Received::lost), never seen by the amplifier
//   leaveUnanswered(n)     the next n frames are received and understood
//                          but get no reply (4: a request and its repeats)
//   delayNextReply(ms)     the next reply comes ms later than it would; those
//                          behind it wait for it (the order holds)
//   setShortVersionReply(true)  the version read is answered with the text
//                          alone, not zero-filled to 12 bytes
//   garbleReplies(n)       the next n replies have every byte inverted
//   setRefuseWrites(true)  writes are answered EE 55 and change nothing
//   setRefuseReads(true)   reads are answered EE 55
//   queueInputReport(r)    an input report of the test's making is due now
//   setStampReplies(s)     replies tell which write they answer (see
//                          stampOf): data replies in header bytes 1..3,
//                          which mean nothing; with AllReplies also
//                          acknowledgements, in three bytes after EE BB /
//                          EE 55 (else they stay two bytes alone)
// Unplugging is the backend's: SimulatedHidBackend::unplug(amp).
//
// Extending: addFrameHandler() installs a handler that sees every valid frame
// before the built-in behaviour (handlers added later are asked first). It
// returns true when it dealt with the frame; it may append replies (each one
// a reply of its own, built with acknowledgement() and dataReply()) or none
// (silence). Handlers run under the amplifier's lock and may use state() and
// every public method.
class SimulatedAmplifier : public SimulatedHidEndpoint {
public:
    static constexpr int REPORT_SIZE = 257;

    using FrameHandler =
        std::function<bool(const AmplifierFrame& frame, QList<QByteArray>* replies)>;

    struct Received {
        QByteArray report;     // the output report as written
        AmplifierFrame frame;  // parsed from report bytes 1..
        qint64 atMs;           // since the amplifier was made
        bool lost = false;     // lost on the way (loseFrames)
        int serial = 0;        // of all reports ever written, from 0 (clearLog keeps counting)
    };

    enum class ReplyForm { Minimal, Long };
    enum class ReportReads { FailWhenNothingNew, EmptyWhenNothingNew, Block };
    static constexpr int BLOCK_MS = 300;

    SimulatedAmplifier();

    void setReplyForm(ReplyForm form);
    void setVaryingHeaders(bool varying);
    void setReportReads(ReportReads reads, int blockMs = BLOCK_MS);
    // Replies in the amplifier's current form.
    QByteArray acknowledgement(const AmplifierFrame& request, bool accepted);
    QByteArray dataReply(const AmplifierFrame& request, const QByteArray& data, int channelCode = -1);

    // State model; lock with lock() around use from the test thread while a
    // transport runs.
    AmplifierState& state() { return m_state; }
    QRecursiveMutex& lock() { return m_mutex; }
    void setFirmwareVersion(const QByteArray& text);

    void addFrameHandler(FrameHandler handler);
    // Sees every feature report after it is logged (the enter-boot-loader
    // request {00 55}, for one); runs under the amplifier's lock.
    void setFeatureHandler(std::function<void(const QByteArray& report)> handler);

    void setReplyDelayMs(int ms);
    void setReplyJitterMs(int ms);
    void bootFor(int ms);
    void setRefuseReads(bool refuse);
    void setSilent(bool silent);
    void dropReplies(int count);
    void loseFrames(int count);
    void leaveUnanswered(int frames);
    void delayNextReply(int ms);
    // The first GET_REPORT that finds nothing due, inMs from now or later,
    // returns only ms after it looked (a reader the scheduler held up).
    void stallEmptyRead(int inMs, int ms);
    void setShortVersionReply(bool shortReply);
    void garbleReplies(int count);
    void setRefuseWrites(bool refuse);
    void queueReply(const QByteArray& reply);      // a reply, due now
    void queueInputReport(const QByteArray& report);  // a whole input report
    enum class Stamps { None, DataReplies, AllReplies };
    void setStampReplies(Stamps stamps);
    // The serial of the write a stamped reply answers; -1 for none.
    static int stampOf(const QByteArray& reply);

    QList<Received> received() const;
    QList<AmplifierFrame> frames() const;
    int frameCount() const;
    int badChecksumCount() const;
    int pendingReplies() const;
    int inputReportsDelivered() const;
    // When each queued reply was taken (on the clock of Received::atMs).
    QList<qint64> repliesTakenAt() const;
    int inputReportReads() const;  // GET_REPORT calls, failed ones too
    QList<QByteArray> featureReports() const;
    void clearLog();
    // Waits (processing events) until at least n frames have arrived.
    bool waitForFrames(int n, int timeoutMs = 5000) const;

    int outputReport(const quint8* data, int length) override;
    int getInputReport(quint8* data, int length) override;
    int featureReport(const quint8* data, int length) override;

private:
    struct Pending {
        QByteArray report;
        qint64 dueMs;
    };

    // Acts on a valid frame; its replies are queued unless reply is false.
    void answer(const AmplifierFrame& frame, bool reply);
    void enqueue(const QByteArray& reply, qint64 dueMs);
    static QByteArray inputReportFor(const QByteArray& reply);

    mutable QRecursiveMutex m_mutex;
    QElapsedTimer m_clock;
    AmplifierState m_state;
    QList<FrameHandler> m_handlers;
    std::function<void(const QByteArray&)> m_featureHandler;
    QList<Received> m_received;
    QList<QByteArray> m_features;
    QList<Pending> m_pending;
    int m_delayMs = 0;
    int m_jitterMs = 0;
    quint32 m_jitterSeed = 12345;
    qint64 m_bootUntilMs = 0;
    bool m_refuseReads = false;
    ReplyForm m_form = ReplyForm::Minimal;
    bool m_varying = false;
    quint8 m_headerCounter = 0;
    ReportReads m_reads = ReportReads::FailWhenNothingNew;
    int m_blockMs = BLOCK_MS;
    int m_loseFrames = 0;
    int m_unanswered = 0;  // frames still to leave unanswered
    int m_delayNext = 0;
    qint64 m_stallFromMs = -1;
    int m_stallMs = 0;
    bool m_shortVersion = false;
    int m_reportReads = 0;
    bool m_silent = false;
    int m_drop = 0;
    int m_garble = 0;
    bool m_refuseWrites = false;
    int m_badChecksums = 0;
    Stamps m_stamps = Stamps::None;
    int m_serial = 0;      // of the next report written
    int m_answering = -1;  // the serial whose replies are being queued
    int m_delivered = 0;
    QList<qint64> m_takenAt;
};
