#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

class SimulatedAmplifier;

// The amplifier's side of the transfers, installed on a SimulatedAmplifier
// as frame handlers:
//   00 05  mode file: a U32 write announces the size, then chunks of
//          {last flag, data} are appended as they come (a chunk names no
//          offset); each write is acknowledged
//   00 F1  archive: a read {start u16, length, image size u16, mode} is
//          answered with that header and the bytes of the held archive; a
//          write of header and data is stored and acknowledged
//   00 0A  device-driven firmware: 'U' is acknowledged; each 'V' poll is
//          answered 'X' (busy, as often as set), 'V' with the block it
//          still lacks (the one asked for last, until a block has come; then
//          the next one of blockSize bytes), and 'W' with the final status
//          once the whole image was asked for; a block write is stored at the
//          offset asked for last (the frame names none) and acknowledged,
//          or answered with the next request (answerBlocksWithNextRequest)
// Refusals and silences can be set per chunk.
//
//   auto amp = hid->plugAmplifier();
//   auto transfers = SimulatedTransfers::install(*amp);
class SimulatedTransfers {
public:
    static std::shared_ptr<SimulatedTransfers> install(SimulatedAmplifier& amplifier);

    // mode file
    QByteArray modeFile() const;
    quint32 announcedModeSize() const;
    QList<int> modeChunkLengths() const;
    QList<int> modeChunkFlags() const;
    // The n-th mode-file write (counting from 1, the size word first) is
    // refused, or gets no answer (and changes nothing).
    void refuseModeWrite(int n);
    void silenceModeWrite(int n);
    // Every mode-file write that reached these transfers, answered or not,
    // in order (a frame handler added later sees a write first and may take
    // it): "S" a size word, "c" a chunk, "C" a last chunk.
    QString modeWrites() const;

    // archive: 52904-byte file image (header zero) that exports read from
    // and imports write to
    void setArchive(const QByteArray& file);
    QByteArray archive() const;
    int archiveReads() const;
    int archiveWrites() const;
    // The n-th archive request (counting from 1) is refused; from the n-th
    // on none is answered (retries included).
    void refuseArchiveRequest(int n);
    void silenceArchiveRequest(int n);
    // Every archive read is answered as if it asked for this mode and start
    // (a confused amplifier), with the length asked for.
    void claimArchiveChunk(int mode, int start);

    // firmware
    void setFirmwareImageSize(int size);
    void setFirmwareBlockSize(int size);
    void setFirmwareBusyPolls(int count);
    void setFirmwareStatus(quint8 status);
    // A block write is answered by the request for the next block itself
    // (a data reply as to a poll) instead of EE BB, while one is left.
    void answerBlocksWithNextRequest(bool direct);
    // With direct answers, the last block is answered with the final status
    // ('W') too, instead of EE BB.
    void answerLastBlockWithStatus(bool status);
    // Once it has given its final status, every firmware poll and block is
    // refused (an amplifier that has left its update).
    void refuseOnceDone(bool refuse);
    // Asks for this block instead of the next one (once).
    void askFirmwareBlock(quint32 offset, quint32 length);
    // Starts asking again from this offset on, block after block (an
    // amplifier that checks what it has and asks for it again).
    void restartFirmwareAt(quint32 offset);
    QByteArray firmwareReceived() const;  // the image as rebuilt from blocks
    int firmwarePolls() const;
    // Every block write in order: the offset it was stored at, its bytes.
    struct FirmwareBlock {
        quint32 offset;
        QByteArray bytes;
    };
    QList<FirmwareBlock> firmwareBlocks() const;

private:
    bool handle(const struct AmplifierFrame& frame, QList<QByteArray>* replies);
    bool handleMode(const AmplifierFrame& frame, QList<QByteArray>* replies);
    bool handleArchive(const AmplifierFrame& frame, QList<QByteArray>* replies);
    bool handleFirmware(const AmplifierFrame& frame, QList<QByteArray>* replies);
    QByteArray nextFirmwareAnswer();

    SimulatedAmplifier* m_amp = nullptr;  // holds the handler, so outlives its calls
    mutable QMutex m_mutex;
    QByteArray m_mode;
    quint32 m_modeSize = 0;
    bool m_modeChunksDue = false;
    QList<int> m_chunkLengths;
    QList<int> m_chunkFlags;
    int m_modeWrites = 0;
    QString m_modeWriteShapes;
    int m_refuseMode = 0;
    int m_silenceMode = 0;

    QByteArray m_archive;
    int m_archiveRequests = 0;
    int m_archiveReads = 0;
    int m_archiveWrites = 0;
    int m_refuseArchive = 0;
    int m_silenceArchive = 0;
    int m_claimMode = 0;
    int m_claimStart = 0;

    int m_fwSize = 0;
    int m_fwBlock = 200;
    int m_fwBusy = 0;
    quint8 m_fwStatus = 0;
    quint32 m_fwNext = 0;
    bool m_fwOverride = false;
    quint32 m_fwOverrideOffset = 0;
    quint32 m_fwOverrideLength = 0;
    QByteArray m_fwReceived;
    quint32 m_fwLastOffset = 0;
    quint32 m_fwLastLength = 0;
    bool m_fwAsked = false;  // a block was asked for and has not come
    QList<FirmwareBlock> m_fwBlocks;
    int m_fwPolls = 0;
    bool m_fwDirect = false;
    bool m_fwDirectLast = false;
    bool m_fwRefuseDone = false;
    bool m_fwDone = false;  // the final status was given
};
