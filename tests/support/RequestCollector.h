#pragma once

#include "communication/records/SystemRequest.h"

#include <QList>
#include <QObject>

// Receives the SystemRequest records a transport hands back and owns them:
// whatever is still held when the collector goes is deleted with its
// RequestData. Connect a worker's, executor's or manager's evt_recvMessage
// to on_recvMessage.
class RequestCollector : public QObject {
    Q_OBJECT
public:
    explicit RequestCollector(QObject* parent = nullptr) : QObject(parent) {}
    ~RequestCollector() override;

    const QList<SystemRequest*>& requests() const { return m_requests; }
    int count() const { return m_requests.size(); }
    SystemRequest* at(int i) const { return m_requests.at(i); }
    // Waits, processing events, until n requests have come back.
    bool waitFor(int n, int timeoutMs = 10000) const;
    void clear();

    // A request for a frame (the RequestData's command and address bytes are
    // taken from the frame), owned by the caller until it is sent.
    static SystemRequest* makeRequest(const QByteArray& frame, int delayMs = 0);

public slots:
    void on_recvMessage(SystemRequest* request);

private:
    QList<SystemRequest*> m_requests;
};
