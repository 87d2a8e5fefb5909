/*
 * Declares a worker that owns one serial port and one scan timer, both created on demand and freed
 * by releaseTransport. The port name outlives the port object, so the same port can be opened
 * again.
 */
#pragma once

#include "communication/CommunicationStreamWorker.h"

#include <QStringList>

class QSerialPort;
class QTimer;

// Serial transport at 115200 8N1 without flow control. info of
// on_changeCommunicationInfo: a heap QString with the port name, deleted
// once read.
class CommunicationComWorker : public CommunicationStreamWorker {
    Q_OBJECT
public:
    static constexpr int SCAN_MS = 10000;

    explicit CommunicationComWorker(QObject* parent = nullptr);
    ~CommunicationComWorker() override;

    bool isConnected() override { return false; }
    void releaseTransport() override;
    // The names found by the latest scan, which may be up to SCAN_MS old.
    const QStringList& portNames() const { return m_portNames; }

public slots:
    void on_startThread() override;
    void on_changeCommunicationInfo(void* info) override;
    void on_scanPorts();
    void on_recvMessage();

protected:
    bool isReady() const override;
    void writeFrame(const QByteArray& bytes) override;
    bool logsEmptyQueue() const override { return true; }
    bool logsSendTick() const override { return true; }

private:
    // Null before the first target and after a release. A non-null port may still be closed, which
    // is why isReady tests both.
    QSerialPort* m_port = nullptr;
    QTimer* m_scanTimer = nullptr;
    QString m_portName;
    QStringList m_portNames;
};
