/*
 * Carries frames over a Bluetooth LE link that is built step by step through signals.
 * on_changeCommunicationInfo makes a controller and connects it; the connection starts service
 * discovery, each service found is asked for its details, and the first one holding the wanted
 * characteristic becomes the link. Only then is m_linkReady true and m_service set for writeFrame.
 * Incoming values pass through on_recvData to handleReply. dropController undoes all of it before
 * a new target is taken or the worker is released.
 */
#include "communication/streams/CommunicationBleWorker.h"

#include <QBluetoothDeviceInfo>
#include <QDebug>
#include <QLowEnergyController>
#include <QLowEnergyDescriptor>
#include <QThread>

CommunicationBleWorker::CommunicationBleWorker(QObject* parent)
    : CommunicationStreamWorker(parent)
{
    // Queued connections copy their arguments into an event, which needs these types registered
    // with the meta-object system.
    qRegisterMetaType<QBluetoothUuid>("QBluetoothUuid");
    qRegisterMetaType<QLowEnergyService::ServiceState>("QLowEnergyService::ServiceState");
    qRegisterMetaType<QLowEnergyCharacteristic>("QLowEnergyCharacteristic");
}

CommunicationBleWorker::~CommunicationBleWorker()
{
    releaseTransport();
}

void CommunicationBleWorker::releaseTransport()
{
    stopTimers();
    dropController();
}

QBluetoothUuid CommunicationBleWorker::characteristicUuid()
{
    static const QBluetoothUuid uuid(QStringLiteral("{5d0c1a37-8f2e-4b6a-9c3d-2e7f10a4b855}"));
    return uuid;
}

// A frame of 45 bytes gives pieces of 20, 20 and 5 bytes; an empty frame gives none.
QVector<QByteArray> CommunicationBleWorker::splitIntoPieces(const QByteArray& frame)
{
    QVector<QByteArray> pieces;
    for (int at = 0; at < frame.size(); at += PIECE_SIZE)
        pieces.append(frame.mid(at, PIECE_SIZE));
    return pieces;
}

void CommunicationBleWorker::on_startThread()
{
    qDebug() << "******************************com thread = " << QThread::currentThreadId();
    startSendTimer();
}

void CommunicationBleWorker::dropController()
{
    // m_service only borrows an object owned by m_services, so it is cleared before the list is
    // deleted and cannot be left dangling.
    m_linkReady = false;
    m_service = nullptr;
    m_characteristic = QLowEnergyCharacteristic();
    qDeleteAll(m_services);
    m_services.clear();
    if (m_controller) {
        m_controller->disconnect(this);
        delete m_controller;
        m_controller = nullptr;
    }
}

void CommunicationBleWorker::on_changeCommunicationInfo(void* info)
{
    auto* device = static_cast<QBluetoothDeviceInfo*>(info);
    dropController();
    // A null info ends here with the old link already torn down, and so serves as a plain
    // disconnect.
    if (!device)
        return;
    m_controller = QLowEnergyController::createCentral(*device);
    delete device;
    // The signals are connected before connectToDevice so that no step of the discovery chain is
    // missed.
    connect(m_controller, &QLowEnergyController::serviceDiscovered, this,
            &CommunicationBleWorker::on_serviceDiscovered, Qt::QueuedConnection);
    // The characteristic lies in one of the device's services: look at them
    // all once the link is up.
    connect(m_controller, &QLowEnergyController::connected, m_controller,
            &QLowEnergyController::discoverServices);
    m_controller->connectToDevice();
}

void CommunicationBleWorker::on_serviceDiscovered(QBluetoothUuid uuid)
{
    // The slot is queued, so the controller may have been dropped after the signal was sent.
    if (!m_controller)
        return;
    QLowEnergyService* service = m_controller->createServiceObject(uuid);
    if (!service)
        return;
    // The service object is created without a parent; this list is what lets dropController delete
    // it.
    m_services.append(service);
    connect(service, &QLowEnergyService::stateChanged, this,
            &CommunicationBleWorker::on_serviceStateChanged, Qt::QueuedConnection);
    service->discoverDetails();
}

void CommunicationBleWorker::on_serviceStateChanged(QLowEnergyService::ServiceState status)
{
    // All services share this slot, so the sender tells which one changed. Once a link is ready,
    // later services are ignored and the first match stays in use.
    auto* service = qobject_cast<QLowEnergyService*>(sender());
    if (!service || status != QLowEnergyService::ServiceDiscovered || m_linkReady)
        return;
    const QLowEnergyCharacteristic characteristic = service->characteristic(characteristicUuid());
    if (!characteristic.isValid())
        return;
    const QLowEnergyDescriptor config = characteristic.descriptor(
        QBluetoothUuid::ClientCharacteristicConfiguration);
    if (!config.isValid())
        return;
    m_service = service;
    m_characteristic = characteristic;
    m_linkReady = true;
    connect(service, &QLowEnergyService::characteristicChanged, this,
            &CommunicationBleWorker::on_recvData, Qt::QueuedConnection);
}

void CommunicationBleWorker::writeFrame(const QByteArray& bytes)
{
    if (!m_service)
        return;
    // The pieces go out in frame order and without a response, so nothing here tells whether one
    // arrived.
    for (const QByteArray& piece : splitIntoPieces(bytes))
        m_service->writeCharacteristic(m_characteristic, piece,
                                       QLowEnergyService::WriteWithoutResponse);
}

void CommunicationBleWorker::on_recvData(const QLowEnergyCharacteristic& characteristic,
                                         const QByteArray& value)
{
    // A service may report changes of its other characteristics too; their values must not be
    // taken for replies.
    if (characteristic.uuid() != characteristicUuid())
        return;
    handleReply(value);
}
