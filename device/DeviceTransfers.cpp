/*
 * Routes system requests, replies, timeouts and flushed requests to the mode-file, firmware or
 * archive transfer they belong to. The request's module id makes the choice, since the reply is
 * not asked which transfer it is for. Archive transfers are created per request and dropped once
 * finished, while the other two live as long as this object. The unmute owed after an import
 * outlives the import itself, so that a later connect can still send it.
 */
#include "device/DeviceTransfers.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/ReplyCode.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "device/ArchiveTransfer.h"
#include "device/TransferHost.h"
#include "device/TransferRequest.h"
#include "device/protocol/ModuleId.h"

DeviceTransfers::DeviceTransfers(TransferHost* host)
    : m_host(host), m_modeFile(host), m_firmware(host)
{}

// Defined here because deleting the unique_ptr members needs the complete ArchiveTransfer, which
// the header only forward-declares.
DeviceTransfers::~DeviceTransfers() = default;

bool DeviceTransfers::handleSystemFunction(SystemData* request)
{
    switch (request->type) {
    case SYSTEM_SAVE_MODE_FILE:
        m_modeFile.saveModeFile(request);
        return true;
    case SYSTEM_LOAD_MODE_FILE:
        m_modeFile.loadModeFile(request->pathText(), request->flag != MODE_FILE_SHOW_ONLY);
        return true;
    case SYSTEM_IMPORT_ARCHIVE:
        // The flag is or-ed below, so an import that does not start cannot erase an unmute still
        // owed from an earlier one.
        m_import = std::make_unique<ArchiveTransfer>(ArchiveTransfer::Import, m_host);
        m_import->start(request->pathText());
        // The start muted the amplifier.
        m_unmuteOwed = m_unmuteOwed || m_import->isActive();
        return true;
    case SYSTEM_EXPORT_ARCHIVE:
        m_export = std::make_unique<ArchiveTransfer>(ArchiveTransfer::Export, m_host);
        m_export->start(request->pathText());
        return true;
    case SYSTEM_FIRMWARE_UPGRADE:
        m_firmware.requestUpgrade(request->pathText());
        return true;
    default:
        return false;
    }
}

bool DeviceTransfers::handleReply(const RequestData& request, const quint8* reply, int length)
{
    const ReplyCode code = ReplyCodes::classify(reply, length);
    // Only the low 16 bits name the module: 0x1002C gives 0x2C, module 44.
    switch (request.moduleId & 0xFFFF) {
    case MODULE_MODE_FILE:
        if (code == REPLY_ACK)
            m_modeFile.onAcknowledged();
        else
            m_modeFile.onRefused();
        return true;
    case MODULE_FIRMWARE_UPGRADE:
        m_firmware.onReply(request, reply, length);
        return true;
    case MODULE_MASTER_MUTE:
        // Any acknowledged unmute, the import's or the user's, leaves the
        // amplifier unmuted.
        if (request.command == CMD_WRITE && request.payload[0] == 0 && code == REPLY_ACK)
            m_unmuteOwed = false;
        return true;
    case MODULE_ALL_FILE:
        // Both archive directions share this module, so an active import takes the reply before an
        // export can. The import moves on only for an acknowledgement or a refusal; the export is
        // given the reply bytes whatever the code.
        if (m_import && m_import->isActive()) {
            if (code == REPLY_ACK || code == REPLY_REFUSED)
                m_import->importStep(code == REPLY_REFUSED);
        } else if (m_export && m_export->isActive()) {
            m_export->exportStep(reply, length, code == REPLY_REFUSED);
        }
        // Released only after the step has returned, so a transfer is never destroyed inside its
        // own call.
        if (m_import && m_import->isFinished())
            m_import.reset();
        if (m_export && m_export->isFinished())
            m_export.reset();
        return true;
    default:
        return false;
    }
}

bool DeviceTransfers::handleTimeout(const RequestData& request)
{
    // A timed-out mute write needs no case: the unmute stays owed until an acknowledgement clears
    // it.
    switch (request.moduleId & 0xFFFF) {
    case MODULE_MODE_FILE:
        m_modeFile.onUnanswered();
        break;
    case MODULE_FIRMWARE_UPGRADE:
        return m_firmware.onTimeout(request);
    case MODULE_ALL_FILE:
        if (m_import && m_import->isActive())
            m_import->chunkTimedOut();
        else if (m_export && m_export->isActive())
            m_export->chunkTimedOut();
        break;
    default:
        break;
    }
    return false;
}

void DeviceTransfers::handleFlushed(const RequestData& request)
{
    switch (request.moduleId & 0xFFFF) {
    case MODULE_MODE_FILE:
        m_modeFile.onFlushed();
        break;
    case MODULE_FIRMWARE_UPGRADE:
        m_firmware.linkCut();
        break;
    case MODULE_ALL_FILE:
        cutArchives();
        break;
    default:
        break;
    }
}

void DeviceTransfers::linkEnding()
{
    m_modeFile.onLinkEnding();
    m_firmware.linkCut();
    cutArchives();
}

void DeviceTransfers::cutArchives()
{
    // An import's failure sends its unmute; on a link already gone it stays
    // owed until the next connect.
    if (m_import)
        m_import->linkCut();
    if (m_export)
        m_export->linkCut();
}

// Sending does not clear the flag; only the acknowledgement in handleReply does, so a link lost
// again in between leads to another try at the next connect.
void DeviceTransfers::linkEstablished()
{
    if (m_unmuteOwed)
        m_host->transferRequest(TransferRequest::writeU8(MODULE_MASTER_MUTE, 0));
}
