#pragma once
// The amplifier's protocol: module table, send path with write coalescing,
// reply dispatch with the amplifier's state blocks, and the full reads. The
// link itself (connect, heartbeat, version check, disconnect) is its
// DeviceConnection; the transfers are its DeviceTransfers. Lives in the device thread;
// reached only through queued signals of VirtualDeviceManager.
#include "device/ConnectionHost.h"
#include "device/protocol/RV279SystemData.h"
#include "device/TransferHost.h"
#include "device/VirtualDeviceExecutor.h"
#include "device/WrittenFieldTable.h"
#include <QByteArray>
#include <QHash>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class DeviceConnection;
class DeviceTransfers;

class VirtualDeviceRV278Executor : public VirtualDeviceExecutor, public TransferHost, public ConnectionHost {
    Q_OBJECT
public:
    explicit VirtualDeviceRV278Executor(QObject* parent = nullptr);
    ~VirtualDeviceRV278Executor() override;

    void buildModuleTable() override;
    void rebuildModuleTable() override;
    VNDeviceAttribute* findModule(int moduleId) const override;
    void sendRequest(RequestData* data, int delayMs) override;

    int moduleCount() const { return m_moduleTable.size(); }

    // What the mode-file, archive and firmware transfers use of the executor.
    void transferRequest(RequestData* request) override;
    void transferResult(SystemData* result) override;
    void transferReadBack(bool switchAndPass) override;
    void transferHeartbeat(bool run) override;
    bool transferConnected() const override;
    bool transferLinkWanted() const override;

    // What the connection state machine uses of the executor.
    void connectionRequest(RequestData* request) override;
    void connectionResult(int type, int value) override;
    void connectionEstablished() override;

    DeviceConnection* connection() const { return m_connection; }

    // Delays of the link, in ms. The product uses the defaults; tests that
    // do not measure them may shorten them before the first connect.
    struct Timings {
        int heartbeatMs = 2000;
        int connectCheckMs = 1900;
        int coalesceMs = 200;
        int rereadMs = 500;
    };
    static void setTimings(const Timings& timings);
    static Timings timings();

public slots:
    void on_dataChanged(RequestData* data, bool limitFlag = false) override;
    bool on_systemFunc(SystemData* data, bool isEmit) override;
    void on_startThread() override;
    void on_recvMsg(SystemRequest* request) override;

    // Stops every timer and drops a held request; the last call before the
    // device thread ends.
    void on_stopThread();

    void on_limitTimeOut();
    void readAllModes();
    void readAllModules();
    void readAllInputModules();
    void readAllPassSetting();
    void readSystemPureProcessorSwitch();

private:
    // A handler of answered requests of one module id; true when the
    // RequestData went to the window.
    using ReplyHandler = bool (VirtualDeviceRV278Executor::*)(RequestData* data, const QByteArray& reply);
    static const QHash<int, ReplyHandler>& replyHandlers();

    void sendRead(int moduleId, int payloadType = 0, int byte0 = 0);
    // The link is about to be closed or re-targeted: the transfers end.
    void endTransfers();
    void runLater(int ms, std::function<void()> action);
    // Full reads after the re-read delay, on the link open now only, and
    // none that is due while a connect is under way.
    void readLater(std::function<void()> reads);

    bool handleReply(RequestData* data, const QByteArray& reply);
    bool replyFactoryReset(RequestData* data, const QByteArray& reply);
    bool replyTransfer(RequestData* data, const QByteArray& reply);
    bool replyConnectStatus(RequestData* data, const QByteArray& reply);
    bool replyChannelData(RequestData* data, const QByteArray& reply);
    bool replyVersion(RequestData* data, const QByteArray& reply);
    bool replyNoiseThreshold(RequestData* data, const QByteArray& reply);
    bool replyHeartbeat(RequestData* data, const QByteArray& reply);
    bool replyNoiseAuto(RequestData* data, const QByteArray& reply);
    bool replyDspEnable(RequestData* data, const QByteArray& reply);
    bool replyAuxVersion(RequestData* data, const QByteArray& reply);
    bool replyDeviceInfo(RequestData* data, const QByteArray& reply);
    bool replyNameBlock(RequestData* data, const QByteArray& reply);
    bool replyBandMasks(RequestData* data, const QByteArray& reply);
    bool replyPureProcessorSwitch(RequestData* data, const QByteArray& reply);
    bool replyKaraoke(RequestData* data, const QByteArray& reply);
    // What a data reply to this request must repeat of it (see SystemRequest).
    static void expectReply(SystemRequest* request, const RequestData& data);

    // Writes of a module to one channel byte that are held, queued or in
    // flight: the newest one, or nothing when none is.
    struct PendingWrite {
        int payloadType = 0;
        QByteArray payload;
        quint64 order = 0;  // later writes are higher
    };
    std::optional<PendingWrite> pendingWrite(int moduleId, int addressHi) const;
    void countWrite(const RequestData& data, int delta);
    // A block read before a write was answered must not show the old value in
    // place of the user's: each of its fields that such a write sets takes
    // the bytes being written (the newest write last).
    QByteArray withPendingWrites(QByteArray block, WrittenFieldTable::Block kind, int channel = 0) const;

    bool handOver(RequestData* data, int replyKind, const QByteArray& bytes);
    bool handOverRecord(RequestData* data, quint8 code, const QByteArray& record);
    bool needBytes(const RequestData& data, const QByteArray& reply, int needed);

    void emitResult(int type, int value = 0);

    bool m_stopping = false;
    std::unique_ptr<DeviceTransfers> m_transfers;
    DeviceConnection* m_connection;

    // Send path.
    quint8 m_lastHi = 0;
    quint8 m_lastLo = 0;
    quint8 m_lastCommand = 0;
    RequestData* m_held = nullptr;
    bool m_heldFlag = false;
    bool m_heldReadBack = false;  // the held request is a delayed full read's
    struct SentWrites {
        int count = 0;  // handed to the transport, not yet back
        PendingWrite newest;
    };
    static quint32 writeKey(int moduleId, int addressHi) { return quint32(moduleId) << 8 | quint8(addressHi); }
    QHash<quint32, SentWrites> m_sentWrites;  // by writeKey
    quint64 m_writeOrder = 0;
    // Raised when the link ends (a connect or disconnect asked): the firmware
    // steps sent until then are withdrawn from the link, and a full read
    // armed until then is not made.
    std::shared_ptr<std::atomic<bool>> m_linkCut = std::make_shared<std::atomic<bool>>(false);

    // Channel data store: slot 0 unused, 1..17 the channels of either view.
    RV279SystemData m_systemRecord;
    QVector<QByteArray> m_channelSlots;
    QByteArray m_deviceInfo;
};
