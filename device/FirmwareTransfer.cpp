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
#include <QDebug>
#include <QtEndian>

namespace {
const QByteArray kTag("ACTTEST0");
const int kAnswerAt = 7;    // answer letter; offset and length follow
const int kAnswerSize = 9;  // letter, 32-bit offset, 32-bit length

quint8 byteAt(const quint8* reply, int length, int at)
{
    return at < length ? reply[at] : 0;
}
}

void FirmwareTransfer::requestUpgrade(const QString& path)
{
    if (!m_host->transferConnected())
        return;
    m_host->transferHeartbeat(false);
    m_path = path;
    m_state = Starting;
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
    m_checkNext = false;
    m_sent = QBitArray(m_image.size());
    m_repeated = false;
    m_unknownAnswers = 0;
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

void FirmwareTransfer::sendBlock(const quint8* reply, int length)
{
    // Bytes beyond the received length read as zero.
    quint8 answer[kAnswerAt + kAnswerSize] = {};
    std::memcpy(answer, reply, size_t(qBound(0, length, int(sizeof answer))));
    const quint32 offset = qFromLittleEndian<quint32>(answer + kAnswerAt + 1);
    const quint32 size = qFromLittleEndian<quint32>(answer + kAnswerAt + 5);
    qDebug() << char(kBlock) << offset << size;
    if (m_checkNext) {
        // A block frame names no offset: had the repeat of the last block
        // been stored at the offset asked next, the amplifier now asks past
        // bytes it was never sent. An earlier offset is its own choice.
        m_checkNext = false;
        const quint64 end = quint64(m_sentOffset) + m_sentLength;
        for (quint64 at = end; at < offset && at < quint64(m_sent.size()); ++at) {
            if (!m_sent.testBit(int(at))) {
                misplaced();
                return;
            }
        }
    }
    // The amplifier chooses offset and length: only a block inside the
    // image that fits one frame is sent.
    if (size > quint32(TransferRequest::kFirmwareBlockMax)
        || quint64(offset) + size > quint64(m_image.size())) {
        qWarning() << "firmware block request refused: offset" << offset << "length" << size
                   << "image" << m_image.size();
        finish(kResultOutOfBounds);
        return;
    }
    m_sentOffset = offset;
    m_sentLength = size;
    m_sent.fill(true, int(offset), int(offset + size));
    m_unknownAnswers = 0;
    writeBlock();
}

void FirmwareTransfer::writeBlock()
{
    m_host->transferRequest(
        TransferRequest::firmwareBlock(m_image.constData() + m_sentOffset, int(m_sentLength)));
}

bool FirmwareTransfer::imageWhole() const
{
    return m_sent.count(true) == m_sent.size();
}

void FirmwareTransfer::unknownAnswer(bool isBlock)
{
    // Counted as no answer: the request goes again, and after as many writes
    // as the link makes of an unanswered one the update ends.
    if (++m_unknownAnswers >= kMaxUnknownAnswers) {
        qWarning() << "firmware transfer: answers of no known kind, update ended";
        finish(kResultNoAnswer);
        return;
    }
    if (!isBlock) {
        poll();
        return;
    }
    // The amplifier may have stored the block already: its next ask is
    // checked as after any repeat.
    m_checkNext = true;
    m_repeated = true;
    writeBlock();
}

void FirmwareTransfer::misplaced()
{
    qWarning() << "firmware block written again after the amplifier moved on: stored at the wrong offset"
               << "(last block sent at" << m_sentOffset << "length" << m_sentLength << ")";
    finish(kResultMisplaced);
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
        if (code == REPLY_ACK)
            startFirmwareUpgrade(m_path);
        else if (code == REPLY_REFUSED)
            finish(kResultRefused);
        return;
    }
    if (m_state != Polling || !(isPoll || isBlock))
        return;
    if (code == REPLY_REFUSED) {
        // A refusal ends the transfer; nothing after it is read as a request.
        finish(kResultRefused);
        return;
    }
    if (isBlock && request.writes > 1)
        m_repeated = true;
    if (isBlock && code == REPLY_ACK) {
        m_unknownAnswers = 0;
        poll();
        return;
    }
    // The amplifier may answer a block as it answers a poll.
    const quint8 answer = byteAt(reply, length, kAnswerAt);
    if (isBlock && answer == kBlock && request.writes > 1) {
        // The answer is to the first write. Had the amplifier moved on by
        // the time a repeat came, it stored the repeat at the offset it asked
        // for: a poll tells where it stands now.
        m_checkNext = true;
        poll();
        return;
    }
    if (answer == kBusy) {
        m_unknownAnswers = 0;
        poll();
    } else if (answer == kDone) {
        // The status only when every byte went where the amplifier asked
        // for it: after a repeat, only a whole image can be.
        if (m_checkNext || (m_repeated && !imageWhole()))
            misplaced();
        else
            finish(byteAt(reply, length, kAnswerAt + 1));
    } else if (answer == kBlock) {
        qDebug() << (isPoll ? "--cmd-1------" : "--cmd-2------");
        sendBlock(reply, length);
    } else {
        unknownAnswer(isBlock);
    }
}

void FirmwareTransfer::onTimeout()
{
    linkCut();
}

void FirmwareTransfer::linkCut()
{
    if (m_state == Idle)
        return;
    qWarning() << "firmware transfer cut by the link";
    report(kResultLinkCut);
}
