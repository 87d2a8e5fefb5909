#pragma once

#include "communication/records/SystemRequest.h"

#include <QList>
#include <QObject>

// A transport: takes SystemRequest records, sends their frames and hands each
// one back (answered, given up or flushed) with evt_recvMessage. Runs in the
// communication thread made by CommunicationExecutor; it is deleted only after
// that thread has finished. It owns the requests in its queue.
class CommunicationWorker : public QObject {
    Q_OBJECT
public:
    explicit CommunicationWorker(QObject* parent = nullptr);
    ~CommunicationWorker() override;

    virtual bool isConnected() = 0;
    virtual int connectState() = 0;
    // How long a request queued now may wait for earlier writes' replies
    // before it is written (0: it goes at once).
    virtual int keptReplyMs() { return 0; }

    // Called in the worker's own thread as that thread ends (its event loop
    // has stopped): transports drop their Qt device objects here, in the
    // thread they belong to. The destructor calls it again; it must be
    // idempotent.
    virtual void releaseTransport() {}

public slots:
    virtual void on_startThread() = 0;
    virtual void on_sendPacket(void* requestData) = 0;
    virtual void on_changeCommunicationInfo(void* info) = 0;
    virtual void on_closeCommunication() = 0;

signals:
    void evt_recvMessage(SystemRequest* request);
    void evt_logger(QString str);
    // A re-target (on_changeCommunicationInfo) is over: state is the
    // WorkerLinkState it left, request the number its info carried. Only
    // transports that report a link state emit it.
    void evt_linkSettled(int request, int state);

protected:
    // Deletes every queued request with its RequestData.
    void deleteQueue();

    QList<SystemRequest*> sendQueue;
};
