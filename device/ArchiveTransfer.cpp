/*
 * Moves a whole-device archive in one direction, one chunk at a time: start sends the first
 * request, and each reply passed to exportStep or importStep sends the next. The mode number and
 * offset locate the chunk within a mode image, while the done count runs across all six. Export
 * gathers the replies in memory and writes the file once at the end; import mutes the device,
 * sends the file's images and unmutes. Progress, success and failure all leave through report, and
 * the active flag makes replies after the end count for nothing.
 */
#include "device/ArchiveTransfer.h"

#include "communication/records/SystemData.h"
#include "communication/records/SystemResult.h"
#include "device/protocol/ModuleId.h"
#include "device/TransferFile.h"
#include "device/TransferHost.h"
#include "device/TransferRequest.h"

#include <cstring>
#include <QDebug>

ArchiveTransfer::ArchiveTransfer(Kind kind, TransferHost* host)
    : m_kind(kind), m_host(host), m_data(ArchiveChunk::kFileSize, '\0')
{}

int ArchiveTransfer::progressValue(int done, int total)
{
    // The pairs -1 and -2 are signals, not amounts: finished and failed. They pass through
    // unchanged; everything else becomes a percentage from 0 to 100, so 26388 of 52776 gives 50.
    if (done == -1 && total == -1)
        return -1;
    if (done == -2 && total == -2)
        return -2;
    if (total <= 0)
        return 0;
    return int(qBound<qint64>(0, qint64(done) * 100 / total, 100));
}

void ArchiveTransfer::report(int done, int total)
{
    auto* r = new SystemData;
    r->type = m_kind == Export ? RESULT_EXPORT_PROGRESS : RESULT_IMPORT_PROGRESS;
    r->value = progressValue(done, total);
    m_host->transferResult(r);
}

void ArchiveTransfer::fail()
{
    // Cleared before the host is called, so a step or cut that arrives from within those calls
    // finds the transfer already over.
    m_active = false;
    report(-2, -2);
    if (m_kind == Import)
        setMute(false);
}

void ArchiveTransfer::setMute(bool on)
{
    m_host->transferRequest(TransferRequest::writeU8(MODULE_MASTER_MUTE, on ? 1 : 0));
}

void ArchiveTransfer::sendRead()
{
    // Built only from members that stay put until a matching reply is accepted, so calling this
    // again asks for the same chunk.
    ArchiveChunk c;
    c.start = m_offset;
    c.length = m_nextLength;
    c.mode = m_mode;
    m_host->transferRequest(TransferRequest::archiveRead(c));
}

void ArchiveTransfer::sendWrite(const ArchiveChunk& chunk)
{
    // The data is taken at the running count, not at the chunk's own start, so this must be called
    // before m_done moves on. For mode 2, start 0, the count is 8796 and the bytes come from file
    // offset 8924.
    m_host->transferRequest(TransferRequest::archiveWrite(
        chunk, m_data.constData() + ArchiveChunk::kFileHeader + m_done));
}

void ArchiveTransfer::start(const QString& path)
{
    m_done = 0;
    m_offset = 0;
    m_mode = 1;
    m_finished = false;
    m_retries = 0;
    // Queued for a link that is not there, the chunks would wait for the
    // next connect and fail only then; the mute would reach that amplifier.
    if (!m_host->transferConnected()) {
        qWarning() << (m_kind == Import ? "importAllFile" : "exportAllFile")
                   << "refused: no amplifier connected" << path;
        report(-2, -2);
        return;
    }
    if (m_kind == Export) {
        qDebug() << "启动任务：开始导出";
        m_path = path;
        m_active = true;
        m_total = ArchiveChunk::kDataSize;
        // The next length and the active flag must be set before the read goes out, because the
        // reply is checked against them.
        m_nextLength = ArchiveChunk::kMaxLength;
        sendRead();
        report(0, m_total);
        return;
    }

    qDebug() << "importAllFile 开始传输";
    QByteArray file;
    // Only a whole archive goes to the amplifier; a partial one would leave
    // its presets half overwritten.
    if (!TransferFile::readFile(path, ArchiveChunk::kFileSize, &file)
        || file.size() != ArchiveChunk::kFileSize) {
        qWarning() << "importAllFile refused" << path << "size" << file.size();
        report(-2, -2);
        return;
    }
    m_data = file;
    m_active = true;
    m_total = file.size() - ArchiveChunk::kFileHeader;
    // Muted before the first write; both the successful end and fail lift it again.
    setMute(true);
    ArchiveChunk first;
    first.length = ArchiveChunk::kMaxLength;
    sendWrite(first);
    // Advanced after sending, since sendWrite reads at the old count. On an import this counts
    // bytes sent, which may not be answered yet.
    m_done = ArchiveChunk::kMaxLength;
    m_offset = ArchiveChunk::kMaxLength;
    qDebug() << "send modeID" << 1 << "start_addr " << 0 << "trans_len " << first.length;
    qDebug() << "importAllFile path = " << path << "size = " << m_total;
    report(m_done, m_total);
}

void ArchiveTransfer::exportStep(const quint8* reply, int length, bool refused)
{
    if (!m_active || m_kind != Export)
        return;
    if (refused) {
        qDebug() << "导出整机存档ee 55";
        fail();
        return;
    }
    // The reply must answer the read that was sent: the same mode, start
    // and length, with all of its data. Anything else (a late reply to an
    // earlier read, a reply for another chunk, one cut short) is not copied;
    // the read goes again, and a chunk that never comes fails the export.
    const ArchiveChunk got = length >= ArchiveChunk::kReplyDataAt
        ? ArchiveChunk::fromHeader(reinterpret_cast<const char*>(reply)
                                   + ArchiveChunk::kReplyHeaderAt)
        : ArchiveChunk{0, 0, 0, 0};
    // A reply too short for a header was given mode 0, which matches no mode from 1 to 6. A full
    // chunk needs 13 + 240 = 253 bytes.
    if (got.mode != m_mode || got.start != m_offset || got.length != m_nextLength
        || length < ArchiveChunk::kReplyDataAt + got.length) {
        qWarning() << "导出整机存档: reply does not answer the read" << "mode" << got.mode
                   << "start" << got.start << "length" << got.length << "of" << length
                   << "for mode" << m_mode << "start" << m_offset << "length" << m_nextLength;
        // Counts bad replies in a row for the same chunk; an accepted one sets it back to zero.
        if (++m_retries > kMaxRetries) {
            fail();
            return;
        }
        sendRead();
        return;
    }
    m_retries = 0;
    const int c = got.length;
    // The match above keeps the copy inside the buffer: the last chunk, mode 6 at 8640 with 156
    // bytes, ends exactly at 52904.
    std::memcpy(m_data.data() + got.fileOffset(), reply + ArchiveChunk::kReplyDataAt, size_t(c));
    qDebug() << "copy modeID" << got.mode << "start_addr " << got.start << "trans_len " << c;

    const int n = m_offset + c;
    m_done += c;
    // Starts run 0, 240 and so on up to 8640, where lengthAt gives the remaining 156; that chunk
    // brings n to 8796 and ends the image.
    if (n < ArchiveChunk::kImageSize) {
        m_offset = n;
        m_nextLength = ArchiveChunk::lengthAt(n);
    } else if (m_mode == ArchiveChunk::kModeCount) {
        m_active = false;
        if (m_done != m_total) {
            qWarning() << "导出整机存档: incomplete" << m_done << "of" << m_total;
            report(-2, -2);
            return;
        }
        // The replies fill only the mode images, so the archive's 128-byte header is written as
        // zeros.
        std::memset(m_data.data(), 0, ArchiveChunk::kFileHeader);
        if (!TransferFile::writeFile(m_path, m_data)) {
            report(-2, -2);
            return;
        }
        m_finished = true;
        report(-1, -1);
        return;
    } else {
        qDebug() << "模式 " << m_mode << "传输完成.";
        ++m_mode;
        m_offset = 0;
        m_nextLength = ArchiveChunk::kMaxLength;
    }
    // Sent only after mode, offset and length describe the next chunk, as the request is made from
    // them.
    sendRead();
    qDebug() << "send modeID" << m_mode << "start_addr " << m_offset << "trans_len "
             << m_nextLength;
    report(m_done, m_total);
}

void ArchiveTransfer::importStep(bool refused)
{
    if (!m_active || m_kind != Import)
        return;
    // A refusal is checked first: a refused last chunk is no success.
    if (refused) {
        qDebug() << "导入整机存档ee 55";
        fail();
        return;
    }
    // Everything had been sent before this reply, so it answers the last chunk and the import is
    // complete. Unmuting comes before the read-back is asked for.
    if (m_done == m_total) {
        m_active = false;
        m_finished = true;
        report(-1, -1);
        setMute(false);
        m_host->transferReadBack(true);
        return;
    }
    ArchiveChunk c;
    c.start = m_offset;
    c.mode = m_mode;
    // True while more than one full chunk remains. The last chunk starts at 52620, and 52620 + 240
    // exceeds 52776, so it takes the closing branch below.
    if (m_done + ArchiveChunk::kMaxLength < m_total) {
        if (ArchiveChunk::kImageSize - m_offset >= ArchiveChunk::kMaxLength) {
            c.length = ArchiveChunk::kMaxLength;
            sendWrite(c);
            qDebug() << "send modeID" << m_mode << "start_addr " << c.start << "trans_len "
                     << c.length;
            // Reported before the count moves on, so the figure covers the chunks already answered
            // and not the one just sent.
            report(m_done, m_total);
            m_done += c.length;
            m_offset += c.length;
        } else {
            // A chunk never crosses into the next image: at offset 8640 only 156 bytes go out,
            // then the next mode starts at 0.
            c.length = ArchiveChunk::kImageSize - m_offset;
            sendWrite(c);
            qDebug() << "send modeID modeEnd" << m_mode << "start_addr " << c.start << "trans_len "
                     << c.length;
            report(m_done, m_total);
            m_done += c.length;
            ++m_mode;
            m_offset = 0;
        }
        return;
    }
    qDebug() << "importAllFile 传输end";
    c.length = m_total - m_done;
    c.mode = ArchiveChunk::kModeCount;
    sendWrite(c);
    // Marks all bytes as sent, but the transfer stays active: the reply to this chunk decides
    // between success and failure.
    m_done = m_total;
    report(m_total, m_total);
    qDebug() << "send modeID" << c.mode << "start_addr " << c.start << "trans_len " << c.length;
}

void ArchiveTransfer::chunkTimedOut()
{
    // An unanswered chunk would otherwise leave the transfer stalled and,
    // on an import, the amplifier muted.
    abandon("chunk timed out");
}

void ArchiveTransfer::linkCut()
{
    abandon("cut by the link");
}

void ArchiveTransfer::abandon(const char* why)
{
    // A timeout or cut that comes when nothing is running reports no failure and leaves the mute
    // alone.
    if (!m_active)
        return;
    qWarning() << (m_kind == Import ? "importAllFile" : "exportAllFile") << why;
    fail();
}
