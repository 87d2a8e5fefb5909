#pragma once

#include "device/FirmwareTransfer.h"
#include "device/ModeFileTransfer.h"

#include <memory>

class ArchiveTransfer;
class TransferHost;
struct RequestData;
struct SystemData;

// The transfers of the device executor: mode files (module 5), archive
// export and import (module 44) and the device-driven firmware transfer
// (module 10). The executor owns one and calls it from on_systemFunc and
// on_recvMsg; the transfers talk back through TransferHost.
class DeviceTransfers {
public:
    explicit DeviceTransfers(TransferHost* host);
    ~DeviceTransfers();

    // SYSTEM_SAVE_MODE_FILE, SYSTEM_LOAD_MODE_FILE, SYSTEM_IMPORT_ARCHIVE,
    // SYSTEM_EXPORT_ARCHIVE and SYSTEM_FIRMWARE_UPGRADE: handled, true.
    // Any other code: false, untouched. The record stays the caller's.
    bool handleSystemFunction(SystemData* request);
    // An answered request of module 5, 10, 13 (mute) or 44: handled, true.
    bool handleReply(const RequestData& request, const quint8* reply, int length);
    // A request that went unanswered (COMMUNICATION_ERROR_TIMEOUT). True
    // when a transfer took it as one lost answer on a link that stands (a
    // firmware block); else the executor does its own link handling for
    // module 10.
    bool handleTimeout(const RequestData& request);
    // A request handed back unsent or without an answer for another reason
    // (flushed by a re-target).
    void handleFlushed(const RequestData& request);
    // Any request came back, before its own handling: answered or not.
    void requestBack(bool answered) { m_modeFile.onRequestBack(answered); }
    // The link is about to be closed or re-targeted: every transfer under
    // way is reported as failed and sends nothing more.
    void linkEnding();
    // A connect has passed the version check. An import's unmute that was
    // never acknowledged (the link went first) goes out now.
    void linkEstablished();

    ModeFileTransfer& modeFile() { return m_modeFile; }
    FirmwareTransfer& firmware() { return m_firmware; }
    ArchiveTransfer* exportTransfer() const { return m_export.get(); }
    ArchiveTransfer* importTransfer() const { return m_import.get(); }

private:
    void cutArchives();

    TransferHost* m_host;
    ModeFileTransfer m_modeFile;
    FirmwareTransfer m_firmware;
    std::unique_ptr<ArchiveTransfer> m_export;
    std::unique_ptr<ArchiveTransfer> m_import;
    // An import muted the amplifier and no unmute has been acknowledged since.
    bool m_unmuteOwed = false;
};
