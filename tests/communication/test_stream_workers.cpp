/*
 * Drives CommunicationExecutor over its serial and TCP links against a far end the test itself
 * plays: a pseudo-terminal for serial, a local QTcpServer for TCP. A test selects the link type,
 * hands over the connection info, then sends a frame with send(); the far end checks the bytes
 * that arrive and writes an answer or stays silent. The finished request comes back through
 * evt_recvMessage to the collector m_back, where status, reply bytes and write count are read.
 * init() and cleanup() give each test its own executor and collector.
 */
#include "communication/CommunicationExecutor.h"
#include "communication/CommunicationWorker.h"
#include "communication/records/CommunicationType.h"
#include "communication/records/SystemRequestStatus.h"
#include "communication/records/TcpConnectionInfo.h"
#include "tests/support/AmplifierFrame.h"
#include "tests/support/RequestCollector.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QByteArray CONNECT = QByteArray::fromHex("E0A20500B7000311AB");
const QByteArray VOLUME = QByteArray::fromHex("E0A20800B7000C000020C184");  // -10 dB
// The last five bytes equal CONNECT's, yet the tests expect this as the reply to VOLUME: the
// stream links are not asked to pair a reply with its request by content.
const QByteArray ACK = QByteArray::fromHex("EEBB0400B7000311AB");

QByteArray bytes(const SystemRequest* r)
{
    return QByteArray(reinterpret_cast<const char*>(r->replyData()), r->replyLength());
}

// The far end of a pseudo-terminal pair: what the serial worker writes to
// the slave side arrives here.
class PtyPeer {
public:
    // If openpty() fails, both descriptors stay -1 and ok() is false. Raw mode stops the terminal
    // layer from echoing or altering bytes: with flow control on, the 0x11 in CONNECT would be
    // taken as XON and never arrive. The master is non-blocking so that the loop in read() ends
    // once nothing is left, instead of hanging the event loop.
    PtyPeer()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) {
            m_name = QString::fromLocal8Bit(name);
            termios raw {};
            tcgetattr(m_master, &raw);
            cfmakeraw(&raw);
            tcsetattr(m_master, TCSANOW, &raw);
            fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PtyPeer()
    {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    bool ok() const { return m_master >= 0; }
    QString slaveName() const { return m_name; }

    // Collects what arrives until n bytes are there or the time is up.
    QByteArray read(int n, int timeoutMs = 5000)
    {
        const bool complete = QTest::qWaitFor([&] {
            char buf[512];
            ssize_t got;
            while ((got = ::read(m_master, buf, sizeof buf)) > 0)
                m_pending.append(buf, int(got));
            return m_pending.size() >= n;
        }, timeoutMs);
        // A timeout is not an error here: the caller gets the fewer bytes that came and compares
        // them itself. Bytes beyond n stay in m_pending for the next call.
        Q_UNUSED(complete)
        const QByteArray out = m_pending.left(n);
        m_pending.remove(0, out.size());
        return out;
    }
    void write(const QByteArray& data) { QCOMPARE(::write(m_master, data.constData(), size_t(data.size())), ssize_t(data.size())); }

private:
    int m_master = -1;
    // Held open although the test never reads it: on Linux the master reports an error once no
    // slave descriptor is open, for instance before the worker opens the device.
    int m_slave = -1;
    QString m_name;
    QByteArray m_pending;
};

}

class TestStreamWorkers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void serialFrameAndReplyByteForByte();
    void serialUnansweredFrameIsWrittenFourTimes();
    void tcpFrameAndReplyByteForByte();
    void tcpKeepAliveAnswersNothing();
    void tcpLostLinkIsNotRetriedAtOnce();

private:
    void startTcp(QTcpServer& server, QTcpSocket** peer);
    void send(const QByteArray& frame)
    {
        emit m_executor->evt_sendPacket(RequestCollector::makeRequest(frame));
    }

    std::unique_ptr<CommunicationExecutor> m_executor;
    std::unique_ptr<RequestCollector> m_back;
};

void TestStreamWorkers::init()
{
    m_back = std::make_unique<RequestCollector>();
    m_executor = std::make_unique<CommunicationExecutor>();
    connect(m_executor.get(), &CommunicationExecutor::evt_recvMessage, m_back.get(),
            &RequestCollector::on_recvMessage);
}

// The executor goes first so that no new results appear, then results still queued are delivered
// while the collector exists, since Qt discards events posted to a destroyed object. Left to the
// destructor the order would be reversed, because m_back is declared last.
void TestStreamWorkers::cleanup()
{
    m_executor.reset();
    QCoreApplication::sendPostedEvents();
    m_back.reset();
}

void TestStreamWorkers::serialFrameAndReplyByteForByte()
{
    PtyPeer pty;
    QVERIFY(pty.ok());
    m_executor->selectCommunication(COMMUNICATION_TYPE_SERIAL);
    m_executor->changeCommunicationInfo(new QString(pty.slaveName()));
    send(VOLUME);
    QCOMPARE(pty.read(VOLUME.size()), VOLUME);
    pty.write(ACK);
    QVERIFY(m_back->waitFor(1));
    QCOMPARE(m_back->at(0)->status(), int(COMMUNICATION_OK));
    QCOMPARE(bytes(m_back->at(0)), ACK);
    // A slow test thread may have let the frame go out again meanwhile: only
    // whole repeats of it.
    const QByteArray again = pty.read(4 * VOLUME.size(), 200);
    // The division rounds down, so a broken frame shows: 24 bytes match two repeats of the 12-byte
    // VOLUME, while 30 bytes are also compared with two repeats and fail. No bytes at all passes
    // as zero repeats.
    QCOMPARE(again, VOLUME.repeated(again.size() / VOLUME.size()));
    // The next request goes out after the reply, unchanged.
    send(CONNECT);
    QCOMPARE(pty.read(CONNECT.size()), CONNECT);
}

void TestStreamWorkers::serialUnansweredFrameIsWrittenFourTimes()
{
    PtyPeer pty;
    QVERIFY(pty.ok());
    m_executor->selectCommunication(COMMUNICATION_TYPE_SERIAL);
    m_executor->changeCommunicationInfo(new QString(pty.slaveName()));
    send(CONNECT);
    // Four writes of 9 bytes, 36 in all, must arrive with nothing between them.
    QCOMPARE(pty.read(4 * CONNECT.size(), 10000), CONNECT.repeated(4));
    QVERIFY(m_back->waitFor(1));
    QCOMPARE(m_back->at(0)->status(), int(COMMUNICATION_ERROR_TIMEOUT));
    QCOMPARE(m_back->at(0)->sendCount(), 4);
    // 400 ms of silence after the request came back shows that no fifth write follows.
    QCOMPARE(pty.read(1, 400), QByteArray());
}

// Port 0 lets the system pick a free port. A check that fails before the socket is taken returns
// from this helper only and leaves *peer null, which is why callers verify peer before using it.
// The socket belongs to the server, so the server must outlive its use.
void TestStreamWorkers::startTcp(QTcpServer& server, QTcpSocket** peer)
{
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    m_executor->selectCommunication(COMMUNICATION_TYPE_TCP);
    m_executor->changeCommunicationInfo(new TcpConnectionInfo{QStringLiteral("127.0.0.1"),
                                                              server.serverPort()});
    QVERIFY(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    *peer = server.nextPendingConnection();
    QTRY_VERIFY_WITH_TIMEOUT(m_executor->isConnected(), 5000);
}

void TestStreamWorkers::tcpFrameAndReplyByteForByte()
{
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    startTcp(server, &peer);
    QVERIFY(peer);
    // The peer answers as soon as the frame is in.
    QByteArray seen;
    connect(peer, &QTcpSocket::readyRead, peer, [&] {
        const bool first = seen.isEmpty();
        seen += peer->readAll();
        if (first)
            peer->write(ACK);
    });
    send(VOLUME);
    QVERIFY(m_back->waitFor(1));
    // Needed beside the next check, which an empty buffer would pass as zero repeats.
    QVERIFY(seen.startsWith(VOLUME));
    QCOMPARE(seen, VOLUME.repeated(seen.size() / VOLUME.size()));
    QCOMPARE(m_back->at(0)->status(), int(COMMUNICATION_OK));
    QCOMPARE(bytes(m_back->at(0)), ACK);
}

void TestStreamWorkers::tcpKeepAliveAnswersNothing()
{
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    startTcp(server, &peer);
    QVERIFY(peer);
    // Every write of the frame is met by the keep-alive alone: nothing answers it.
    const QByteArray keepAlive = QByteArray::fromHex("BE702200");
    connect(peer, &QTcpSocket::readyRead, peer, [&] {
        peer->readAll();
        peer->write(keepAlive);
    });
    send(VOLUME);
    QVERIFY(m_back->waitFor(1));
    QCOMPARE(m_back->at(0)->status(), int(COMMUNICATION_ERROR_TIMEOUT));
    QCOMPARE(m_back->at(0)->replyLength(), 0);

    // The same four bytes with a fifth are a reply.
    const QByteArray fiveBytes = QByteArray::fromHex("BE70220001");
    // Drops the keep-alive handler; otherwise both handlers would run on the next frame and the
    // keep-alive would be sent as well.
    peer->disconnect();
    connect(peer, &QTcpSocket::readyRead, peer, [&] {
        peer->readAll();
        peer->write(fiveBytes);
    });
    send(VOLUME);
    QVERIFY(m_back->waitFor(2));
    QCOMPARE(m_back->at(1)->status(), int(COMMUNICATION_OK));
    QCOMPARE(bytes(m_back->at(1)), fiveBytes);
}

void TestStreamWorkers::tcpLostLinkIsNotRetriedAtOnce()
{
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    startTcp(server, &peer);
    QVERIFY(peer);
    peer->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(!m_executor->isConnected(), 5000);
    // The port still listens: an immediate retry would connect again at once.
    QTest::qWait(1500);
    // startTcp() already took the first connection, so a pending one here could only be a
    // reconnect. qWait() runs the event loop, so the server would have noticed it.
    QVERIFY(!server.hasPendingConnections());
    QVERIFY(!m_executor->isConnected());
}

QTEST_GUILESS_MAIN(TestStreamWorkers)
#include "test_stream_workers.moc"
