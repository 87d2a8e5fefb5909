#pragma once

#include "communication/CommunicationWHidWorker.h"

#include <QBitArray>
#include <QByteArray>
#include <QString>

class TransferHost;
struct RequestData;

// The device-driven firmware transfer over module 10: after the start
// command the PC polls, and the amplifier answers each poll by asking for
// a block of the image, by saying it is busy, or by ending the transfer
// with a status. The heartbeat stays stopped while it runs.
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
    // The amplifier ended the transfer or moved on, but not every byte of the
    // image was sent in answer to its ask for that offset (a block written
    // again may have been stored where it asked for another one): the image
    // on the amplifier is broken.
    static constexpr int kResultMisplaced = -4;
    // The amplifier kept answering with none of the protocol's answers.
    static constexpr int kResultNoAnswer = -5;
    // Writes of one request before answers of no known kind end the update,
    // as many as the link makes of an unanswered one.
    static constexpr int kMaxUnknownAnswers = CommunicationWHidWorker::MAX_SENDS;

    enum State { Idle, Starting, Polling };

    explicit FirmwareTransfer(TransferHost* host) : m_host(host) {}

    // SYSTEM_FIRMWARE_UPGRADE: only while connected.
    void requestUpgrade(const QString& path);
    // Loads and checks the image, then polls (on the start's acknowledgement).
    void startFirmwareUpgrade(const QString& path);
    // One reply to a module-10 request; request is the request it answers.
    void onReply(const RequestData& request, const quint8* reply, int length);
    // A module-10 request went unanswered: the link is lost. A transfer
    // under way is reported as cut; the heartbeat stays stopped.
    void onTimeout();
    // The link is being closed or re-targeted: a transfer under way is
    // reported as cut and sends nothing more. The heartbeat is the link's.
    void linkCut();

    State state() const { return m_state; }
    int imageSize() const { return m_image.size(); }

private:
    void poll();
    void finish(int value);
    void report(int value);
    void sendBlock(const quint8* reply, int length);
    void writeBlock();
    void unknownAnswer(bool isBlock);
    bool imageWhole() const;
    void misplaced();

    TransferHost* m_host;
    State m_state = Idle;
    QString m_path;
    QByteArray m_image;
    // The last block sent, and whether it was written more than once: then
    // the next ask must not pass over bytes that were never sent (its repeat
    // may have landed there).
    quint32 m_sentOffset = 0;
    quint32 m_sentLength = 0;
    bool m_checkNext = false;
    // The bytes sent in answer to an ask for their offset, and whether any
    // block was written more than once: a repeat lands wherever the
    // amplifier asks at that moment, so then only an image sent whole can
    // be in place.
    QBitArray m_sent;
    bool m_repeated = false;
    // Answers of no known kind to the request now on its way.
    int m_unknownAnswers = 0;
};
