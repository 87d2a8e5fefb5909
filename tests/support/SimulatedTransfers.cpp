/*
 * Plays the amplifier's side of three transfers from a handler that install hooks into a
 * SimulatedAmplifier. A frame goes through handle, which takes the mutex and picks the transfer by
 * the low address byte; that transfer's handler updates counters and buffers and appends its
 * replies. True means the frame is taken, with or without a reply. Setters arm refusals, silences
 * and odd requests, getters read the results, both under the same mutex. In the firmware transfer
 * the device leads: nextFirmwareAnswer decides what is asked for.
 */
#include "tests/support/SimulatedTransfers.h"

#include "tests/support/AmplifierFrame.h"
#include "tests/support/SimulatedAmplifier.h"

#include <QtEndian>

namespace {
const quint8 kRead = 0xB0;
const quint8 kWrite = 0xB7;
const int kArchiveImage = 8796;
const int kArchiveHeader = 128;

QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
}

std::shared_ptr<SimulatedTransfers> SimulatedTransfers::install(SimulatedAmplifier& amplifier)
{
    auto t = std::make_shared<SimulatedTransfers>();
    // 128 + 6 * 8796 = 52904 zero bytes, so a read before setArchive finds zeros instead of
    // running past the end.
    t->m_archive = QByteArray(kArchiveHeader + 6 * kArchiveImage, '\0');
    t->m_amp = &amplifier;
    // The handler holds only a weak reference: the amplifier does not keep the transfers alive,
    // and once the caller drops the returned pointer the handler declines its frames.
    std::weak_ptr<SimulatedTransfers> weak = t;
    amplifier.addFrameHandler([weak](const AmplifierFrame& frame, QList<QByteArray>* replies) {
        auto self = weak.lock();
        return self && self->handle(frame, replies);
    });
    return t;
}

bool SimulatedTransfers::handle(const AmplifierFrame& frame, QList<QByteArray>* replies)
{
    if (frame.addressHi != 0x00)
        return false;
    // Held until the chosen handler returns. A QMutex is not recursive, so the handlers and
    // nextFirmwareAnswer must not call the locking accessors.
    QMutexLocker lock(&m_mutex);
    switch (frame.addressLo) {
    case 0x05: return handleMode(frame, replies);
    case 0xF1: return handleArchive(frame, replies);
    case 0x0A: return handleFirmware(frame, replies);
    default: return false;
    }
}

bool SimulatedTransfers::handleMode(const AmplifierFrame& frame, QList<QByteArray>* replies)
{
    if (frame.command != kWrite)
        return false;
    // Counted before the silence and refusal checks, so a retry has its own number. Numbers start
    // at 1, and the default 0 matches no write.
    const int n = ++m_modeWrites;
    const QByteArray& p = frame.payload;
    // Judged by the bytes alone, whatever the upload state: a size of 1000 is E8 03 00 00 and
    // gives 'S', as its first byte is neither 0 nor 1.
    m_modeWriteShapes += p.size() == 4 && p.at(0) != 0 && p.at(0) != 1 ? 'S'
                         : !p.isEmpty() && p.at(0) == 1               ? 'C'
                                                                      : 'c';
    if (n == m_silenceMode)
        return true;
    if (n == m_refuseMode) {
        replies->append(m_amp->acknowledgement(frame, false));
        return true;
    }
    // Four bytes are a size only while no upload is open; during one they are a flag and three
    // data bytes.
    if (!m_modeChunksDue && frame.payload.size() == 4) {
        // A size announcement starts a new upload.
        m_modeSize = qFromLittleEndian<quint32>(frame.payload.constData());
        m_mode.clear();
        m_chunkLengths.clear();
        m_chunkFlags.clear();
        m_modeChunksDue = true;
    } else if (frame.payload.size() >= 1) {
        if (frame.payload.at(0) == 1)
            m_modeChunksDue = false;
        m_chunkFlags.append(quint8(frame.payload.at(0)));
        m_chunkLengths.append(frame.payload.size() - 1);
        m_mode.append(frame.payload.mid(1));
    }
    replies->append(m_amp->acknowledgement(frame, true));
    return true;
}

bool SimulatedTransfers::handleArchive(const AmplifierFrame& frame, QList<QByteArray>* replies)
{
    if (frame.payload.size() < 6)
        return false;
    const int n = ++m_archiveRequests;
    if (m_silenceArchive > 0 && n >= m_silenceArchive)
        return true;
    if (n == m_refuseArchive) {
        replies->append(m_amp->acknowledgement(frame, false));
        return true;
    }
    QByteArray header = frame.payload.left(6);
    // Only the header is changed, before the range is worked out, so the data comes from the
    // claimed place and header and bytes agree.
    if (m_claimMode > 0 && frame.command == kRead) {
        qToLittleEndian<quint16>(quint16(m_claimStart), header.data());
        header[5] = char(m_claimMode);
    }
    const quint16 start = qFromLittleEndian<quint16>(header.constData());
    const int length = quint8(header.at(2));
    const int mode = quint8(header.at(5));
    // Modes count from 1: mode 2 with start 100 gives 128 + 8796 + 100 = 9024. Modes 0 and 7 give
    // an offset too, which is why it is used only if inside holds.
    const int at = kArchiveHeader + (mode - 1) * kArchiveImage + start;
    const bool inside = mode >= 1 && mode <= 6 && start + length <= kArchiveImage;
    if (frame.command == kRead) {
        ++m_archiveReads;
        QByteArray data = header;
        data.append(inside ? m_archive.mid(at, length) : QByteArray(length, '\0'));
        replies->append(m_amp->dataReply(frame, data));
    } else {
        ++m_archiveWrites;
        if (inside)
            m_archive.replace(at, length, frame.payload.mid(6, length));
        replies->append(m_amp->acknowledgement(frame, inside));
    }
    return true;
}

bool SimulatedTransfers::handleFirmware(const AmplifierFrame& frame, QList<QByteArray>* replies)
{
    if (frame.payload.isEmpty())
        return false;
    const char letter = frame.payload.at(0);
    // 'U' is looked at before the refusal below, so it can start a new update after the final
    // status. The poll count, the busy count and a pending askFirmwareBlock carry over.
    if (frame.command == kWrite && letter == 'U' && frame.payload.size() == 1) {
        m_fwNext = 0;
        m_fwAsked = false;
        m_fwBlocks.clear();
        m_fwDone = false;
        m_fwReceived = QByteArray(m_fwSize, '\0');
        replies->append(m_amp->acknowledgement(frame, true));
        return true;
    }
    if (m_fwDone && m_fwRefuseDone && letter == 'V') {
        replies->append(m_amp->acknowledgement(frame, false));
        return true;
    }
    if (frame.command == kWrite && letter == 'V') {
        const QByteArray block = frame.payload.mid(1);
        m_fwReceived.replace(int(m_fwLastOffset), block.size(), block);
        m_fwBlocks.append({m_fwLastOffset, block});
        // Cleared before the answer is made; otherwise nextFirmwareAnswer would ask again for the
        // block just stored.
        m_fwAsked = false;
        // m_fwNext moves on when a block is asked for, so once the last one was requested it has
        // reached the size, and only m_fwDirectLast still gives a direct answer here.
        if (m_fwDirect && (int(m_fwNext) < m_fwSize || m_fwDirectLast))
            replies->append(m_amp->dataReply(frame, nextFirmwareAnswer()));
        else
            replies->append(m_amp->acknowledgement(frame, true));
        return true;
    }
    if (frame.command != kRead || letter != 'V')
        return false;
    ++m_fwPolls;
    replies->append(m_amp->dataReply(frame, nextFirmwareAnswer()));
    return true;
}

// The order of the cases is the rule: busy, a one-off request, a repeat of the outstanding one,
// the next block, the final status. With 500 bytes and blocks of 200 the requests are 0/200,
// 200/200 and 400/100, then 'W'.
QByteArray SimulatedTransfers::nextFirmwareAnswer()
{
    QByteArray data;
    if (m_fwBusy > 0) {
        --m_fwBusy;
        data.append('X');
    } else if (m_fwOverride) {
        m_fwOverride = false;
        m_fwLastOffset = m_fwOverrideOffset;
        m_fwLastLength = m_fwOverrideLength;
        m_fwAsked = true;
        data.append('V').append(u32(m_fwOverrideOffset)).append(u32(m_fwOverrideLength));
    } else if (m_fwAsked) {
        // A poll before the block asked for came: it is still wanted.
        data.append('V').append(u32(m_fwLastOffset)).append(u32(m_fwLastLength));
    } else if (int(m_fwNext) < m_fwSize) {
        const quint32 length = quint32(qMin(m_fwBlock, m_fwSize - int(m_fwNext)));
        m_fwLastOffset = m_fwNext;
        m_fwLastLength = length;
        m_fwAsked = true;
        data.append('V').append(u32(m_fwNext)).append(u32(length));
        m_fwNext += length;
    } else {
        data.append('W').append(char(m_fwStatus));
        m_fwDone = true;
    }
    return data;
}

QByteArray SimulatedTransfers::modeFile() const { QMutexLocker l(&m_mutex); return m_mode; }
QString SimulatedTransfers::modeWrites() const { QMutexLocker l(&m_mutex); return m_modeWriteShapes; }
quint32 SimulatedTransfers::announcedModeSize() const { QMutexLocker l(&m_mutex); return m_modeSize; }
QList<int> SimulatedTransfers::modeChunkLengths() const { QMutexLocker l(&m_mutex); return m_chunkLengths; }
QList<int> SimulatedTransfers::modeChunkFlags() const { QMutexLocker l(&m_mutex); return m_chunkFlags; }
void SimulatedTransfers::refuseModeWrite(int n) { QMutexLocker l(&m_mutex); m_refuseMode = n; }
void SimulatedTransfers::silenceModeWrite(int n) { QMutexLocker l(&m_mutex); m_silenceMode = n; }
void SimulatedTransfers::setArchive(const QByteArray& file) { QMutexLocker l(&m_mutex); m_archive = file; }
QByteArray SimulatedTransfers::archive() const { QMutexLocker l(&m_mutex); return m_archive; }
int SimulatedTransfers::archiveReads() const { QMutexLocker l(&m_mutex); return m_archiveReads; }
int SimulatedTransfers::archiveWrites() const { QMutexLocker l(&m_mutex); return m_archiveWrites; }
void SimulatedTransfers::refuseArchiveRequest(int n) { QMutexLocker l(&m_mutex); m_refuseArchive = n; }
void SimulatedTransfers::silenceArchiveRequest(int n) { QMutexLocker l(&m_mutex); m_silenceArchive = n; }
void SimulatedTransfers::claimArchiveChunk(int mode, int start)
{
    QMutexLocker l(&m_mutex);
    m_claimMode = mode;
    m_claimStart = start;
}
// The receive buffer gets its size at 'U', so set this before the update starts.
void SimulatedTransfers::setFirmwareImageSize(int size) { QMutexLocker l(&m_mutex); m_fwSize = size; }
void SimulatedTransfers::setFirmwareBlockSize(int size) { QMutexLocker l(&m_mutex); m_fwBlock = size; }
void SimulatedTransfers::setFirmwareBusyPolls(int count) { QMutexLocker l(&m_mutex); m_fwBusy = count; }
void SimulatedTransfers::setFirmwareStatus(quint8 status) { QMutexLocker l(&m_mutex); m_fwStatus = status; }
QByteArray SimulatedTransfers::firmwareReceived() const { QMutexLocker l(&m_mutex); return m_fwReceived; }
int SimulatedTransfers::firmwarePolls() const { QMutexLocker l(&m_mutex); return m_fwPolls; }
QList<SimulatedTransfers::FirmwareBlock> SimulatedTransfers::firmwareBlocks() const
{
    QMutexLocker l(&m_mutex);
    return m_fwBlocks;
}

void SimulatedTransfers::answerBlocksWithNextRequest(bool direct) { QMutexLocker l(&m_mutex); m_fwDirect = direct; }
void SimulatedTransfers::answerLastBlockWithStatus(bool status) { QMutexLocker l(&m_mutex); m_fwDirectLast = status; }

void SimulatedTransfers::refuseOnceDone(bool refuse) { QMutexLocker l(&m_mutex); m_fwRefuseDone = refuse; }

void SimulatedTransfers::restartFirmwareAt(quint32 offset)
{
    QMutexLocker l(&m_mutex);
    // Drops a pending one-off request and the outstanding block, either of which would be answered
    // before the new offset. Blocks received so far stay.
    m_fwOverride = false;
    m_fwAsked = false;
    m_fwNext = offset;
}

void SimulatedTransfers::askFirmwareBlock(quint32 offset, quint32 length)
{
    QMutexLocker l(&m_mutex);
    m_fwOverride = true;
    m_fwOverrideOffset = offset;
    m_fwOverrideLength = length;
}
