#include "device/DeviceConnection.h"
#include "communication/CommunicationManager.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/HidConnectionInfo.h"
#include "communication/records/PayloadType.h"
#include "communication/records/ReplyCode.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemResult.h"
#include "communication/records/WorkerLinkState.h"
#include "device/ConnectionHost.h"
#include "device/DeviceEnvironment.h"
#include "device/protocol/ConnectStatus.h"
#include "device/protocol/FirmwareVersionCheck.h"
#include "device/protocol/ModuleId.h"
#include <QDebug>
#include <QTimer>

namespace {

constexpr quint16 kVendorId = 0x5555;
constexpr quint16 kProductId = 0x1234;

ReplyCode replyCode(const QByteArray& reply)
{
    return ReplyCodes::classify(reinterpret_cast<const unsigned char*>(reply.constData()), reply.size());
}

bool isDisconnectCommand(const RequestData& data)
{
    return data.command == CMD_WRITE && data.payload[0] == ConnectStatus::kDisconnect;
}

}  // namespace

DeviceConnection::DeviceConnection(ConnectionHost* host, QObject* parent) : QObject(parent), m_host(host) {}

void DeviceConnection::connectToDevice(int index)
{
    qDebug() << "connectToDevice";
    if (m_disconnectAsked) {
        // The earlier disconnect got no answer; it is over now in any case.
        m_disconnectAsked = false;
        m_host->connectionResult(RESULT_DISCONNECTED, 0);
    }
    // The attempt under way gets its one result: it is over.
    if (m_resultOwed)
        emitConnection(CONNECT_REPLACED);
    // The re-target below closes the device and flushes a disconnect command
    // still queued; its late answer must not close the new link.
    m_closePending = false;
    m_userDisconnected = false;
    ++m_attempt;
    m_attemptPending = false;
    m_connectCommands = 0;
    m_resultOwed = true;
    m_heartbeatOut = false;
    auto* info = new HidConnectionInfo;
    info->vendorId = kVendorId;
    info->productId = kProductId;
    info->deviceIndex = index;
    info->request = ++m_retarget;
    watchLink();
    CommunicationManager::instance()->changeCommunicationInfo(QString(), info);
    if (!m_heartTimer) {
        m_heartTimer = new QTimer(this);
        // Exact ticks: a coarse tick may come before the connect check it
        // should follow.
        m_heartTimer->setTimerType(Qt::PreciseTimer);
        connect(m_heartTimer, &QTimer::timeout, this, &DeviceConnection::on_heartTimeOut);
    }
    m_heartTimer->setInterval(m_delays.heartbeatMs);
    m_connected = false;
    m_heartTimer->start();
}

void DeviceConnection::on_heartTimeOut()
{
    m_linkState = CommunicationManager::instance()->connectState();
    if (m_linkState == LINK_OPEN && m_connected) {
        // Replies late enough make a heartbeat last longer than a tick:
        // one on its way is enough, more would only queue up.
        if (m_heartbeatOut)
            return;
        m_heartbeatOut = true;
        sendRead(MODULE_HEARTBEAT);
    } else if (m_linkState == LINK_OPEN) {
        sendConnectCommand();
    } else if (m_linkState == LINK_ABSENT) {
        qDebug() << "初始化未发现设备";
        emitConnection(CONNECT_NOT_FOUND);
        stopHeartbeat();
        closeLink();
    } else {
        qDebug() << "初始化 略过";
        m_connected = false;
    }
}

void DeviceConnection::sendConnectCommand()
{
    // One command per attempt: the attempt under way ends with its own
    // check, which comes before a tick would.
    if (m_attemptPending || m_connected || m_userDisconnected)
        return;
    qDebug() << "发送链接指令";
    // The link writes the command once the writes it still counts (this
    // link's or the last one's) are answered or given up: the check allows
    // for that wait as it stands now, before the command's own write counts.
    const int keptMs = CommunicationManager::instance()->keptReplyMs();
    ++m_connectCommands;
    sendWriteU8(RV278_System_Connect_Status, ConnectStatus::kConnect);
    const int attempt = ++m_attempt;
    m_attemptPending = true;
    runLater(m_delays.connectCheckMs + keptMs, [this, attempt]() { connectTimeoutCheck(attempt); });
}

void DeviceConnection::watchLink()
{
    // The manager may have been made anew since (a test's fresh link).
    CommunicationManager* manager = CommunicationManager::instance();
    if (m_linkSource == manager)
        return;
    m_linkSource = manager;
    connect(manager, &CommunicationManager::evt_linkSettled, this, &DeviceConnection::on_linkSettled,
            Qt::QueuedConnection);
    connect(manager, &QObject::destroyed, this, [this, manager]() {
        if (m_linkSource == manager)
            m_linkSource = nullptr;
    });
}

void DeviceConnection::on_linkSettled(int request, int state)
{
    // Only the latest re-target, for an attempt still waiting for its result.
    if (request != m_retarget || !m_resultOwed || m_userDisconnected || m_connected)
        return;
    if (state == LINK_OPEN) {
        sendConnectCommand();
        return;
    }
    qDebug() << "初始化未发现设备";
    emitConnection(CONNECT_NOT_FOUND);
    stopHeartbeat();
    closeLink();
}

void DeviceConnection::connectTimeoutCheck(int attempt)
{
    // Only the latest attempt, and only while it has no result yet.
    if (attempt != m_attempt || !m_attemptPending || m_connected)
        return;
    emitConnection(CONNECT_NOT_FOUND);
    stopHeartbeat();
    closeLink();
}

void DeviceConnection::disconnectDevice()
{
    m_disconnectAsked = true;
    m_userDisconnected = true;
    // From here on the state is the one before any connect: a transfer asked
    // now must not wait in the queue for the next link.
    m_connected = false;
    m_attemptPending = false;  // no connect result after the user's disconnect
    m_resultOwed = false;
    stopHeartbeat();
    sendWriteU8(RV278_System_Connect_Status, ConnectStatus::kDisconnect);
    // The link closes once the command has been answered or has timed out;
    // with no device open nothing would carry it, so it closes now.
    if (CommunicationManager::instance()->connectState() == LINK_OPEN)
        m_closePending = true;
    else
        closeLink();
    const int session = ++m_disconnectSession;
    runLater(m_delays.connectCheckMs, [this, session]() { disconnectCheck(session); });
}

void DeviceConnection::disconnectCheck(int session)
{
    if (session != m_disconnectSession)
        return;
    if (m_closePending) {
        // Still queued behind other requests: the link is not kept for it.
        m_closePending = false;
        closeLink();
    }
    // An unanswered disconnect is still a disconnect.
    if (!m_disconnectAsked)
        return;
    m_disconnectAsked = false;
    m_host->connectionResult(RESULT_DISCONNECTED, 0);
}

void DeviceConnection::handleConnectStatus(const RequestData& data, const QByteArray& reply)
{
    const bool closeAfter = m_closePending && isDisconnectCommand(data);
    if (closeAfter)
        m_closePending = false;
    if (replyCode(reply) == REPLY_ACK) {
        if (data.payload[0] == ConnectStatus::kConnect && !m_connected && m_attemptPending && !m_userDisconnected)
            sendRead(MODULE_FIRMWARE_VERSION);
        if (m_heartTimer && !m_heartTimer->isActive() && m_disconnectAsked) {
            m_disconnectAsked = false;
            m_host->connectionResult(RESULT_DISCONNECTED, 0);
        }
    }
    if (closeAfter)
        closeLink();
}

void DeviceConnection::handleVersion(const QByteArray& reply)
{
    const QByteArray version = FirmwareVersionCheck::versionText(
        reinterpret_cast<const unsigned char*>(reply.constData()), reply.size());
    qDebug() << "==============Fireware_Version" << version;
    if (!m_attemptPending || m_userDisconnected) {
        // The attempt this read belonged to has ended.
        qDebug() << "version reply outside a connect attempt ignored";
        return;
    }
    if (!FirmwareVersionCheck::accepts(version, DeviceEnvironment::expectedFirmwareVersion())) {
        m_connected = false;
        qDebug() << "版本号" << version;
        emitConnection(CONNECT_VERSION_MISMATCH);
        stopHeartbeat();
        closeLink();
        return;
    }
    qDebug() << "版本号检验通过,成功建立连接";
    m_connected = true;
    emitConnection(CONNECT_OK);
    m_host->connectionResult(RESULT_SHOW_LOADING, 0);
    m_host->connectionEstablished();
}

void DeviceConnection::handleTimeout(const RequestData& data)
{
    // No link was up yet: the amplifier may still be starting. The new
    // command gets its own check.
    if (!m_connected && m_attemptPending && !m_userDisconnected && data.command == CMD_WRITE
        && data.payload[0] == ConnectStatus::kConnect && m_connectCommands < kConnectCommands) {
        m_attemptPending = false;
        sendConnectCommand();
        return;
    }
    // A second request of a link already reported lost tells nothing new.
    const bool news = m_connected || m_attemptPending || m_resultOwed;
    m_connected = false;
    stopHeartbeat();
    if (m_userDisconnected) {
        if (m_closePending && isDisconnectCommand(data)) {
            m_closePending = false;
            closeLink();
        }
        // The user ended the link: report that, never a loss to recover from.
        if (m_disconnectAsked) {
            m_disconnectAsked = false;
            m_host->connectionResult(RESULT_DISCONNECTED, 0);
        }
        return;
    }
    if (news)
        emitConnection(CONNECT_NO_REPLY);
}

void DeviceConnection::runHeartbeat(bool run)
{
    if (!m_heartTimer)
        return;
    if (run)
        m_heartTimer->start();
    else
        m_heartTimer->stop();
}

void DeviceConnection::stop()
{
    for (QTimer* t : findChildren<QTimer*>())
        t->stop();
}

void DeviceConnection::sendRead(int moduleId)
{
    auto* r = new RequestData;
    r->payloadType = PAYLOAD_NONE;
    r->moduleId = moduleId;
    r->command = CMD_READ;
    m_host->connectionRequest(r);
}

void DeviceConnection::sendWriteU8(int moduleId, quint8 value)
{
    auto* r = new RequestData;
    r->payloadType = PAYLOAD_U8;
    r->moduleId = moduleId;
    r->command = CMD_WRITE;
    r->payload[0] = value;
    m_host->connectionRequest(r);
}

void DeviceConnection::runLater(int ms, std::function<void()> action)
{
    // A child timer rather than a free single shot, so that a pending check
    // goes with the executor when the device thread ends.
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    connect(t, &QTimer::timeout, this, [t, action]() {
        t->deleteLater();
        action();
    });
    t->start(ms);
}

void DeviceConnection::emitConnection(int connectResult)
{
    m_attemptPending = false;
    m_resultOwed = false;
    m_host->connectionResult(RESULT_CONNECTION, connectResult);
}

void DeviceConnection::stopHeartbeat()
{
    if (m_heartTimer)
        m_heartTimer->stop();
}

void DeviceConnection::closeLink()
{
    CommunicationManager::instance()->closeCommunication();
}
