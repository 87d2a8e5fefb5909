/*
 * Runs one firmware transfer over HID, start to finish, in the calling thread. run() checks the
 * package, opens the device, sends a query with the lengths, and lets two bytes of the reply
 * choose the phases; sendPhase() then streams each wanted phase in blocks. The query, phase
 * commands, replies and finish report share m_buffer, so each text is written over what the
 * previous step left, while block data goes out straight from the package. A failed write stops
 * further sending, but a refused block is only counted.
 */
#include "device/BootLoaderTransfer.h"

#include "device/FirmwarePackage.h"
#include "device/UpgradeHidDevice.h"

#include <cstring>
#include <QDebug>
#include <QFile>
#include <QtEndian>

BootLoaderTransfer::BootLoaderTransfer(UpgradeHidDevice* hid, FirmwarePackage* package,
                                       QObject* parent)
    : QObject(parent), m_hid(hid), m_package(package)
{}

void BootLoaderTransfer::setText(const char* text)
{
    // Written over the first bytes without a terminator; the rest of the
    // buffer keeps what the last reply left there.
    std::memcpy(m_buffer, text, std::strlen(text));
}

bool BootLoaderTransfer::send()
{
    return m_hid->HID_WriteReport(m_buffer);
}

bool BootLoaderTransfer::sendPhase(const char* command, qint64 start, quint32 length, bool copyCode,
                                   int* refused)
{
    QFile copy(m_codeCopyPath);
    // Opening for writing empties an earlier copy. If the open fails, the transfer goes on without
    // a copy.
    const bool copying = copyCode && !m_codeCopyPath.isEmpty() && copy.open(QIODevice::WriteOnly);
    setText(command);
    if (!send())
        return false;
    const int full = int(length / FirmwarePackage::kBlockSize);
    const int blocks = FirmwarePackage::blockCount(length);
    for (int b = 0; b < blocks; ++b) {
        // A partial last block goes as a full one; what follows the data in
        // the file (zeros past its end) fills it.
        const QByteArray block = m_package->block(start + qint64(b) * FirmwarePackage::kBlockSize);
        for (int i = 0; i < kReportsPerBlock; ++i) {
            const auto* report = reinterpret_cast<const quint8*>(block.constData()) + i * 256;
            if (!m_hid->HID_WriteReport(report))
                return false;
            if (copying)
                copy.write(reinterpret_cast<const char*>(report), 256);
        }
        m_hid->HID_ReadReport(m_buffer);
        qDebug().noquote() << QString::asprintf("%02X", m_buffer[8]);
        // A refused block is not sent again. The caller's counter runs on through both phases and
        // decides the finish report.
        if (m_buffer[8] != kWanted)
            ++*refused;
        // The test also keeps the division from a zero full when the data is shorter than one
        // block. With 10000 bytes, full is 2: blocks 0 and 1 report 0 and 50, the partial block
        // reports nothing, and 100 follows the loop.
        if (b < full)
            emit evt_progress(b * 100 / full);
    }
    emit evt_progress(100);
    return true;
}

BootLoaderTransfer::Result BootLoaderTransfer::run()
{
    Result result;
    qDebug() << "on_pushButton_start_clicked1";
    if (m_package->validate() != FirmwarePackage::Valid) {
        result.outcome = InvalidPackage;
        return result;
    }
    qDebug() << "hid start \n";
    m_hid->HID_FreePath();
    m_hid->HID_ClearPath();
    if (!m_hid->HID_FindDevices()) {
        qDebug() << "HID_FindDevices error\n";
        result.outcome = NotFound;
        return result;
    }
    if (!m_hid->HID_OpenDevice()) {
        qDebug() << "HID OPEN error\n";
        result.outcome = OpenFailed;
        return result;
    }
    qDebug() << "HID OPEN OK\n";

    const quint32 code = m_package->codeLength();
    const quint32 konst = m_package->constLength();
    std::memset(m_buffer, 0, sizeof m_buffer);
    setText("cxxx");
    // Fixed little-endian order whatever the host: a length of 0x00012000 goes out as 00 20 01 00
    // in bytes 8 to 11.
    qToLittleEndian<quint32>(code, m_buffer + 8);
    qToLittleEndian<quint32>(konst, m_buffer + 12);
    qToLittleEndian<quint32>(m_package->constWord(), m_buffer + 16);
    m_buffer[20] = m_package->flagByte();
    qDebug().noquote() << QString::asprintf("cxxx >>:%08X %08X %08X %02X", code, konst,
                                            m_package->constWord(), m_package->flagByte());
    bool alive = send();
    bool answered = false;
    if (alive) {
        answered = m_hid->HID_ReadReport(m_buffer);
        qDebug().noquote() << QString::asprintf("cxxx <<:%02X %02X", m_buffer[8], m_buffer[9]);
    }
    const bool wantCode = alive && m_buffer[8] == kWanted;
    const bool wantConst = alive && m_buffer[9] == kWanted;
    int refused = 0;

    if (wantCode) {
        result.codePhase = true;
        alive = sendPhase("codedata", m_package->codeStart(), code, true, &refused);
        // Emitted even when a failed write cut the phase short, so listeners cannot take it as
        // success.
        emit evt_phaseFinished();
    }
    if (alive && wantConst) {
        result.constPhase = true;
        emit evt_progress(0);
        alive = sendPhase("constdat", m_package->constStart(), konst, false, &refused);
        emit evt_phaseFinished();
        // The count passed here includes blocks refused in the code phase.
        if (alive)
            emit evt_constantPhaseFinished(refused);
        qDebug() << "const END";
    }
    if (alive) {
        setText("upinfo");
        // Exactly two characters go in, with no terminator.
        std::memcpy(m_buffer + 8, refused ? "er" : "ok", 2);
        alive = send();
    }
    // Every path after a successful open comes through here; the early returns above all leave
    // before the device is open.
    m_hid->HID_CloseDevice();
    result.refusedBlocks = refused;
    // A lost device outranks refused blocks in the outcome, though refusedBlocks still carries the
    // count so far.
    if (!alive) {
        qWarning() << "boot loader report could not be written: transfer stopped";
        result.outcome = DeviceLost;
    } else if (!answered) {
        result.outcome = NoReply;
    } else {
        result.outcome = refused ? BlocksRefused : Completed;
    }
    return result;
}
