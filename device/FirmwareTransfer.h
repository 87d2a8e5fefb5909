#pragma once

#include "communication/CommunicationWHidWorker.h"

#include <QByteArray>
#include <QMap>
#include <QString>

class TransferHost;
struct RequestData;

// The device-driven firmware transfer over module 10: after the start
// command the PC polls, and the amplifier answers each poll by asking for
// a block of the image, by saying it is busy, or by ending the transfer
// with a status. A block frame names no offset: the amplifier stores it
// where it asked last, so a block goes once per ask, and where its answer
// does not come a poll tells what the amplifier wants now.
// Replies name no request, and one may be an earlier step's answer, come
// late (the link says how many answers it still owes, RequestData::
// owedAhead). The amplifier answers in order and changes its ask only when
// it takes a block, so a late answer can only repeat an ask already acted
// on: an ask for bytes no block has carried is acted on at once, so is any
// ask while nothing is owed; any other waits until as many poll answers in
// a row ask for it as answers are owed, plus one. Until the link has owed
// nothing from before the update, no ask is taken on its bytes alone. The
// heartbeat stays stopped while it runs.
class FirmwareTransfer {
public:
    static constexpr int kImageCapacity = 2500000;
    static constexpr quint8 kStart = 'U';
    static constexpr quint8 kPoll = 'V';
    static constexpr quint8 kBlock = 'V';
    static constexpr quint8 kDone = 'W';
    static constexpr quint8 kBusy = 'X';

    // RESULT_FIRMWARE values besides the amplifier's final status byte.
    static constexpr int kResultBadFile = -1;
    static constexpr int kResultOutOfBounds = -2;
    static constexpr int kResultRefused = 1;
    // The link ended (closed, re-targeted or lost) before the transfer did.
    static constexpr int kResultLinkCut = -3;
    // The amplifier kept answering with none of the protocol's answers, or
    // kept leaving a block it asked for again unanswered.
    static constexpr int kResultNoAnswer = -5;
    // No run of poll answers could show an ask to be the amplifier's own.
    static constexpr int kResultUnconfirmed = -6;
    // The amplifier asked for one block again each time it got it.
    static constexpr int kResultBlockRejected = -7;
    // Fruitless tries in a row at one step (an answer of no known kind, or
    // a block left unanswered) before the update ends, as many as the link
    // makes writes of an unanswered poll.
    static constexpr int kMaxFruitlessTries = CommunicationWHidWorker::MAX_SENDS;
    // Polls spent in a row confirming an ask: enough for a request given up
    // whole (every write of it) ahead of a lost block answer.
    static constexpr int kMaxConfirmingPolls = 2 * CommunicationWHidWorker::MAX_SENDS;
    // Copies of one block sent in a row before the update ends.
    static constexpr int kMaxBlockCopies = 2 * CommunicationWHidWorker::MAX_SENDS;

    enum State { Idle, Starting, Polling };

    explicit FirmwareTransfer(TransferHost* host) : m_host(host) {}

    // SYSTEM_FIRMWARE_UPGRADE: only while connected.
    void requestUpgrade(const QString& path);
    // Loads and checks the image, then polls (on the start's acknowledgement).
    void startFirmwareUpgrade(const QString& path);
    // One reply to a module-10 request; request is the request it answers.
    void onReply(const RequestData& request, const quint8* reply, int length);
    // A module-10 request went unanswered. A block's answer may be lost
    // while the link stands: the transfer polls, and true is returned.
    // Anything else means the link is lost: a transfer under way is reported
    // as cut (the heartbeat stays stopped), and false is returned.
    bool onTimeout(const RequestData& request);
    // The link is being closed or re-targeted: a transfer under way is
    // reported as cut and sends nothing more. The heartbeat is the link's.
    void linkCut();

    State state() const { return m_state; }
    int imageSize() const { return m_image.size(); }

private:
    // An answer's letter and fields (a 'W' keeps its status in offset).
    struct Answer {
        quint8 letter = 0;
        quint32 offset = 0;
        quint32 size = 0;
        bool operator==(const Answer& o) const
        {
            return letter == o.letter && offset == o.offset && size == o.size;
        }
    };
    static Answer readAnswer(const quint8* reply, int length);

    void poll();
    void finish(int value);
    void report(int value);
    // Acts on an answer known to be the amplifier's current one.
    void act(const Answer& answer);
    // A poll's answer that may be a late one: a poll more, unless enough
    // poll answers in a row have asked the same.
    void confirm(const Answer& answer, bool fromPoll, int owed);
    void sendBlock(quint32 offset, quint32 size);
    // Whether a block sent already carried any of these bytes.
    bool carried(quint32 offset, quint32 size) const;
    void markCarried(quint32 offset, quint32 size);
    void noAnswer();

    TransferHost* m_host;
    State m_state = Idle;
    QString m_path;
    QByteArray m_image;
    // The last block sent (none while m_blockSent is false): an ask for it
    // again after it went unanswered is the same step.
    bool m_blockSent = false;
    quint32 m_sentOffset = 0;
    quint32 m_sentLength = 0;
    int m_copies = 0;  // of that block, in a row
    // Bytes carried by the blocks sent: start -> end, merged.
    QMap<quint64, quint64> m_carried;
    // Fruitless tries in a row at one step: answers of no known kind, or
    // blocks unanswered.
    int m_fruitlessTries = 0;
    // The link's owed count at the latest reply known to be its request's
    // own: answers owed now beyond it are owed for writes since.
    int m_owedBase = 0;
    // Answers to writes from before the update may still come.
    int m_startOwed = 0;
    bool m_foreign = false;
    // Since the last block (or the start): its answer was EE BB, poll
    // answers taken, polls spent confirming, and the run of equal poll
    // answers.
    struct Round {
        bool blockAcked = false;
        int pollAnswers = 0;
        int confirmingPolls = 0;
        Answer run;
        int runLength = 0;
    };
    Round m_round;
};
