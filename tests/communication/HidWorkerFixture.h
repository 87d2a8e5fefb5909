/*
 * Gives each test function a fresh backend, reply collector and executor, with the USB HID worker
 * already selected. A suite plugs an amplifier into the backend, calls connectTo, sends frames
 * through the executor's signal and finds the answers in the collector. Teardown runs from the
 * sender to the receiver, so that nothing is emitted to an object already gone.
 */
#pragma once
// The USB HID transport in its own thread, as the program runs it, with
// simulated amplifiers behind the HID layer. The suites derive from it; Qt
// Test runs init and cleanup around each of their functions.
#include "communication/CommunicationExecutor.h"
#include "communication/records/CommunicationType.h"
#include "communication/records/HidConnectionInfo.h"
#include "communication/records/WorkerLinkState.h"
#include "tests/support/AmplifierFrame.h"
#include "tests/support/RequestCollector.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"

#include <QtTest>

#include <memory>

class HidWorkerFixture : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The backend must be in place before a worker is selected, since the worker reaches its
        // devices through it.
        m_hid = SimulatedHidBackend::install();
        m_back = std::make_unique<RequestCollector>();
        m_executor = std::make_unique<CommunicationExecutor>();
        connect(m_executor.get(), &CommunicationExecutor::evt_recvMessage, m_back.get(),
                &RequestCollector::on_recvMessage);
        m_executor->selectCommunication(COMMUNICATION_TYPE_USB_HID);
    }

    void cleanup()
    {
        // The executor goes first, while the backend its worker uses and the collector it reports
        // to still exist.
        m_executor.reset();
        // Delivers what was already queued for this thread while the collector can still receive
        // it.
        QCoreApplication::sendPostedEvents();
        m_back.reset();
        SimulatedHidBackend::uninstall();
        m_hid.reset();
    }

protected:
    static inline const QByteArray HEARTBEAT = QByteArray::fromHex("E0A20400B00015A5");
    static inline const QByteArray CONNECT = QByteArray::fromHex("E0A20500B7000311AB");

    static QByteArray bytes(const quint8* data, int n)
    {
        return QByteArray(reinterpret_cast<const char*>(data), n);
    }

    // Replies carry the number of the frame they answer as their last byte.
    static void tagReplies(SimulatedAmplifier* amp)
    {
        // Command 0xB7 is treated as a write and acknowledged with the result of applying it. Any
        // other command is answered with data from the amplifier's state.
        amp->addFrameHandler([amp](const AmplifierFrame& f, QList<QByteArray>* replies) {
            QByteArray reply;
            if (f.command == 0xB7) {
                reply = amp->acknowledgement(f, amp->state().applyWrite(f));
            } else {
                int channel = -1;
                const QByteArray data = amp->state().readData(f, &channel);
                reply = amp->dataReply(f, data, channel);
            }
            // The cast to char keeps the low eight bits, so the tags repeat after 256 frames.
            replies->append(reply.append(char(amp->frameCount() - 1)));
            return true;
        });
    }

    // Waits for the state to leave LINK_IDLE, which need not mean that the link is open. A suite
    // that relies on an open link should check state() for LINK_OPEN.
    void connectTo(int index = 0)
    {
        m_executor->changeCommunicationInfo(new HidConnectionInfo{0x5555, 0x1234, index});
        QTRY_VERIFY_WITH_TIMEOUT(state() != LINK_IDLE, 5000);
    }

    // Returns without waiting for an answer; the caller waits on m_back.
    void send(const QByteArray& frame, int delayMs = 0)
    {
        emit m_executor->evt_sendPacket(RequestCollector::makeRequest(frame, delayMs));
    }

    int state() const { return m_executor->connectState(); }

    std::shared_ptr<SimulatedHidBackend> m_hid;
    std::unique_ptr<CommunicationExecutor> m_executor;
    std::unique_ptr<RequestCollector> m_back;
};
