/*
 * Sets the contract between the device manager and a concrete executor: records arrive in slots as
 * bare pointers and leave through signals the same way.
 */
#pragma once
// Base of the device executors: the module table and the operations the
// device manager reaches through queued signals.
#include <QList>
#include <QObject>

struct RequestData;
struct SystemData;
class SystemRequest;
class VNDeviceAttribute;

class VirtualDeviceExecutor : public QObject {
    Q_OBJECT
public:
    explicit VirtualDeviceExecutor(QObject* parent = nullptr);
    ~VirtualDeviceExecutor() override;

    virtual void buildModuleTable() = 0;
    virtual void rebuildModuleTable() = 0;
    virtual VNDeviceAttribute* findModule(int moduleId) const = 0;
    virtual void sendRequest(RequestData* data, int delayMs) = 0;

public slots:
    // The default argument also gives the slot a one-argument signature, which the manager's
    // string-based connect relies on.
    virtual void on_dataChanged(RequestData* data, bool limitFlag = false) = 0;
    virtual bool on_systemFunc(SystemData* data, bool isEmit) = 0;
    virtual void on_startThread() = 0;
    virtual void on_recvMsg(SystemRequest* request) = 0;

signals:
    void evt_updateUi(RequestData* data);
    void evt_systemResult(SystemData* data);
    // Typed void*, so a receiver has to cast it back to SystemRequest.
    void evt_sendMsg(void* request);

protected:
    QList<VNDeviceAttribute*> m_moduleTable;
};
