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
    m_blockSent = false;
    m_fruitlessTries = 0;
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

void FirmwareTransfer::askedBlock(const quint8* reply, int length, quint32* offset, quint32* size)
{
    // Bytes beyond the received length read as zero.
    quint8 answer[kAnswerAt + kAnswerSize] = {};
    std::memcpy(answer, reply, size_t(qBound(0, length, int(sizeof answer))));
    *offset = qFromLittleEndian<quint32>(answer + kAnswerAt + 1);
    *size = qFromLittleEndian<quint32>(answer + kAnswerAt + 5);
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
    // Asked again for the block that went unanswered: still the same step.
    if (!m_blockSent || offset != m_sentOffset || size != m_sentLength)
        m_fruitlessTries = 0;
    m_blockSent = true;
    m_sentOffset = offset;
    m_sentLength = size;
    m_host->transferRequest(TransferRequest::firmwareBlock(m_image.constData() + offset, int(size)));
}

void FirmwareTransfer::noAnswer()
{
    // Nothing is written again blindly: a block repeated would be stored
    // wherever the amplifier asks by then. A poll tells what it wants.
    if (++m_fruitlessTries >= kMaxFruitlessTries) {
        qWarning() << "firmware transfer: no answer of a known kind, update ended";
        finish(kResultNoAnswer);
        return;
    }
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
    if (isBlock && code == REPLY_ACK) {
        m_fruitlessTries = 0;
        poll();
        return;
    }
    // The amplifier may answer a block as it answers a poll.
    const quint8 answer = byteAt(reply, length, kAnswerAt);
    if (answer == kBusy) {
        m_fruitlessTries = 0;
        poll();
    } else if (answer == kDone) {
        finish(byteAt(reply, length, kAnswerAt + 1));
    } else if (answer == kBlock) {
        qDebug() << (isPoll ? "--cmd-1------" : "--cmd-2------");
        quint32 offset = 0, size = 0;
        askedBlock(reply, length, &offset, &size);
        const bool nextBytes = m_blockSent && quint64(offset) == quint64(m_sentOffset) + m_sentLength;
        if (isBlock && !nextBytes) {
            // The same block again, a go-back or a gap: it may be the
            // answer to an earlier step, come past its kept time. A poll
            // asks what the amplifier wants now.
            poll();
            return;
        }
        sendBlock(offset, size);
    } else {
        noAnswer();
    }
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
