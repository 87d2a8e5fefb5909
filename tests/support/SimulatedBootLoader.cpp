/*
 * Plays the device side of an upload: outputReport() sorts each report into a command or a data
 * chunk, collects the chunks per phase and queues replies, which getInputReport() hands out oldest
 * first. The setters shape how later calls behave, and the getters return copies of what has
 * arrived. One mutex guards all this state, so a test can adjust and inspect it while another
 * thread transfers.
 */
#include "tests/support/SimulatedBootLoader.h"

#include <cstring>

void SimulatedBootLoader::setWanted(bool code, bool constant)
{
    QMutexLocker lock(&m_mutex);
    m_wantCode = code;
    m_wantConst = constant;
}

void SimulatedBootLoader::refuseBlocks(const QSet<int>& blockNumbers)
{
    QMutexLocker lock(&m_mutex);
    m_refuse = blockNumbers;
}

void SimulatedBootLoader::setNotReady(int count)
{
    QMutexLocker lock(&m_mutex);
    m_notReady = count;
}

void SimulatedBootLoader::setSilent(bool silent)
{
    QMutexLocker lock(&m_mutex);
    m_silent = silent;
}

void SimulatedBootLoader::failWritesAfter(int count)
{
    QMutexLocker lock(&m_mutex);
    // Compared with all reports logged since construction, not since this call: with 5 logged, a
    // count of 3 fails the very next write. A negative count means no limit.
    m_writeLimit = count;
}

QList<SimulatedBootLoader::Report> SimulatedBootLoader::reports() const
{
    QMutexLocker lock(&m_mutex);
    return m_reports;
}

QList<SimulatedBootLoader::Kind> SimulatedBootLoader::kinds() const
{
    QMutexLocker lock(&m_mutex);
    QList<Kind> out;
    for (const Report& r : m_reports)
        out.append(r.kind);
    return out;
}

QByteArray SimulatedBootLoader::code() const
{
    QMutexLocker lock(&m_mutex);
    return m_code;
}

QByteArray SimulatedBootLoader::constant() const
{
    QMutexLocker lock(&m_mutex);
    return m_const;
}

int SimulatedBootLoader::blocks() const
{
    QMutexLocker lock(&m_mutex);
    return m_blocks;
}

QByteArray SimulatedBootLoader::finishFlag() const
{
    QMutexLocker lock(&m_mutex);
    return m_finish;
}

int SimulatedBootLoader::featureReportCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_features;
}

// Runs with m_mutex already held; it isn't recursive, so locking here would deadlock. Positions
// exclude the report id, so byte 8 reaches the reader in data[9].
void SimulatedBootLoader::replyWith(quint8 byte8, quint8 byte9, const QByteArray& base)
{
    QByteArray reply = base;
    reply[8] = char(byte8);
    reply[9] = char(byte9);
    m_pending.append(reply);
}

int SimulatedBootLoader::outputReport(const quint8* data, int length)
{
    QMutexLocker lock(&m_mutex);
    if (length != REPORT_SIZE || data[0] != 0)
        return -1;
    if (m_writeLimit >= 0 && m_reports.size() >= m_writeLimit)
        return -1;
    const QByteArray body(reinterpret_cast<const char*>(data + 1), REPORT_SIZE - 1);
    // Stays Data when a phase is open and no command applies. Inside an unfinished block even a
    // chunk beginning with "upinfo" is data, so payload bytes can't end the phase there.
    Kind kind = Data;
    if (m_phase != CodeStart && m_phase != ConstStart) {
        if (body.startsWith("cxxx"))
            kind = Query;
        else if (body.startsWith("codedata"))
            kind = CodeStart;
        else if (body.startsWith("constdat"))
            kind = ConstStart;
        else if (body.startsWith("upinfo"))
            kind = Finish;
        else
            kind = Other;
    } else if (m_dataInBlock == 0) {
        // Between blocks a command may end the phase.
        if (body.startsWith("constdat"))
            kind = ConstStart;
        else if (body.startsWith("upinfo"))
            kind = Finish;
    }
    m_reports.append({kind, body});
    switch (kind) {
    case Query:
        if (!m_silent)
            replyWith(m_wantCode ? 'U' : 'N', m_wantConst ? 'U' : 'N', body);
        break;
    case CodeStart:
    case ConstStart:
        m_phase = kind;
        m_dataInBlock = 0;
        break;
    case Finish:
        m_phase = Other;
        m_finish = body.mid(8, 2);
        break;
    case Data:
        (m_phase == CodeStart ? m_code : m_const).append(body);
        // Blocks number from 0 across both phases: after two code blocks, the first constant block
        // is 2. A refused block is already stored and counted, so sending it again appends it
        // under the next number.
        if (++m_dataInBlock == 16) {
            m_dataInBlock = 0;
            if (!m_silent)
                replyWith(m_refuse.contains(m_blocks) ? 'N' : 'U', 0, body);
            ++m_blocks;
        }
        break;
    case Other:
        break;
    }
    return length;
}

int SimulatedBootLoader::getInputReport(quint8* data, int length)
{
    QMutexLocker lock(&m_mutex);
    if (m_pending.isEmpty() || length < REPORT_SIZE)
        return -1;
    // Only a read that would have found a reply uses up the count; the reply stays queued.
    if (m_notReady > 0) {
        --m_notReady;
        return -1;
    }
    const QByteArray reply = m_pending.takeFirst();
    data[0] = 0;
    std::memcpy(data + 1, reply.constData(), REPORT_SIZE - 1);
    return REPORT_SIZE;
}

int SimulatedBootLoader::featureReport(const quint8* data, int length)
{
    QMutexLocker lock(&m_mutex);
    ++m_features;
    return length;
}
