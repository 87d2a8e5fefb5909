#pragma once

#include <QObject>
#include <QString>

class FirmwarePackage;
class UpgradeHidDevice;

// The firmware transfer to the boot loader: a query ("cxxx") tells the
// lengths, the boot loader answers which phases it wants, then the code
// ("codedata") and the constant data ("constdat") go in 4096-byte blocks of
// 16 reports, each block acknowledged by byte 8 = 'U' of one input report,
// and "upinfo" ends it with "ok" or "er". Synchronous, in the caller's
// thread; the package must have been validated.
class BootLoaderTransfer : public QObject {
    Q_OBJECT
public:
    static constexpr int kReportsPerBlock = 16;
    static constexpr quint8 kWanted = 'U';

    enum Outcome {
        NotFound,  // no boot loader present
        OpenFailed,
        InvalidPackage,
        Completed,      // every block accepted (or nothing was wanted)
        BlocksRefused,  // finished, but one or more blocks were refused
        NoReply,        // the query went unanswered: nothing was transferred
        DeviceLost      // a report could not be written: the transfer stopped
    };
    struct Result {
        Outcome outcome = NotFound;
        int refusedBlocks = 0;
        bool codePhase = false;
        bool constPhase = false;
    };

    BootLoaderTransfer(UpgradeHidDevice* hid, FirmwarePackage* package, QObject* parent = nullptr);

    // Where a copy of the code sent is written (empty: no copy).
    void setCodeCopyPath(const QString& path) { m_codeCopyPath = path; }

    Result run();

signals:
    void evt_progress(int percent);
    // A phase has ended: the amplifier is no longer waited for.
    void evt_phaseFinished();
    // The constant phase has ended, before the finish report is sent.
    void evt_constantPhaseFinished(int refusedBlocks);

private:
    bool sendPhase(const char* command, qint64 start, quint32 length, bool copyCode, int* refused);
    bool send();
    void setText(const char* text);

    UpgradeHidDevice* m_hid;
    FirmwarePackage* m_package;
    QString m_codeCopyPath;
    quint8 m_buffer[256] = {};
};
