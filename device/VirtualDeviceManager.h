#pragma once
// Owner of the device executor and its thread; relays everything between the
// main window, the executor and the communication manager by queued signals.
#include <QObject>

struct RequestData;
struct SystemData;
class SystemRequest;
class QThread;
class VirtualDeviceRV278Executor;

class VirtualDeviceManager : public QObject {
    Q_OBJECT
public:
    static VirtualDeviceManager* instance();
    ~VirtualDeviceManager() override;

    // Stops the executor's timers, ends the device thread, waits for it and
    // deletes the executor. Call before the communication manager goes; later
    // replies are deleted here. Safe to call twice; the destructor calls it.
    void stopDeviceThread();

    QThread* deviceThread() const { return m_thread; }
    VirtualDeviceRV278Executor* executor() const { return m_executor; }

    // A user's edit, from the window's thread: stamped with the view on
    // screen now, then queued to the executor.
    void postEdit(RequestData* data);

signals:
    void evt_updateUi(RequestData* data);
    void evt_systemResult(SystemData* data);
    void evt_sendMsg(void* request);
    void evt_startThread();
    void evt_dataChanged(RequestData* data);
    void evt_systemFunc(SystemData* data, bool isEmit);
    void evt_recvMsg(SystemRequest* request);

private:
    VirtualDeviceManager();

    VirtualDeviceRV278Executor* m_executor = nullptr;
    QThread* m_thread = nullptr;
};
