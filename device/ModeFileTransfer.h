#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class TransferHost;
struct RequestData;
struct SystemData;

// Saving and loading of mode files: the save writes the image built by the
// main window, the load applies a file's values to the pages (as results)
// and then uploads the whole file through module 5, one chunk per
// acknowledgement, before everything is read back. Only a connected
// amplifier gets a file; the built-in default file is never sent.
class ModeFileTransfer {
public:
    static constexpr int kUploadCapacity = 12800;

    explicit ModeFileTransfer(TransferHost* host) : m_host(host) {}

    // SYSTEM_SAVE_MODE_FILE: writes the request's image; the image is freed.
    // A failed write is logged and reported as RESULT_MODE_FILE_SAVE_FAILED.
    bool saveModeFile(SystemData* request);
    // SYSTEM_LOAD_MODE_FILE. With send false (the built-in default file) the
    // pages alone take the file, and only while no connect is under way or
    // done: the amplifier's own values come with the connect's full read.
    // A file to send while the version check has not passed is shown and
    // reported as RESULT_MODE_FILE_NOT_SENT; nothing waits for a connect.
    // A file loaded while an upload runs waits for it to end, then replaces
    // it; each upload ends with RESULT_MODE_FILE_SENT or a failure, and a
    // waiting file the link ends before its turn is reported not sent.
    void loadModeFile(const QString& path, bool send = true);
    // First half of a load: emits the results; false when the file is refused.
    bool parseFileData(const QString& path);
    // Second half of a load (a path), or one step on an acknowledgement of
    // module 5 (empty path while an upload runs).
    void uploadModeFile(const QString& path);
    // Each step comes back once: acknowledged, failed or flushed. A step of
    // an upload that has ended since is ignored.
    // REPLY_ACK of module 5. Ignored while no upload is active.
    void onAcknowledged();
    // Any other reply to a step: the amplifier does not hold the file whole.
    // Reported, and the pages are read back from the amplifier. A failure's
    // result says whether a read-back follows (flag).
    void onRefused();
    // No answer to a step: the same, but the amplifier may be gone (an
    // unplug fails the write), so the failure is reported once the next
    // request comes back and tells whether the read-back can be answered.
    void onUnanswered();
    // Any request of the link came back: answered, or not (given up or
    // flushed).
    void onRequestBack(bool answered);
    // A step flushed by a re-target: the upload is reported as failed.
    void onFlushed();
    // The link is being closed or pointed elsewhere: an upload under way,
    // or a failure still waiting for its report, is reported as failed with
    // no read-back (the next connect reads everything anyway).
    void onLinkEnding();

    bool uploadActive() const { return m_active; }
    int uploadSize() const { return m_size; }
    int uploadPosition() const { return m_position; }

private:
    // False, with nothing sent, when the file cannot be read.
    bool startUpload(const QString& path);
    void endUpload();
    void sendStep(RequestData* step);
    // A step came back; false when it belongs to an upload that has ended.
    bool stepBack();
    void reportFailure(bool readBackFollows);
    void emitFailure(const QString& path, bool readBackFollows);
    void emitNotSent(const QString& path);
    // The next waiting file, once no upload runs.
    void startWaiting();
    void dropWaiting();

    TransferHost* m_host;
    bool m_active = false;
    QString m_path;
    QByteArray m_buffer;
    int m_size = 0;
    int m_position = 0;
    int m_stepsOut = 0;  // handed to the link, not back yet
    int m_stale = 0;     // of those, steps of an ended upload
    // The file of an upload whose step went unanswered, until its failure
    // is reported.
    std::optional<QString> m_owedFailure;
    QStringList m_waiting;  // loaded while an upload ran, in order
};
