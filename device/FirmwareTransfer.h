#pragma once

#include "communication/CommunicationWHidWorker.h"

#include <QByteArray>
#include <QString>

class TransferHost;
struct RequestData;

// The device-driven firmware transfer over module 10: after the start
// command the PC polls, and the amplifier answers each poll by asking for
// a block of the image, by saying it is busy, or by ending the transfer
// with a status. A block frame names no offset: the amplifier stores it
// where it asked last, so a block goes once per ask, and where its answer
// does not come a poll tells what the amplifier wants now. An answer to a
// block that asks for anything but the bytes right after it may be an
// earlier step's, come late: only a poll's answer sends such a block. The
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
    // Fruitless tries in a row at one step (an answer of no known kind, or
    // a block left unanswered) before the update ends, as many as the link
    // makes writes of an unanswered poll.
    static constexpr int kMaxFruitlessTries = CommunicationWHidWorker::MAX_SENDS;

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
    void poll();
    void finish(int value);
    void report(int value);
    // The offset and length an ask names.
    static void askedBlock(const quint8* reply, int length, quint32* offset, quint32* size);
    void sendBlock(quint32 offset, quint32 size);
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
    // Fruitless tries in a row at one step: answers of no known kind, or
    // blocks unanswered.
    int m_fruitlessTries = 0;
};
