#pragma once

#include "device/ArchiveChunk.h"

#include <QByteArray>
#include <QString>

class TransferHost;

// One whole-device archive transfer through module 44: an export reads the
// six mode images chunk by chunk and writes the archive file; an import
// sends a file's images back, chunk by chunk, with the master output muted.
// Progress goes out as RESULT_EXPORT_PROGRESS / RESULT_IMPORT_PROGRESS:
// percent, -1 finished, -2 failed.
class ArchiveTransfer {
public:
    enum Kind { Export, Import };

    ArchiveTransfer(Kind kind, TransferHost* host);

    // Starts the transfer. Refused (-2, nothing sent) while no amplifier is
    // connected, and for an import whose file is not exactly one archive.
    void start(const QString& path);
    // One reply to a chunk read (export). A reply that does not answer the
    // read in flight (mode, start, length, data) is dropped and the read
    // sent again; after kMaxRetries the export fails (-2).
    void exportStep(const quint8* reply, int length, bool refused);
    // One acknowledgement or refusal of a chunk write (import).
    void importStep(bool refused);
    // The chunk request went unanswered: the transfer fails (-2).
    void chunkTimedOut();
    // The link was closed, re-targeted or lost under the transfer: it fails
    // (-2) and sends nothing more of itself.
    void linkCut();

    Kind kind() const { return m_kind; }
    bool isActive() const { return m_active; }
    bool isFinished() const { return m_finished; }
    int total() const { return m_total; }
    int done() const { return m_done; }
    int mode() const { return m_mode; }
    int offset() const { return m_offset; }

    static int progressValue(int done, int total);
    // Reads of one export chunk sent again after replies that did not
    // answer it, before the export fails.
    static constexpr int kMaxRetries = 3;

private:
    void report(int done, int total);
    void fail();
    void abandon(const char* why);
    void sendRead();
    void sendWrite(const ArchiveChunk& chunk);
    void setMute(bool on);

    Kind m_kind;
    TransferHost* m_host;
    QByteArray m_data;  // the archive file image
    bool m_active = false;
    bool m_finished = false;
    int m_total = 0;
    int m_done = 0;
    int m_offset = 0;
    int m_mode = 1;
    int m_nextLength = ArchiveChunk::kMaxLength;
    int m_retries = 0;
    QString m_path;
};
