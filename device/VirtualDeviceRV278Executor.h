#pragma once
// The amplifier's protocol: module table, send path with write coalescing,
// link handling (connect, heartbeat, version check), reply dispatch with the
// amplifier's state blocks, and the full reads. Lives in the device thread;
// reached only through queued signals of VirtualDeviceManager.
#include "device/protocol/RV279SystemData.h"
#include "device/TransferHost.h"
#include "device/VirtualDeviceExecutor.h"
#include <QByteArray>
#include <QVector>
#include <functional>
#include <memory>

class DeviceTransfers;

class VirtualDeviceRV278Executor : public VirtualDeviceExecutor, public TransferHost {
    Q_OBJECT
public:
    explicit VirtualDeviceRV278Executor(QObject* parent = nullptr);
    ~VirtualDeviceRV278Executor() override;

    void buildModuleTable() override;
    void rebuildModuleTable() override;
    VNDeviceAttribute* findModule(int moduleId) const override;
    void sendRequest(RequestData* data, int delayMs) override;
    bool writeFile(const QString& path, const char* data, int size) override;
    int readFile(const QString& path, char* buffer, int capacity) override;

    int moduleCount() const { return m_moduleTable.size(); }

    // What the mode-file, archive and firmware transfers use of the executor.
    void transferRequest(RequestData* request) override;
    void transferResult(SystemData* result) override;
    void transferReadBack(bool switchAndPass) override;
    void transferHeartbeat(bool run) override;
    bool transferConnected() const override;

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

    void on_heartTimeOut();
    void on_limitTimeOut();
    void readAllModes();
    void readAllModules();
    void readAllInputModules();
    void readAllPassSetting();
    void readSystemPureProcessorSwitch();

private:
    void connectToDevice(int index);
    void disconnectDevice();
    void connectTimeoutCheck(int attempt);
    void disconnectCheck();

    void sendRead(int moduleId, int payloadType = 0, int byte0 = 0);
    void sendWriteU8(int moduleId, quint8 value);
    void runLater(int ms, std::function<void()> action);

    // Reply handling; each returns true when the RequestData went to the window.
    bool handleReply(RequestData* data, const QByteArray& reply);
    bool handleChannelData(RequestData* data, const QByteArray& reply);
    void handleConnectStatus(const RequestData& data, const QByteArray& reply);
    void handleVersion(const QByteArray& reply);
    void handleTimeout(const RequestData& data);
    bool handOver(RequestData* data, int replyKind, const QByteArray& bytes);
    bool handOverRecord(RequestData* data, quint8 code, const QByteArray& record);
    bool needBytes(const RequestData& data, const QByteArray& reply, int needed);

    void emitResult(int type, int value = 0);
    void emitConnection(int connectResult);
    void stopHeartbeat();

    bool m_stopping = false;
    std::unique_ptr<DeviceTransfers> m_transfers;

    // Send path.
    quint8 m_lastHi = 0;
    quint8 m_lastLo = 0;
    quint8 m_lastCommand = 0;
    RequestData* m_held = nullptr;
    bool m_heldFlag = false;

    // Link state.
    int m_linkState = 0;
    bool m_connected = false;
    bool m_disconnectAsked = false;
    bool m_userDisconnected = false;  // from a disconnect until the next connect
    int m_attempt = 0;                // connect commands sent so far
    bool m_attemptPending = false;    // the latest attempt has no result yet

    // Channel data store: slot 0 unused, 1..17 the channels of either view.
    RV279SystemData m_systemRecord;
    QVector<QByteArray> m_channelSlots;
    QByteArray m_deviceInfo;
};
