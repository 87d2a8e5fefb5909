#include "device/FirmwareTransfer.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/ReplyCode.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemResult.h"
#include "device/protocol/ModuleId.h"
#include "device/TransferFile.h"
#include "device/TransferHost.h"
#include "device/TransferRequest.h"

#include <cstring>
#include <iterator>
#include <QDebug>
#include <QtEndian>

namespace {
const QByteArray kTag("ACTTEST0");
const int kAnswerAt = 7;    // answer letter; offset and length follow
const int kAnswerSize = 9;  // letter, 32-bit offset, 32-bit length
}

void FirmwareTransfer::requestUpgrade(const QString& path)
{
    if (!m_host->transferConnected())
        return;
    m_host->transferHeartbeat(false);
    m_path = path;
    m_state = Starting;
    m_startOwed = 0;
    m_host->transferRequest(TransferRequest::writeU8(MODULE_FIRMWARE_UPGRADE, kStart));
}

void FirmwareTransfer::startFirmwareUpgrade(const QString& path)
{
    qDebug() << "uploadModeFile 开始传输";
    QByteArray bytes;
    const bool read = TransferFile::readFile(path, kImageCapacity, &bytes);
    qDebug() << "dataArray.size() = " << bytes.size();
    m_image = read ? bytes : QByteArray();
    if (!read || !m_image.startsWith(kTag)) {
        m_image.clear();
        finish(kResultBadFile);
        return;
    }
    m_state = Polling;
    m_blockSent = false;
    m_copies = 0;
    m_carried.clear();
    m_fruitlessTries = 0;
    m_owedBase = 0;
    // The start's acknowledgement may have been an earlier write's answer:
    // then answers from before the update may still come, data replies too.
    m_foreign = m_startOwed > 0;
    m_round = Round();
    poll();
}

void FirmwareTransfer::poll()
{
    m_host->transferRequest(TransferRequest::readU8(MODULE_FIRMWARE_UPGRADE, kPoll));
}

void FirmwareTransfer::finish(int value)
{
    report(value);
    m_host->transferHeartbeat(true);
}

void FirmwareTransfer::report(int value)
{
    m_state = Idle;
    auto* r = new SystemData;
    r->type = RESULT_FIRMWARE;
    r->value = value;
    m_host->transferResult(r);
}

FirmwareTransfer::Answer FirmwareTransfer::readAnswer(const quint8* reply, int length)
{
    // Bytes beyond the received length read as zero.
    quint8 bytes[kAnswerAt + kAnswerSize] = {};
    std::memcpy(bytes, reply, size_t(qBound(0, length, int(sizeof bytes))));
    Answer a;
    a.letter = bytes[kAnswerAt];
    if (a.letter == kDone) {
        a.offset = bytes[kAnswerAt + 1];  // the status
    } else if (a.letter == kBlock) {
        a.offset = qFromLittleEndian<quint32>(bytes + kAnswerAt + 1);
        a.size = qFromLittleEndian<quint32>(bytes + kAnswerAt + 5);
    }
    return a;
}

bool FirmwareTransfer::carried(quint32 offset, quint32 size) const
{
    const quint64 from = offset;
    const quint64 to = from + qMax<quint64>(size, 1);
    // The last range starting before the end, if it reaches past the start.
    auto it = m_carried.lowerBound(to);
    if (it == m_carried.begin())
        return false;
    --it;
    return it.value() > from;
}

void FirmwareTransfer::markCarried(quint32 offset, quint32 size)
{
    quint64 from = offset;
    quint64 to = from + qMax<quint64>(size, 1);
    auto it = m_carried.lowerBound(from);
    if (it != m_carried.begin() && std::prev(it).value() >= from)
        --it;
    while (it != m_carried.end() && it.key() <= to) {
        from = qMin(from, it.key());
        to = qMax(to, it.value());
        it = m_carried.erase(it);
    }
    m_carried.insert(from, to);
}

void FirmwareTransfer::sendBlock(quint32 offset, quint32 size)
{
    qDebug() << char(kBlock) << offset << size;
    // The amplifier chooses offset and length: only a block inside the
    // image that fits one frame is sent.
    if (size > quint32(TransferRequest::kFirmwareBlockMax)
        || quint64(offset) + size > quint64(m_image.size())) {
        qWarning() << "firmware block request refused: offset" << offset << "length" << size
                   << "image" << m_image.size();
        finish(kResultOutOfBounds);
        return;
    }
    const bool same = m_blockSent && offset == m_sentOffset && size == m_sentLength;
    if (same && m_copies >= kMaxBlockCopies) {
        qWarning() << "firmware transfer: block asked for again after each copy, update ended:"
                   << "offset" << offset << "length" << size;
        finish(kResultBlockRejected);
        return;
    }
    // The same block again, after it went unanswered or when the amplifier
    // asks for it again: still the same step, one copy more.
    if (!same)
        m_fruitlessTries = 0;
    m_copies = same ? m_copies + 1 : 1;
    m_blockSent = true;
    m_sentOffset = offset;
    m_sentLength = size;
    markCarried(offset, size);
    m_round = Round();
    m_host->transferRequest(TransferRequest::firmwareBlock(m_image.constData() + offset, int(size)));
}

void FirmwareTransfer::noAnswer()
{
    m_round.runLength = 0;
    // Nothing is written again blindly: a block repeated would be stored
    // wherever the amplifier asks by then. A poll tells what it wants.
    if (++m_fruitlessTries >= kMaxFruitlessTries) {
        qWarning() << "firmware transfer: no answer of a known kind, update ended";
        finish(kResultNoAnswer);
        return;
    }
    poll();
}

void FirmwareTransfer::act(const Answer& answer)
{
    if (answer.letter == kDone)
        finish(int(answer.offset));
    else
        sendBlock(answer.offset, answer.size);
}

void FirmwareTransfer::confirm(const Answer& answer, bool fromPoll, int owed)
{
    if (fromPoll) {
        if (m_round.runLength > 0 && answer == m_round.run) {
            ++m_round.runLength;
        } else {
            m_round.run = answer;
            m_round.runLength = 1;
        }
        // Of owed + 1 answers in a row, the last answers a poll sent since
        // the last block: the amplifier's ask now, and nothing from before
        // the update is still to come.
        if (m_round.runLength > owed) {
            m_foreign = false;
            act(answer);
            return;
        }
    }
    if (m_round.confirmingPolls >= kMaxConfirmingPolls) {
        qWarning()
            << "firmware transfer: an ask could not be told from a late answer, update ended";
        finish(kResultUnconfirmed);
        return;
    }
    ++m_round.confirmingPolls;
    poll();
}

void FirmwareTransfer::onReply(const RequestData& request, const quint8* reply, int length)
{
    if (m_state == Idle)
        return;
    const ReplyCode code = ReplyCodes::classify(reply, length);
    const bool isStart = request.command == CMD_WRITE && request.payloadType == PAYLOAD_U8
        && request.payload[0] == kStart;
    const bool isPoll = request.command == CMD_READ && request.payload[0] == kPoll;
    const bool isBlock = request.payloadType == PAYLOAD_FIRMWARE_BLOCK;

    if (isStart) {
        if (m_state != Starting)
            return;
        if (code == REPLY_ACK) {
            m_startOwed = request.owedAhead;
            startFirmwareUpgrade(m_path);
        } else if (code == REPLY_REFUSED) {
            finish(kResultRefused);
        }
        return;
    }
    if (m_state != Polling || !(isPoll || isBlock))
        return;
    if (code == REPLY_REFUSED) {
        // A refusal ends the transfer; nothing after it is read as a request.
        finish(kResultRefused);
        return;
    }
    // Owed beyond what was owed at the last reply known to be its own: an
    // answer owed then had been used up, or lost.
    m_owedBase = qMin(m_owedBase, request.owedAhead);
    const int owed = request.owedAhead - m_owedBase;
    if (owed == 0)
        m_foreign = false;
    if (isBlock && code == REPLY_ACK) {
        m_fruitlessTries = 0;
        m_round.blockAcked = true;
        poll();
        return;
    }
    const bool firstPoll = isPoll && m_round.pollAnswers++ == 0;
    // The amplifier may answer a block as it answers a poll.
    const Answer answer = readAnswer(reply, length);
    if (answer.letter == kBusy) {
        m_fruitlessTries = 0;
        m_round.runLength = 0;
        poll();
        return;
    }
    if (answer.letter == kDone) {
        if (m_foreign)
            confirm(answer, isPoll, owed);
        else
            act(answer);
        return;
    }
    if (answer.letter != kBlock) {
        noAnswer();
        return;
    }
    qDebug() << (isPoll ? "--cmd-1------" : "--cmd-2------");
    // A late answer asks for bytes a block has carried since. An ask for
    // fresh ones answering a block is that block's own (the amplifier asks
    // anew only once it has a block); so is the first poll's after a block
    // acknowledged, whose own answer was EE BB.
    const bool fresh = !carried(answer.offset, answer.size);
    const bool ownByBytes = fresh && (isBlock || (firstPoll && m_round.blockAcked));
    const bool own = owed == 0 || (!m_foreign && ownByBytes);
    if (own) {
        m_owedBase = request.owedAhead;
        m_foreign = false;
    }
    if (own || (fresh && !m_foreign))
        act(answer);
    else
        confirm(answer, isPoll, owed);
}

bool FirmwareTransfer::onTimeout(const RequestData& request)
{
    // A block goes once, with no repeat by the link: its answer may be lost
    // while the amplifier still answers polls, which stay the link's test.
    if (m_state == Polling && request.payloadType == PAYLOAD_FIRMWARE_BLOCK) {
        noAnswer();
        return true;
    }
    linkCut();
    return false;
}

void FirmwareTransfer::linkCut()
{
    if (m_state == Idle)
        return;
    qWarning() << "firmware transfer cut by the link";
    report(kResultLinkCut);
}
