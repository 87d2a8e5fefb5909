/*
 * Turns edits, reads and transfer steps into framed requests for the amplifier, and its replies
 * into records for the window. Outgoing data enters at on_dataChanged, gets its address from the
 * module table, may be held for merging, and is framed and emitted by sendRequest. It comes back
 * through on_recvMsg, which settles the count of open writes, informs the connection and transfer
 * helpers and picks a handler by module id. Writes still unanswered are laid over incoming blocks,
 * so that an older reading does not undo them on screen. The table must be built first: a request
 * without a descriptor is deleted.
 */
#include "device/VirtualDeviceRV278Executor.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/ReplyCode.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemRequest.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/SystemResult.h"
#include "device/protocol/BandMaskBlock.h"
#include "device/protocol/ChannelNameBlock.h"
#include "device/protocol/ConnectStatus.h"
#include "device/protocol/DeviceBytes.h"
#include "device/DeviceConnection.h"
#include "device/DeviceEnvironment.h"
#include "device/protocol/DeviceInfoBlock.h"
#include "device/DeviceTransfers.h"
#include "device/ArchiveChunk.h"
#include "device/FrameWriter.h"
#include "device/protocol/HeartbeatData.h"
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/KaraokeState.h"
#include "device/ModuleAddressTable.h"
#include "device/protocol/OutputChannelRecord.h"
#include "device/VNDeviceAttribute.h"
#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace {

constexpr int kData = ReplyCodes::DATA_OFFSET;

// Static and atomic, because setTimings can be called from a thread other than the executor's. A
// change counts from the next read of the value: the first two at a connect or disconnect, the
// others when a timer is armed.
std::atomic<int> g_heartbeatMs{2000};
std::atomic<int> g_connectCheckMs{1900};
std::atomic<int> g_coalesceMs{200};
std::atomic<int> g_rereadMs{500};

// Ids that skip the merging in on_dataChanged. They go out at once, do not flush a held request
// and leave the remembered address alone, so they can overtake a held edit. Channel reads show
// why: reads of channels 1, 2 and 3 share address and command and differ only in the payload, so
// merging would send 1, hold 2 and then replace it with 3.
bool isBypassed(int id)
{
    switch (id) {
    case MODULE_OUTPUT_RESET:
    case RV278_System_Connect_Status:
    case MODULE_CHANNEL_DATA:
    case MODULE_MODE_FILE:
    case MODULE_MODE:
    case MODULE_EQ_RESET:
    case MODULE_FIRMWARE_UPGRADE:
    case MODULE_HEARTBEAT:
    case RV278_System_Read_Module_Pass_Data:
    case MODULE_BAND_SWITCH:
    case RV278_System_Read_Input_Module_Pass_Data:
    case MODULE_INPUT_BAND_SWITCH:
    case MODULE_PURE_PROCESSOR_SWITCH:
        return true;
    default:
        return false;
    }
}

// The firmware poll waits a second before it is written; nothing else waits.
int sendDelayFor(const RequestData& r)
{
    const bool firmwarePoll = (r.moduleId & 0xFFFF) == MODULE_FIRMWARE_UPGRADE && r.command == CMD_READ
        && r.payloadType == PAYLOAD_U8 && r.payload[0] == 'V';
    return firmwarePoll ? 1000 : 0;
}

// Reads as 0 past the end, so a short reply is not indexed out of range.
quint8 replyByte(const QByteArray& reply, int i) { return i < reply.size() ? quint8(reply.at(i)) : 0; }

ReplyCode replyCode(const QByteArray& reply)
{
    return ReplyCodes::classify(reinterpret_cast<const unsigned char*>(reply.constData()), reply.size());
}

}  // namespace

// Applies to the executor that exists and to later ones. The four values are stored one after the
// other, so a reader on another thread may see a mix of old and new.
void VirtualDeviceRV278Executor::setTimings(const Timings& t)
{
    g_heartbeatMs = t.heartbeatMs;
    g_connectCheckMs = t.connectCheckMs;
    g_coalesceMs = t.coalesceMs;
    g_rereadMs = t.rereadMs;
}

VirtualDeviceRV278Executor::Timings VirtualDeviceRV278Executor::timings()
{
    return Timings{g_heartbeatMs, g_connectCheckMs, g_coalesceMs, g_rereadMs};
}

// Channel slots are indexed by the channel number itself, starting at 1, which is why there is one
// more than kChannelCount. The module table stays empty until on_startThread runs.
VirtualDeviceRV278Executor::VirtualDeviceRV278Executor(QObject* parent)
    : VirtualDeviceExecutor(parent),
      m_transfers(std::make_unique<DeviceTransfers>(this)),
      m_connection(new DeviceConnection(this, this)),
      m_channelSlots(kChannelCount + 1)
{
}

VirtualDeviceRV278Executor::~VirtualDeviceRV278Executor()
{
    // A held request has not been emitted, so nobody else would free it. After on_stopThread this
    // is null.
    delete m_held;
    qDeleteAll(m_moduleTable);
}

// ---- module table ---------------------------------------------------------

void VirtualDeviceRV278Executor::on_startThread()
{
    // Clearing first lets rebuildModuleTable run this again without leaks or duplicate ids.
    // Pointers obtained earlier from findModule are invalid afterwards.
    qDeleteAll(m_moduleTable);
    m_moduleTable.clear();
    buildModuleTable();
}

// Appends one descriptor for each table index, the index being the module id. It does not clear
// old entries itself, so call it through on_startThread.
void VirtualDeviceRV278Executor::buildModuleTable()
{
    m_moduleTable.reserve(ModuleAddressTable::kSize);
    for (int i = 0; i < ModuleAddressTable::kSize; ++i) {
        const ModuleAddress a = ModuleAddressTable::at(i);
        m_moduleTable.append(new VNDeviceAttribute(quint16(i), a.hi, a.lo));
    }
}

void VirtualDeviceRV278Executor::rebuildModuleTable()
{
    on_startThread();
}

// Only the low 16 bits name the module, so 0x10005 finds id 5. Null means an unknown id, on which
// on_dataChanged deletes the request.
VNDeviceAttribute* VirtualDeviceRV278Executor::findModule(int moduleId) const
{
    const quint16 id = quint16(moduleId & 0xFFFF);
    for (VNDeviceAttribute* d : m_moduleTable)
        if (d->moduleId() == id)
            return d;
    return nullptr;
}

// ---- send path ------------------------------------------------------------

void VirtualDeviceRV278Executor::on_dataChanged(RequestData* data, bool)
{
    // The record belongs to this method from here on: it is deleted, held, or passed to
    // sendRequest, and the caller must not touch it again.
    if (!data)
        return;
    if (m_stopping) {
        delete data;
        return;
    }
    const VNDeviceAttribute* d = findModule(data->moduleId);
    if (!d) {
        delete data;
        return;
    }
    const int id = d->moduleId();
    quint8 hi = d->addressHi();
    const quint8 lo = d->addressLo();
    // A queued edit keeps the view it was made in, even if the user has
    // switched views since.
    const bool inputView = data->view >= 0 ? data->view == 1 : DeviceEnvironment::inputView();
    // In the input view the ids of this range are addressed 0x80 higher in the high byte: a table
    // value of 0x05 goes out as 0x85.
    if (id >= kInputViewFirstId && id <= kInputViewLastId && inputView)
        hi = quint8(hi + 0x80);

    if (isBypassed(id)) {
        data->addressHi = hi;
        data->addressLo = lo;
        sendRequest(data, sendDelayFor(*data));
        return;
    }

    // Repeats of one request (same address, same command) are merged: the
    // first goes at once, later ones wait for the window and the newest wins.
    if (hi == m_lastHi && lo == m_lastLo && data->command == m_lastCommand) {
        if (m_heldFlag) {
            delete m_held;
            m_held = data;
        } else {
            m_held = data;
            m_heldFlag = true;
            // Armed by the first held request and not restarted by later ones, so a steady stream
            // of edits still gets through. With a window of 200 ms and edits at 0, 50 and 120 ms,
            // the first goes at once, the second arms the timer for 250 ms, the third replaces the
            // second and is sent at 250 ms.
            QTimer::singleShot(g_coalesceMs.load(), this, &VirtualDeviceRV278Executor::on_limitTimeOut);
        }
        // Whatever is held now counts as an ordinary request; readLater sets the mark again after
        // its own reads.
        m_heldReadBack = false;
        return;
    }

    // Anything else sends the held request first, so the order holds on the wire.
    on_limitTimeOut();
    // The key is remembered only after the flush, since on_limitTimeOut still needs the old one to
    // address the held request.
    data->addressHi = hi;
    data->addressLo = lo;
    m_lastHi = hi;
    m_lastLo = lo;
    m_lastCommand = data->command;
    sendRequest(data, 0);
}

void VirtualDeviceRV278Executor::on_limitTimeOut()
{
    // A flush from on_dataChanged does not cancel the timer, so it may fire with nothing held.
    if (!m_heldFlag)
        return;
    m_heldFlag = false;
    RequestData* held = m_held;
    m_held = nullptr;
    // The held request matched these two bytes when it was held, and they cannot change before it
    // leaves, because a differing request flushes it first. They stay set afterwards, so a further
    // repeat is held again, however late it comes.
    held->addressHi = m_lastHi;
    held->addressLo = m_lastLo;
    sendRequest(held, 0);
}

// Wraps the record in a SystemRequest that carries it as context until on_recvMsg takes it out
// again. The address bytes must be set before the call, because the frame and the key of the write
// count are built from them.
void VirtualDeviceRV278Executor::sendRequest(RequestData* data, int delayMs)
{
    auto* request = new SystemRequest;
    request->setContext(data);
    request->setDelayMs(delayMs);
    // The re-target goes straight to the worker while requests pass through
    // the window's thread first: the stamp keeps one made before a connect
    // off the new link.
    request->setLinkRequest(m_connection->retargetCount());
    const int n = FrameWriter::buildPacket(request->frameBuffer(), *data);
    if (n > FrameWriter::kMaxReportFrame) {
        // One output report carries 256 bytes: a longer frame would arrive cut.
        qDebug() << "frame too long for one report, not sent:" << data->moduleId << n;
        SystemRequest::deleteWithContext(request);
        return;
    }
    request->setFrameLength(n);
    expectReply(request, *data);
    // Shares the current link's flag with the request, so that endTransfers can still recall a
    // firmware step that has already been emitted.
    if ((data->moduleId & 0xFFFF) == MODULE_FIRMWARE_UPGRADE)
        request->setWithdrawal(m_linkCut);
    // Done after the length check, so that a dropped write leaves no entry that no reply would
    // clear, and before the emit, after which the request belongs to the receiver.
    countWrite(*data, 1);
    emit evt_sendMsg(request);
}

// Keeps, for each module and high address byte, how many writes are unanswered and what the newest
// one carried. Two writes to one key make the count 2; the first answer lowers it to 1 and the
// newest payload still covers incoming blocks; the second removes the entry, and blocks are then
// shown as read. Reads are ignored, so both callers may pass any record.
void VirtualDeviceRV278Executor::countWrite(const RequestData& data, int delta)
{
    if (data.command != CMD_WRITE)
        return;
    const quint32 key = writeKey(data.moduleId & 0xFFFF, data.addressHi);
    auto it = m_sentWrites.find(key);
    if (delta > 0) {
        if (it == m_sentWrites.end())
            it = m_sentWrites.insert(key, SentWrites());
        ++it->count;
        // The running number lets withPendingWrites put writes to different modules back into
        // sending order.
        it->newest = {data.payloadType,
                      QByteArray(reinterpret_cast<const char*>(data.payload), sizeof data.payload),
                      ++m_writeOrder};
        return;
    }
    if (it != m_sentWrites.end() && --it->count <= 0)
        m_sentWrites.erase(it);
}

// Finds the newest write to this module and address that is still unanswered, or nullopt. A held
// request gets its address bytes only when it is released, so m_lastHi is compared in their place.
std::optional<VirtualDeviceRV278Executor::PendingWrite>
VirtualDeviceRV278Executor::pendingWrite(int moduleId, int addressHi) const
{
    // A held write is newer than any sent one: it goes out after them.
    if (m_heldFlag && m_held && m_held->command == CMD_WRITE
        && (m_held->moduleId & 0xFFFF) == moduleId && m_lastHi == quint8(addressHi))
        return PendingWrite{
            // The largest possible order, so that it sorts behind the writes already sent.
            m_held->payloadType,
            QByteArray(reinterpret_cast<const char*>(m_held->payload), sizeof m_held->payload),
            std::numeric_limits<quint64>::max()};
    const auto it = m_sentWrites.constFind(writeKey(moduleId, addressHi));
    if (it == m_sentWrites.constEnd())
        return std::nullopt;
    return it->newest;
}

// Copies the bytes of unanswered writes over the matching fields of a block just read. The
// amplifier may have filled the block before it took the write, and the window would then jump
// back to the old value. The block is a copy, so what the caller stored, such as a channel slot,
// keeps the amplifier's own bytes.
QByteArray VirtualDeviceRV278Executor::withPendingWrites(QByteArray block,
                                                         WrittenFieldTable::Block kind,
                                                         int channel) const
{
    struct Patch {
        const WrittenField* field;
        PendingWrite write;
    };
    QVector<Patch> patches;
    for (const WrittenField& f : WrittenFieldTable::fieldsOf(kind, channel)) {
        const auto w = pendingWrite(f.moduleId, f.addressHi);
        // A write of another payload type need not have its bytes where the field expects them,
        // and a field's accepts test, where there is one, can turn a payload down.
        if (w && w->payloadType == f.payloadType && (!f.accepts || f.accepts(w->payload)))
            patches.append({&f, *w});
    }
    // Where two fields cover the same bytes the later write has to land last. Parts of one write
    // have equal order, and the stable sort keeps them in table order.
    std::stable_sort(patches.begin(), patches.end(),
                     [](const Patch& a, const Patch& b) { return a.write.order < b.write.order; });
    for (const Patch& p : patches) {
        const WrittenField& f = *p.field;
        // A field that would run past either buffer is skipped, so the block keeps its length.
        if (f.to + f.length <= block.size() && f.from + f.length <= p.write.payload.size())
            block.replace(f.to, f.length, p.write.payload.mid(f.from, f.length));
    }
    return block;
}

// Settles, before the request leaves, how it may be repeated and which reply belongs to it:
// transfer marks first, then an acknowledgement for a write or a data length for a read. A read of
// output channel 3 has 3 in its first payload byte and so expects kData +
// OutputChannelRecord::kSize bytes with 3 in byte 5.
void VirtualDeviceRV278Executor::expectReply(SystemRequest* request, const RequestData& data)
{
    // A reply is told by its kind, its length and a channel block's code in
    // byte 5, nothing else. Reads of one layout and code cannot be told apart
    // (two heartbeats, two reads of one channel); neither can two writes: an
    // acknowledgement taken for the next write's changes nothing.
    const int id = data.moduleId & 0xFFFF;
    // A transfer step takes only its own reply: a step that took an earlier
    // write's acknowledgement would hide its own refusal. It is written once
    // (the amplifier appends each mode-file chunk it gets; a firmware block,
    // which names no offset, is stored wherever the amplifier asks by then),
    // but for the firmware start and polls: a slow amplifier, busy flashing,
    // is ridden out by writing them again a second apart.
    const bool firmwareBlock = id == MODULE_FIRMWARE_UPGRADE && data.payloadType == PAYLOAD_FIRMWARE_BLOCK;
    // Blocks have to be caught here, since they share their module id with the firmware start and
    // polls of the next branch, which may be repeated.
    if (id == MODULE_MODE_FILE || id == MODULE_ALL_FILE || firmwareBlock)
        request->setTransferStep(SystemRequest::Step::Once);
    else if (id == MODULE_FIRMWARE_UPGRADE)
        request->setTransferStep(SystemRequest::Step::Spaced);
    // The same module also carries the connect command, so the payload byte has to be checked
    // before a request is marked as ending the link.
    if (id == RV278_System_Connect_Status && data.command == CMD_WRITE && data.payloadType == PAYLOAD_U8
        && data.payload[0] == ConnectStatus::kDisconnect)
        request->setClosesLink(true);
    if (data.command != CMD_READ) {
        // This acknowledgement brings a float after the header, which replyNoiseAuto reads.
        if (id == MODULE_NOISE_AUTO)
            request->expectReply(ReplyExpectation::acknowledgement(kData + 4));
        else if (firmwareBlock)
            request->expectReply({ReplyExpectation::AcknowledgementOrData, 2, -1});
        else
            request->expectReply(ReplyExpectation::acknowledgement());
        return;
    }
    // A read not listed below expects one data byte and has no code to match in byte 5.
    int size = 1;
    int byte5 = -1;
    switch (id) {
    case MODULE_CHANNEL_DATA: {
        // Code 0 is the system record, 1 to 12 are outputs, 0x81 to 0x91 are inputs 1 to 17, and
        // 0xC0 to 0xC2 are karaoke blocks; another code keeps the size of 1. replyChannelData
        // splits replies by the same ranges, so the two must change together.
        const quint8 c = data.payload[0];
        if (c == 0)
            size = RV279SystemData::kSize;
        else if (c >= 1 && c <= 12)
            size = OutputChannelRecord::kSize;
        else if (c >= 0x81 && c <= 0x91)
            size = InputChannelRecord::kSize;
        else if (c >= 0xC0 && c <= 0xC2)
            size = c == 0xC0 ? int(sizeof(KgbEchoBlock)) : c == 0xC1 ? int(sizeof(KgbReverbBlock)) : 4;
        byte5 = c;
        break;
    }
    case MODULE_HEARTBEAT:
        size = HeartbeatData::kSize;
        break;
    case MODULE_FIRMWARE_VERSION:
        // The version text from byte 7, up to 12 bytes; it may be shorter.
        size = 1;
        break;
    case RV278_System_GetModeName:
    case RV278_System_Read_Channel_Name:
        size = ChannelNameBlock::kSize;
        break;
    case RV278_System_Read_Module_Pass_Data:
        size = BandMaskBlock::kOutputMasks * 4;
        break;
    case RV278_System_Read_Input_Module_Pass_Data:
        size = BandMaskBlock::kInputMasks * 4;
        break;
    case MODULE_DEVICE_INFO:
        size = 1 + DeviceInfoBlock::kLimitsSize;
        break;
    case MODULE_ALL_FILE:
        // The chunk header again, then the bytes asked for.
        size = ArchiveChunk::kHeaderBytes + data.payload[2];
        break;
    case MODULE_NOISE_THRESHOLD:
        size = 4;
        break;
    default:
        break;
    }
    request->expectReply(ReplyExpectation::data(kData + size, byte5));
}

// Goes through on_dataChanged rather than straight to sendRequest, which gives the read its
// address and view offset and, for ids that are not bypassed, its place behind a held edit.
void VirtualDeviceRV278Executor::sendRead(int moduleId, int payloadType, int byte0)
{
    auto* r = new RequestData;
    r->payloadType = payloadType;
    r->moduleId = moduleId;
    r->command = CMD_READ;
    r->payload[0] = quint8(byte0);
    on_dataChanged(r);
}

// Runs the given reads after the reread delay, on the device thread. The lambda holds its own copy
// of the shared flag: endTransfers sets that flag and puts a new one in m_linkCut, so reads armed
// earlier see true while reads armed afterwards see false.
void VirtualDeviceRV278Executor::readLater(std::function<void()> reads)
{
    // The link they were armed on may have ended by the time they are due:
    // they would then go out on the next link, ahead of its connect command.
    // So would reads due while a connect is under way; the full read that
    // follows its CONNECT_OK makes them.
    runLater(g_rereadMs.load(), [this, cut = m_linkCut, reads]() {
        if (cut->load() || m_connection->isConnecting())
            return;
        reads();
        // The first read may repeat the last full read's, and so wait out the
        // merge window.
        m_heldReadBack = m_heldFlag;
    });
}

void VirtualDeviceRV278Executor::runLater(int ms, std::function<void()> action)
{
    // A child timer rather than a free single shot, so that a pending action
    // goes with the executor when the device thread ends.
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    // The timer is still emitting when the lambda runs, so it is released with deleteLater;
    // deleting it at once would destroy the closure being executed.
    connect(t, &QTimer::timeout, this, [t, action]() {
        t->deleteLater();
        action();
    });
    t->start(ms);
}

// ---- link -----------------------------------------------------------------

void VirtualDeviceRV278Executor::connectionRequest(RequestData* request)
{
    on_dataChanged(request);
}

void VirtualDeviceRV278Executor::connectionResult(int type, int value)
{
    emitResult(type, value);
}

void VirtualDeviceRV278Executor::connectionEstablished()
{
    // The transfers hear of the link before the first reads are made. The view is looked up once,
    // here: in the input view the switch and the band masks are read immediately and only the
    // channel records wait for the reread delay.
    m_transfers->linkEstablished();
    if (DeviceEnvironment::inputView()) {
        readSystemPureProcessorSwitch();
        readAllPassSetting();
        readLater([this]() { readAllInputModules(); });
    } else {
        readLater([this]() { readAllModules(); });
    }
}

// Each result is a new heap record whose ownership goes with the signal.
void VirtualDeviceRV278Executor::emitResult(int type, int value)
{
    auto* d = new SystemData;
    d->type = type;
    d->value = value;
    emit evt_systemResult(d);
}

void VirtualDeviceRV278Executor::on_stopThread()
{
    // Set before anything else, so that the records delivered at the end of this method meet the
    // flag in the slots and are deleted. The manager calls this blocking on the device thread,
    // because timers have to be stopped by the thread they live in.
    m_stopping = true;
    m_connection->stop();
    // The search is recursive, so it finds the timers of child objects as well as those made by
    // runLater.
    for (QTimer* t : findChildren<QTimer*>())
        t->stop();
    delete m_held;
    m_held = nullptr;
    // The merge timer is a free single shot and not among those children; if it still fires, the
    // lowered flag makes on_limitTimeOut return.
    m_heldFlag = false;
    // Records already posted to us are freed, not acted on.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// ---- replies --------------------------------------------------------------

void VirtualDeviceRV278Executor::on_recvMsg(SystemRequest* request)
{
    if (!request)
        return;
    // The request and its context belong to this slot now. The steps that follow apply to every
    // outcome: the write is settled and the transfers are told before timeouts, other failures and
    // real replies part ways.
    RequestData* data = request->context();
    const int status = request->status();
    if (m_stopping) {
        SystemRequest::deleteWithContext(request);
        return;
    }
    if (!data) {
        delete request;
        return;
    }
    // Answered, given up or flushed: the write is no longer on its way.
    countWrite(*data, -1);
    // Whether the amplifier still answers, for a transfer waiting to know.
    m_transfers->requestBack(status == COMMUNICATION_OK);
    // Told for timeouts and flushes too, since in each case the heartbeat is no longer
    // outstanding.
    if ((data->moduleId & 0xFFFF) == MODULE_HEARTBEAT)
        m_connection->heartbeatBack();
    if (status == COMMUNICATION_ERROR_TIMEOUT) {
        // A firmware block's lost answer is not a lost link: the transfer polls.
        const bool answerLost = m_transfers->handleTimeout(*data);
        const int id = data->moduleId & 0xFFFF;
        // Only the timeouts of these three modules are reported to the connection; another
        // module's is merely logged. The transfers see each timeout first and can claim it as a
        // lost answer, which keeps it from the connection.
        const bool linkTest = id == RV278_System_Connect_Status || id == MODULE_FIRMWARE_UPGRADE
            || id == MODULE_HEARTBEAT;
        if (linkTest && !answerLost)
            m_connection->handleTimeout(*data);
        else if (!linkTest)
            qDebug() << "";
        SystemRequest::deleteWithContext(request);
        return;
    }
    if (status != COMMUNICATION_OK) {
        if (status == COMMUNICATION_ERROR_LINK_CHANGED)
            qDebug() << "清理垃圾消息";
        // Neither answered nor timed out, for example flushed when the link changed. The transfers
        // have to know that their step is gone, while the connection is not told of a failure.
        m_transfers->handleFlushed(*data);
        SystemRequest::deleteWithContext(request);
        return;
    }
    // A deep copy, because the reply buffer belongs to the request, which is deleted before the
    // handler runs.
    const QByteArray reply(reinterpret_cast<const char*>(request->replyData()), request->replyLength());
    data->owedAhead = request->owedAhead();
    // Parts the record from the request: from here on it belongs to this method, and the handler
    // reuses it.
    request->setContext(nullptr);
    delete request;
    // A handler returns true when it has emitted the record to the window, and false when it is
    // left for deletion here. A wrong value would mean a double delete or a leak.
    if (!handleReply(data, reply))
        delete data;
}

// The needed length counts from the start of the reply, header included. Handlers call it before
// they read at fixed offsets.
bool VirtualDeviceRV278Executor::needBytes(const RequestData& data, const QByteArray& reply, int needed)
{
    if (reply.size() >= needed)
        return true;
    qDebug() << "reply too short, dropped: module" << data.moduleId << "bytes" << reply.size() << "need" << needed;
    return false;
}

// Reuses the request's own record as the message to the window: what was sent is wiped, the reply
// bytes are copied in and cut to the payload's size, and the rest stays zero. Ownership goes with
// the signal, so the record must not be touched after the emit. The result is always true, for a
// handler to return directly.
bool VirtualDeviceRV278Executor::handOver(RequestData* data, int replyKind, const QByteArray& bytes)
{
    data->replyKind = replyKind;
    std::memset(data->payload, 0, sizeof data->payload);
    std::memcpy(data->payload, bytes.constData(), size_t(qMin(bytes.size(), int(sizeof data->payload))));
    emit evt_updateUi(data);
    return true;
}

// Works like handOver, but the block travels in the record's separate buffer through setRecord,
// and the payload holds only the channel code in its first byte.
bool VirtualDeviceRV278Executor::handOverRecord(RequestData* data, quint8 code, const QByteArray& record)
{
    data->replyKind = PAYLOAD_CHANNEL_RECORD;
    std::memset(data->payload, 0, sizeof data->payload);
    data->payload[0] = code;
    data->setRecord(record.constData(), record.size());
    emit evt_updateUi(data);
    return true;
}

const QHash<int, VirtualDeviceRV278Executor::ReplyHandler>& VirtualDeviceRV278Executor::replyHandlers()
{
    // Built once, at the first reply, and shared by all executors; the entries are member function
    // pointers and hold no state.
    static const QHash<int, ReplyHandler> table = []() {
        using E = VirtualDeviceRV278Executor;
        QHash<int, ReplyHandler> t{
            {MODULE_FACTORY_RESET, &E::replyFactoryReset},
            {RV278_System_Connect_Status, &E::replyConnectStatus},
            {MODULE_CHANNEL_DATA, &E::replyChannelData},
            {MODULE_MODE_FILE, &E::replyTransfer},
            {MODULE_FIRMWARE_VERSION, &E::replyVersion},
            {MODULE_FIRMWARE_UPGRADE, &E::replyTransfer},
            {MODULE_NOISE_THRESHOLD, &E::replyNoiseThreshold},
            {MODULE_HEARTBEAT, &E::replyHeartbeat},
            {MODULE_NOISE_AUTO, &E::replyNoiseAuto},
            {RV278_System_DSPEnable, &E::replyDspEnable},
            {MODULE_AUX_VERSION, &E::replyAuxVersion},
            {MODULE_DEVICE_INFO, &E::replyDeviceInfo},
            {MODULE_ALL_FILE, &E::replyTransfer},
            {MODULE_MASTER_MUTE, &E::replyTransfer},
            {RV278_System_GetModeName, &E::replyNameBlock},
            {RV278_System_Read_Channel_Name, &E::replyNameBlock},
            {RV278_System_Read_Module_Pass_Data, &E::replyBandMasks},
            {RV278_System_Read_Input_Module_Pass_Data, &E::replyBandMasks},
            {MODULE_PURE_PROCESSOR_SWITCH, &E::replyPureProcessorSwitch},
        };
        // Covers the whole run of karaoke ids, both ends included. An id listed above that fell
        // inside this run would have its handler replaced.
        for (int id = MODULE_KGB_ECHO_SWITCH; id <= MODULE_KGB_DIRECT_VOLUME; ++id)
            t.insert(id, &E::replyKaraoke);
        return t;
    }();
    return table;
}

bool VirtualDeviceRV278Executor::handleReply(RequestData* data, const QByteArray& reply)
{
    const int id = data->moduleId & 0xFFFF;
    // A refused read hands nothing on; only the transfers act on it.
    if (data->command == CMD_READ && replyCode(reply) == REPLY_REFUSED && id != MODULE_FIRMWARE_UPGRADE
        && id != MODULE_ALL_FILE) {
        qDebug() << "read refused: module" << id;
        return false;
    }
    // An id without an entry gives null, and the result is then false. That is the normal way for
    // the acknowledgement of a plain edit: the write was already settled in on_recvMsg, and the
    // record is simply deleted.
    const ReplyHandler handler = replyHandlers().value(id, nullptr);
    return handler && (this->*handler)(data, reply);
}

bool VirtualDeviceRV278Executor::replyFactoryReset(RequestData* data, const QByteArray&)
{
    // The record goes on with the payload it was sent with; the reply bytes are not looked at.
    emit evt_updateUi(data);
    return true;
}

bool VirtualDeviceRV278Executor::replyTransfer(RequestData* data, const QByteArray& reply)
{
    // The transfers get the record by reference, and it is deleted once this returns false, so
    // they have to copy what they want to keep.
    m_transfers->handleReply(*data, reinterpret_cast<const quint8*>(reply.constData()), reply.size());
    return false;
}

bool VirtualDeviceRV278Executor::replyConnectStatus(RequestData* data, const QByteArray& reply)
{
    m_connection->handleConnectStatus(*data, reply);
    return false;
}

bool VirtualDeviceRV278Executor::replyVersion(RequestData*, const QByteArray& reply)
{
    m_connection->handleVersion(reply);
    return false;
}

bool VirtualDeviceRV278Executor::replyNoiseThreshold(RequestData* data, const QByteArray& reply)
{
    // An acknowledgement answers a write and has no value to show; other replies carry the
    // threshold as a float.
    if (replyCode(reply) == REPLY_ACK) {
        qDebug() << "噪声设置成功";
        return false;
    }
    // The length is tested first because floatAt needs all four bytes. NaN and infinity are not
    // passed on.
    if (!needBytes(*data, reply, kData + 4) || !std::isfinite(DeviceBytes::floatAt(reply, kData)))
        return false;
    return handOver(data, PAYLOAD_FLOAT, reply.mid(kData, 4));
}

bool VirtualDeviceRV278Executor::replyHeartbeat(RequestData* data, const QByteArray& reply)
{
    if (!needBytes(*data, reply, kData + HeartbeatData::kSize))
        return false;
    QByteArray bytes = reply.mid(kData, HeartbeatData::kSize);
    // The check comes before pending writes are laid over the block, so it judges what the
    // amplifier really sent.
    if (!HeartbeatData::fromBytes(bytes))
        return false;
    bytes = withPendingWrites(bytes, WrittenFieldTable::Heartbeat);
    return handOver(data, PAYLOAD_HEARTBEAT, bytes);
}

bool VirtualDeviceRV278Executor::replyNoiseAuto(RequestData* data, const QByteArray& reply)
{
    // Unlike the threshold's, this acknowledgement carries a value; a reply of another kind is
    // dropped.
    if (replyCode(reply) != REPLY_ACK)
        return false;
    qDebug() << "噪声设置成功";
    if (!needBytes(*data, reply, kData + 4) || !std::isfinite(DeviceBytes::floatAt(reply, kData)))
        return false;
    return handOver(data, PAYLOAD_FLOAT, reply.mid(kData, 4));
}

bool VirtualDeviceRV278Executor::replyDspEnable(RequestData* data, const QByteArray& reply)
{
    if (replyCode(reply) == REPLY_ACK) {
        qDebug() << "RV278_System_DSPEnable";
        return false;
    }
    if (!needBytes(*data, reply, kData + 1))
        return false;
    return handOver(data, PAYLOAD_U8, reply.mid(kData, 1));
}

bool VirtualDeviceRV278Executor::replyAuxVersion(RequestData*, const QByteArray& reply)
{
    const QByteArray tail = reply.mid(kData);
    // The text is kept in the environment and not sent to the window, so the record is left for
    // deletion.
    DeviceEnvironment::storeAuxVersionText(
        QString::fromLatin1(DeviceBytes::zeroTerminated(tail.constData(), tail.size())));
    return false;
}

bool VirtualDeviceRV278Executor::replyDeviceInfo(RequestData* data, const QByteArray& reply)
{
    const auto block = DeviceInfoBlock::fromBytes(reply.mid(kData));
    if (!block) {
        qDebug() << "device information dropped: short or limits out of order" << reply.size();
        return false;
    }
    // Keeps the part of the reply that the parser counted as the block, while the window receives
    // only the limits.
    m_deviceInfo = reply.mid(kData, block->totalSize());
    return handOverRecord(data, replyByte(reply, ReplyCodes::CHANNEL_OFFSET), block->limits);
}

bool VirtualDeviceRV278Executor::replyNameBlock(RequestData* data, const QByteArray& reply)
{
    qDebug() << ((data->moduleId & 0xFFFF) == RV278_System_GetModeName
                     ? "RV278_System_GetModeName"
                     : "RV278_System_Read_Channel_Name//////////////////////////////////////");
    if (!needBytes(*data, reply, kData + ChannelNameBlock::kSize))
        return false;
    QByteArray block = reply.mid(kData, ChannelNameBlock::kSize);
    // Unanswered name edits are laid over the channel names; the mode name block goes on as it
    // came.
    if ((data->moduleId & 0xFFFF) == RV278_System_Read_Channel_Name)
        block = withPendingWrites(block, WrittenFieldTable::ChannelNames);
    return handOver(data, PAYLOAD_NAME_BLOCK, block);
}

bool VirtualDeviceRV278Executor::replyBandMasks(RequestData* data, const QByteArray& reply)
{
    // The number of masks follows the module that was asked, not the view on screen, which may
    // have changed since. Each mask takes 4 bytes.
    const int masks = (data->moduleId & 0xFFFF) == RV278_System_Read_Module_Pass_Data
                          ? BandMaskBlock::kOutputMasks
                          : BandMaskBlock::kInputMasks;
    if (!needBytes(*data, reply, kData + masks * 4))
        return false;
    return handOver(data, PAYLOAD_NONE, reply.mid(kData, masks * 4));
}

bool VirtualDeviceRV278Executor::replyPureProcessorSwitch(RequestData* data, const QByteArray& reply)
{
    // The answer to a write; only a read brings a state to show.
    if (replyCode(reply) == REPLY_ACK)
        return false;
    if (!needBytes(*data, reply, kData + 1))
        return false;
    return handOver(data, PAYLOAD_U8, reply.mid(kData, 1));
}

// The value recorded is the one in the request's payload, not anything taken from the reply, so it
// is still needed when the acknowledgement arrives.
bool VirtualDeviceRV278Executor::replyKaraoke(RequestData* data, const QByteArray& reply)
{
    // Only a value the amplifier accepted is its state.
    if (data->command == CMD_WRITE && replyCode(reply) == REPLY_ACK)
        KaraokeState::recordWrite(data->moduleId & 0xFFFF, data->payload);
    return false;
}

bool VirtualDeviceRV278Executor::replyChannelData(RequestData* data, const QByteArray& reply)
{
    const quint8 asked = data->payload[0];
    const bool inputView = DeviceEnvironment::inputView();
    // Judged by the channel that was asked for and before the reply is checked, so a malformed
    // answer still produces the result. In the input view 0x91 is the last channel that
    // readAllInputModules asks for.
    if ((asked == 0x0C && !inputView) || (asked == 0x91 && inputView))
        emitResult(RESULT_ALL_CHANNELS_READ);
    if (!needBytes(*data, reply, ReplyCodes::CHANNEL_OFFSET + 1))
        return false;
    // From here on the code in the reply decides, not the one asked for.
    const quint8 c = replyByte(reply, ReplyCodes::CHANNEL_OFFSET);
    qDebug() << "================buffer[5]" << c;
    const QByteArray body = reply.mid(kData);

    if (c == 0) {
        if (!needBytes(*data, reply, kData + RV279SystemData::kSize))
            return false;
        const auto rec = RV279SystemData::fromBytes(body);
        if (!rec) {
            qDebug() << "system record dropped: a value is not a number";
            return false;
        }
        // The stored record is the amplifier's own state; pending writes go only into the copy for
        // the window.
        m_systemRecord = *rec;
        qDebug() << "RV279SystemData Fireware_Version : " << rec->firmwareVersionText();
        qDebug() << "RV279SystemData HC4052_InputSel : " << rec->HC4052_InputSel;
        qDebug() << "RV279SystemData : "
                 << "link1 :" << rec->links[0] << "link2 :" << rec->links[1] << "link3 :" << rec->links[2]
                 << "link4 :" << rec->links[3] << "link5 :" << rec->links[4] << "link6 :" << rec->links[5]
                 << "link7 :" << rec->links[6] << "link8 :" << rec->links[7];
        // The record as parsed: a float that nothing reads and that was not
        // a number reads 0.
        const QByteArray bytes = DeviceBytes::toBytes(*rec);
        return handOverRecord(data, 0, withPendingWrites(bytes, WrittenFieldTable::SystemRecord));
    }
    if (c >= 1 && c <= 12) {
        if (!needBytes(*data, reply, kData + OutputChannelRecord::kSize))
            return false;
        // Parsing serves as a check only: the raw bytes are what is stored and shown.
        if (!OutputChannelRecord::fromBytes(body)) {
            qDebug() << "output record dropped: a value is not a number" << c;
            return false;
        }
        // Bytes after the record are cut off, so a slot holds exactly one record.
        const QByteArray rec = body.left(OutputChannelRecord::kSize);
        m_channelSlots[c] = rec;
        qDebug() << "LEN : " << OutputChannelRecord::kSize;
        return handOverRecord(data, c, withPendingWrites(rec, WrittenFieldTable::OutputRecord, c));
    }
    if (c >= 0x81 && c <= 0x91) {
        if (!needBytes(*data, reply, kData + InputChannelRecord::kSize))
            return false;
        if (!InputChannelRecord::fromBytes(body)) {
            qDebug() << "input record dropped: a value is not a number" << c;
            return false;
        }
        const QByteArray rec = body.left(InputChannelRecord::kSize);
        // Code 0x83 becomes channel 3. It uses the same slot as output 3, so the slot keeps
        // whichever was read last, and the window is given 3 rather than 0x83.
        const int ch = c - 0x80;
        m_channelSlots[ch] = rec;
        const QByteArray shown = withPendingWrites(rec, WrittenFieldTable::InputRecord, ch);
        return handOverRecord(data, quint8(ch), shown);
    }
    // These blocks are kept in KaraokeState and not sent to the window, so the result is false
    // even when they are accepted.
    if (c >= 0xC0 && c <= 0xC2) {
        if (!KaraokeState::recordBlock(c, body))
            qDebug() << "karaoke block dropped: short or not a number" << c;
        return false;
    }
    qDebug() << "不识别的模块ID";
    return false;
}

// ---- system functions and full reads -------------------------------------

bool VirtualDeviceRV278Executor::on_systemFunc(SystemData* data, bool isEmit)
{
    // The record is owned here and ends in one of two ways: emitted as the result when isEmit is
    // set, otherwise deleted. The return value is false on every path and says nothing about
    // success.
    if (!data)
        return false;
    if (m_stopping) {
        delete data;
        return false;
    }
    qDebug() << "on_systemFunc";
    switch (data->type) {
    case SYSTEM_CONNECT:
        qDebug() << "开始连接" << data->value;
        m_connection->setDelays({g_heartbeatMs.load(), g_connectCheckMs.load()});
        // Has to come before the connect: requests and delayed reads of the new link then share
        // the fresh flag, while those of the old link find theirs set.
        endTransfers();
        m_connection->connectToDevice(data->value);
        break;
    case SYSTEM_DISCONNECT:
        m_connection->setDelays({g_heartbeatMs.load(), g_connectCheckMs.load()});
        endTransfers();
        m_connection->disconnectDevice();
        break;
    // Accepted without any work, so they are not logged as unknown; the record is still emitted or
    // deleted below.
    case 3:
    case 6:
        break;
    case SYSTEM_READ_ALL_MODULES:
        readLater([this]() { readAllModules(); });
        break;
    case SYSTEM_READ_PASS_SETTING:
        // The input view's full read: during a connect the connect's own
        // reads the band masks too, after CONNECT_OK (see readLater).
        if (!m_connection->isConnecting())
            readAllPassSetting();
        readLater([this]() { readAllInputModules(); });
        break;
    case SYSTEM_READ_PURE_PROCESSOR_SWITCH:
        readSystemPureProcessorSwitch();
        break;
    case SYSTEM_SAVE_MODE_FILE:
    case SYSTEM_LOAD_MODE_FILE:
    case SYSTEM_IMPORT_ARCHIVE:
    case SYSTEM_EXPORT_ARCHIVE:
    case SYSTEM_FIRMWARE_UPGRADE:
        // The transfers may read the record but must not keep or delete it, since it is emitted or
        // deleted at the end of this method.
        m_transfers->handleSystemFunction(data);
        break;
    default:
        qDebug() << "不识别的功能ID";
        break;
    }
    if (isEmit)
        emit evt_systemResult(data);
    else
        delete data;
    return false;
}

void VirtualDeviceRV278Executor::endTransfers()
{
    // A firmware step still on its way (a poll waiting out its send delay)
    // is not written, nor is a full read still waiting out its delay:
    // nothing armed for the link goes out after it.
    m_linkCut->store(true);
    // A new flag rather than a reset of the old one: setting the old one back to false would
    // revive everything that shares it.
    m_linkCut = std::make_shared<std::atomic<bool>>(false);
    // An archive step or a full read's read waiting out the merge window
    // would leave after the link ended, over whatever link is open by then.
    if (m_heldFlag && m_held
        && (m_heldReadBack || (m_held->moduleId & 0xFFFF) == MODULE_ALL_FILE)) {
        // Another held request, such as a user's edit, stays in the hold.
        delete m_held;
        m_held = nullptr;
        m_heldFlag = false;
    }
    // Comes last, so that a request the transfers make while ending gets the new flag and is not
    // removed by the steps above.
    m_transfers->linkEnding();
}

void VirtualDeviceRV278Executor::readAllModes() {}

// Asks for the names, outputs 1 to 6 and then the system record. The channel reads bypass merging,
// but the name read does not: when it repeats the last remembered request it is held, and the
// channel reads overtake it.
void VirtualDeviceRV278Executor::readAllModules()
{
    qDebug() << "readAllModules";
    sendRead(RV278_System_Read_Channel_Name);
    for (int c = 1; c <= 6; ++c)
        sendRead(MODULE_CHANNEL_DATA, PAYLOAD_U8, c);
    sendRead(MODULE_CHANNEL_DATA, PAYLOAD_U8, 0);
}

// Makes 19 requests in one go: the device information, the system record and the 17 inputs from
// 0x81 to 0x91. Their channel codes differ only in the payload, so they depend on
// MODULE_CHANNEL_DATA being bypassed.
void VirtualDeviceRV278Executor::readAllInputModules()
{
    qDebug() << "readAllInputModules";
    sendRead(MODULE_DEVICE_INFO);
    sendRead(MODULE_CHANNEL_DATA, PAYLOAD_U8, 0);
    for (int c = 0x81; c <= 0x91; ++c)
        sendRead(MODULE_CHANNEL_DATA, PAYLOAD_U8, c);
}

// Picks the masks of the view on screen at the moment of the call, so a delayed call could ask for
// the other set.
void VirtualDeviceRV278Executor::readAllPassSetting()
{
    sendRead(DeviceEnvironment::inputView() ? RV278_System_Read_Input_Module_Pass_Data
                                            : RV278_System_Read_Module_Pass_Data);
}

void VirtualDeviceRV278Executor::readSystemPureProcessorSwitch()
{
    sendRead(MODULE_PURE_PROCESSOR_SWITCH);
}

// ---- transfers ------------------------------------------------------------

void VirtualDeviceRV278Executor::transferRequest(RequestData* request)
{
    on_dataChanged(request);
}

void VirtualDeviceRV278Executor::transferResult(SystemData* result)
{
    emit evt_systemResult(result);
}

// Refreshes the window from the amplifier, with the switch and band masks at once if asked for and
// the channel records after the reread delay. The view is looked up inside the lambda, so a change
// of view during the delay reads the one then shown; connectionEstablished instead fixes it when
// the link comes up.
void VirtualDeviceRV278Executor::transferReadBack(bool switchAndPass)
{
    if (switchAndPass) {
        readSystemPureProcessorSwitch();
        readAllPassSetting();
    }
    readLater([this]() {
        if (DeviceEnvironment::inputView())
            readAllInputModules();
        else
            readAllModules();
    });
}

void VirtualDeviceRV278Executor::transferHeartbeat(bool run)
{
    m_connection->runHeartbeat(run);
}

bool VirtualDeviceRV278Executor::transferConnected() const
{
    return m_connection->isConnected();
}

// Also true while a connect is under way, which lets a transfer tell a link that is being set up
// from one that was given up; transferConnected does not show that difference.
bool VirtualDeviceRV278Executor::transferLinkWanted() const
{
    return m_connection->isConnected() || m_connection->isConnecting();
}
