#pragma once

#include "communication/CommunicationStreamWorker.h"

#include <QBluetoothUuid>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyService>
#include <QVector>

class QLowEnergyController;

// Bluetooth LE transport over one vendor-defined characteristic; frames go
// out as writes without response in pieces of 20 bytes. info of
// on_changeCommunicationInfo: a heap QBluetoothDeviceInfo, deleted once read.
class CommunicationBleWorker : public CommunicationStreamWorker {
    Q_OBJECT
public:
    static constexpr int PIECE_SIZE = 20;

    explicit CommunicationBleWorker(QObject* parent = nullptr);
    ~CommunicationBleWorker() override;

    bool isConnected() override { return false; }
    void releaseTransport() override;

    static QBluetoothUuid characteristicUuid();
    // Every full piece in order, then the remainder if any.
    static QVector<QByteArray> splitIntoPieces(const QByteArray& frame);

public slots:
    void on_startThread() override;
    void on_changeCommunicationInfo(void* info) override;
    void on_serviceDiscovered(QBluetoothUuid uuid);
    void on_serviceStateChanged(QLowEnergyService::ServiceState status);
    void on_recvData(const QLowEnergyCharacteristic& characteristic, const QByteArray& value);

protected:
    bool isReady() const override { return m_linkReady; }
    void writeFrame(const QByteArray& bytes) override;
    bool logsSendTick() const override { return true; }
    bool ignoresKeepAlive() const override { return true; }

private:
    void dropController();

    QLowEnergyController* m_controller = nullptr;
    QVector<QLowEnergyService*> m_services;
    QLowEnergyService* m_service = nullptr;
    QLowEnergyCharacteristic m_characteristic;
    bool m_linkReady = false;
};
