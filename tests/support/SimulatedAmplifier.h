#pragma once

#include "tests/support/AmplifierFrame.h"
#include "tests/support/AmplifierState.h"
#include "tests/support/SimulatedHidEndpoint.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QRecursiveMutex>

#include <functional>

// The amplifier (running firmware) behind a simulated HID interface.
//
// Wire: each 257-byte output report (report id 0) carries one frame (see
// AmplifierFrame). The amplifier logs every report it receives, checks the
// frame's checksum (a bad frame gets no answer), and queues one reply:
//   write (B7)  -> EE BB ... (accepted; EE 55 when refuseWrites is set),
//                  and the state changes (AmplifierState)
//   read  (B0)  -> data reply E0 A2 len B0 a1 a2 <data from byte 7> sum;
//                  00 04 <code> answers the channel block with the code in
//                  byte 5; 00 09 the 12-byte version text; 00 15 the 7-byte
//                  heartbeat block
//   connect 00 03 0x11 / disconnect 0xAA -> EE BB, linkOpen follows.
// A GET_REPORT (input report) delivers the oldest reply that is due, as
// report id 0, the reply length (u16 LE), the reply, zero fill; with no reply
// due it fails, like a device that has nothing to say.
//
// Faults, all settable at any time from the test thread:
//   setReplyDelayMs(ms)    replies become due ms after their frame (late)
//   setSilent(true)        frames are logged, never answered
//   dropReplies(n)         the next n replies are lost
//   garbleReplies(n)       the next n replies have every byte inverted
//   setRefuseWrites(true)  writes are answered EE 55 and change nothing
//   queueInputReport(r)    an input report of the test's making is due now
// Unplugging is the backend's: SimulatedHidBackend::unplug(amp).
//
// Extending: addFrameHandler() installs a handler that sees every valid frame
// before the built-in behaviour (handlers added later are asked first). It
// returns true when it dealt with the frame; it may append replies (each one
// a reply of its own) or none (silence). Handlers run under the amplifier's
// lock and may use state() and every public method.
class SimulatedAmplifier : public SimulatedHidEndpoint {
public:
    static constexpr int REPORT_SIZE = 257;

    using FrameHandler =
        std::function<bool(const AmplifierFrame& frame, QList<QByteArray>* replies)>;

    struct Received {
        QByteArray report;     // the output report as written
        AmplifierFrame frame;  // parsed from report bytes 1..
        qint64 atMs;           // since the amplifier was made
    };

    SimulatedAmplifier();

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
    void setSilent(bool silent);
    void dropReplies(int count);
    void garbleReplies(int count);
    void setRefuseWrites(bool refuse);
    void queueReply(const QByteArray& reply);      // a reply, due now
    void queueInputReport(const QByteArray& report);  // a whole input report

    QList<Received> received() const;
    QList<AmplifierFrame> frames() const;
    int frameCount() const;
    int badChecksumCount() const;
    int pendingReplies() const;
    int inputReportsDelivered() const;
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

    void answer(const AmplifierFrame& frame);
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
    bool m_silent = false;
    int m_drop = 0;
    int m_garble = 0;
    bool m_refuseWrites = false;
    int m_badChecksums = 0;
    int m_delivered = 0;
};
