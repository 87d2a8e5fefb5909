/*
 * Carries frames over a serial port and keeps a list of the ports present. on_startThread starts
 * the periodic scan and the send timer; on_changeCommunicationInfo replaces the current port with
 * a newly opened one. Frames leave through writeFrame once isReady holds, and received bytes go
 * from on_recvMessage to handleReply.
 */
#include "communication/streams/CommunicationComWorker.h"

#include <QDebug>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>
#include <QTimer>

CommunicationComWorker::CommunicationComWorker(QObject* parent)
    : CommunicationStreamWorker(parent)
{
}

CommunicationComWorker::~CommunicationComWorker()
{
    releaseTransport();
}

void CommunicationComWorker::releaseTransport()
{
    stopTimers();
    // The pointers are reset after deletion, so a second release, such as the one from the
    // destructor, finds nothing left to free.
    delete m_scanTimer;
    m_scanTimer = nullptr;
    deleteQueue();
    if (m_port && m_port->isOpen())
        m_port->close();
    delete m_port;
    m_port = nullptr;
}

void CommunicationComWorker::on_startThread()
{
    qDebug() << "******************************com thread = " << QThread::currentThreadId();
    if (!m_scanTimer) {
        // The timer has no parent and is freed by releaseTransport. It belongs to the thread that
        // runs this slot.
        m_scanTimer = new QTimer;
        m_scanTimer->setInterval(SCAN_MS);
        connect(m_scanTimer, &QTimer::timeout, this, &CommunicationComWorker::on_scanPorts,
                Qt::QueuedConnection);
    }
    // Scans at once, as the timer would leave the list empty for its first 10 seconds.
    on_scanPorts();
    m_scanTimer->start();
    startSendTimer();
}

void CommunicationComWorker::on_scanPorts()
{
    m_portNames.clear();
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports)
        m_portNames << port.portName();
}

void CommunicationComWorker::on_changeCommunicationInfo(void* info)
{
    auto* name = static_cast<QString*>(info);
    // With a null info the last port name is kept and that port is opened again.
    if (name) {
        m_portName = *name;
        delete name;
    }
    if (m_port) {
        m_port->clear(QSerialPort::AllDirections);
        m_port->close();
        // The old port is deleted later by the event loop, while m_port is cleared at once so that
        // nothing here uses it again.
        m_port->deleteLater();
        m_port = nullptr;
    }
    m_port = new QSerialPort;
    m_port->setPortName(m_portName);
    m_port->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_port->setReadBufferSize(1024);
    // After a failed open the port object stays but is not open, so isReady is false until another
    // call of this slot succeeds.
    if (m_port->open(QIODevice::ReadWrite)) {
        connect(m_port, &QSerialPort::readyRead, this, &CommunicationComWorker::on_recvMessage,
                Qt::QueuedConnection);
        qDebug() << "打开串口成功";
    } else {
        qDebug() << m_portName << "打开失败!";
    }
}

bool CommunicationComWorker::isReady() const
{
    return m_port && m_port->isOpen();
}

void CommunicationComWorker::writeFrame(const QByteArray& bytes)
{
    // Does not test m_port: isReady must hold before this is called.
    m_port->write(bytes);
}

void CommunicationComWorker::on_recvMessage()
{
    if (!m_port)
        return;
    const QByteArray bytes = m_port->readAll();
    // Several queued signals can be waiting; the first call reads everything and the later ones
    // find nothing.
    if (bytes.isEmpty())
        return;
    handleReply(bytes);
}
