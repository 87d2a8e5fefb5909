#pragma once

#include "communication/records/SystemRequest.h"

#include <QObject>
#include <QString>

class CommunicationExecutor;

// Process-wide entry to the transport layer (GUI thread). The device executor
// may call changeCommunicationInfo, closeCommunication, connectState and
// keptReplyMs from its own thread: the first two only emit queued signals,
// the others read the worker's state (the link state an atomic, the kept
// counts under the worker's queue lock).
class CommunicationManager : public QObject {
    Q_OBJECT
public:
    static CommunicationManager* instance();
    ~CommunicationManager() override;

    bool selectCommunication(int type);
    int selectedType() const;
    // info: heap record for the worker (HidConnectionInfo for USB HID), which
    // the worker deletes once read. The text is not used.
    void changeCommunicationInfo(QString text, void* info);
    void closeCommunication();
    int connectState() const;
    // See CommunicationWorker::keptReplyMs.
    int keptReplyMs() const;
    bool isConnected() const;

    CommunicationExecutor* executor() const { return m_executor; }

signals:
    void evt_recvMessage(SystemRequest* request);
    void evt_sendPacket(void* requestData);
    void evt_logger(QString str);
    // See CommunicationWorker::evt_linkSettled.
    void evt_linkSettled(int request, int state);
    void evt_startExecutorThread();

private:
    CommunicationManager();

    CommunicationExecutor* m_executor;
};
