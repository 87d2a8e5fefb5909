#pragma once
// The device link as the program wires it (communication manager with the
// USB HID worker, device manager with its thread), in front of one simulated
// amplifier. Collects what the executor hands to the window.
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "device/VirtualDeviceRV278Executor.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <atomic>
#include <memory>

class CommunicationManager;
class VirtualDeviceManager;

class DeviceLinkFixture : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kExpectedVersion = "R310 ZQ-6DSP-V1.00";

    struct Result {
        int type;
        int value;
        qint64 atMs;
        QString path;  // of a transfer's result
        int flag = 0;
        int updatesBefore = 0;  // entries of updates handed over before it
    };
    // A request as the link handed it back to the executor.
    struct Returned {
        AmplifierFrame frame;
        QByteArray reply;
        int status;
        int writes;
    };
    struct Update {
        RequestData* data;
        qint64 atMs;
    };

    explicit DeviceLinkFixture(const VirtualDeviceRV278Executor::Timings& timings = {});
    ~DeviceLinkFixture() override;

    std::shared_ptr<SimulatedHidBackend> hid;
    std::shared_ptr<SimulatedAmplifier> amp;
    CommunicationManager* comm = nullptr;
    VirtualDeviceManager* device = nullptr;
    std::atomic<bool> inputView{false};

    qint64 nowMs() const { return m_clock.elapsed(); }
    void systemFunc(int type, int value = 0);
    // A system request that names a file (a transfer's).
    void systemFunc(int type, const QString& path);
    void send(RequestData* data);
    RequestData* write(int moduleId, int payloadType, const QByteArray& payload);
    RequestData* read(int moduleId, int payloadType = 0, int byte0 = -1);

    // Delays for tests that open the link without the handshake: heartbeat
    // and connect check far away, so each frame is one the test asked for.
    static VirtualDeviceRV278Executor::Timings openOnly() { return {600000, 600000, 200, 500}; }
    // Points the worker at the amplifier (no connect attempt) and waits until
    // one read (the pure-processor switch) has been answered; the amplifier's log is then
    // cleared and the one reply stays in updates.
    bool openLink();
    static QByteArray floatBytes(float v);

    // Connects and waits for CONNECT_OK and the full read of the view.
    bool connectAndRead(int timeoutMs = 15000);

    // Every request handed back, in order.
    QList<Returned> returned() const;
    // With replies stamped (SimulatedAmplifier::setStampReplies): every
    // request handed back with a reply to a write not its own, described.
    // A request's writes are the ones after those of the requests handed
    // back before it. An acknowledgement with no stamp is not judged.
    QStringList foreignReplies() const;

    QList<Result> results;
    QList<Update> updates;
    int countResults(int type, int value = -1) const;
    // The values of every result of this type, in order (-1 and -2 too).
    QList<int> resultValues(int type) const;
    bool waitResult(int type, int value = -1, int timeoutMs = 10000) const;
    QList<AmplifierFrame> framesTo(quint8 hi, quint8 lo) const;
    // The frames after the first n of the log.
    QList<SimulatedAmplifier::Received> receivedSince(int n) const;

public slots:
    void on_updateUi(RequestData* data);
    void on_systemResult(SystemData* data);

private:
    QElapsedTimer m_clock;
    mutable QMutex m_returnedMutex;
    QList<Returned> m_returned;
};
