#pragma once

#include "communication/records/SystemRequest.h"

#include <QObject>
#include <QVector>

class CommunicationWorker;
class CommunicationWorkerFactory;
class QThread;

// Owns the selected transport worker and the thread it runs in; relays
// frames to the worker and requests back, all through queued signals.
class CommunicationExecutor : public QObject {
    Q_OBJECT
public:
    explicit CommunicationExecutor(QObject* parent = nullptr);
    ~CommunicationExecutor() override;

    // Replaces the worker by a new one of this CommunicationType; an unknown
    // type keeps the current worker. Always true.
    bool selectCommunication(int type);
    int selectedType() const { return m_selectedType; }
    CommunicationWorker* worker() const { return m_worker; }

    void changeCommunicationInfo(void* info);
    void closeCommunication();
    int connectState() const;
    int keptReplyMs() const;
    bool isConnected() const;

public slots:
    void on_startExecutorThread();

signals:
    void evt_recvMessage(SystemRequest* request);
    void evt_logger(QString str);
    void evt_linkSettled(int request, int state);
    void evt_startWorkThread();
    void evt_sendPacket(void* requestData);
    void evt_changeCommunicationInfo(void* info);
    void evt_closeCommunication();

private:
    void retireWorker();

    int m_selectedType = 0;
    CommunicationWorker* m_worker = nullptr;
    QThread* m_thread = nullptr;
    QVector<CommunicationWorkerFactory*> m_factories;
    bool m_streamsLoaded = false;
};
