/*
 * Connects to a simulated amplifier through DeviceLinkFixture and judges the link by the
 * amplifier's log of received frames, checking their order and arrival times. The handshake test
 * runs once per view, since the input and output views ask for different reads after the version
 * check. The heartbeat test changes the amplifier's state and expects the new values back in the
 * fixture's updates.
 */
#include "communication/records/ConnectResult.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "tests/device/DeviceLinkFixture.h"
#include <QtTest>
#include <algorithm>
#include <cstring>

// The connect handshake, the full read and the heartbeat with the link's real delays.
class TestDeviceHandshake : public QObject {
    Q_OBJECT

    static int indexOf(const QList<SimulatedAmplifier::Received>& log, quint8 hi, quint8 lo, int from = 0,
                       int byte0 = -1)
    {
        for (int i = from; i < log.size(); ++i) {
            const AmplifierFrame& f = log[i].frame;
            // A negative byte0 accepts any payload. The cast matters for codes from 0x80 up: a
            // signed char holding 0x91 would compare as -111, not 145.
            if (f.addressHi == hi && f.addressLo == lo
                && (byte0 < 0 || (!f.payload.isEmpty() && quint8(f.payload[0]) == byte0)))
                return i;
        }
        return -1;
    }

private slots:
    // Qt Test runs the test of the same name once for each row added here.
    void handshakeAndFullRead_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::newRow("output view") << false;
        QTest::newRow("input view") << true;
    }

    void handshakeAndFullRead()
    {
        QFETCH(bool, inputView);
        DeviceLinkFixture f;
        f.inputView = inputView;
        const qint64 asked = f.nowMs();
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_OK, 8000));
        QCOMPARE(f.countResults(RESULT_SHOW_LOADING), 1);
        // okAt below is only the time of the match if the connection result came first, ahead of
        // the loading notice.
        QCOMPARE(f.results.first().type, int(RESULT_CONNECTION));
        const qint64 okAt = f.results.first().atMs;

        // The input view also reads code 0x00, but at the start, so only 0x91 marks its end.
        const int lastCode = inputView ? 0x91 : 0x00;
        QTRY_VERIFY_WITH_TIMEOUT(
            indexOf(f.amp->received(), 0x00, 0x04, 0, lastCode) >= 0
                && (inputView ? indexOf(f.amp->received(), 0x00, 0x04, indexOf(f.amp->received(), 0x00, 0x04, 0, 0x81), 0x91) >= 0
                              : indexOf(f.amp->received(), 0x00, 0x04, indexOf(f.amp->received(), 0x00, 0x04, 0, 0x06), 0x00) >= 0),
            8000);
        // A copy, so frames arriving later, such as heartbeats, cannot shift the indexes used
        // below.
        const auto log = f.amp->received();

        // The first probe is the connect command, sent as soon as the device
        // is open rather than on the first heartbeat tick 2000 ms later.
        const int connect = indexOf(log, 0x00, 0x03, 0, 0x11);
        QCOMPARE(connect, 0);
        QVERIFY2(log[connect].atMs - asked < 1900, qPrintable(QString::number(log[connect].atMs - asked)));
        // Its acknowledgement brings the version read.
        QCOMPARE(indexOf(log, 0x00, 0x09), 1);

        // One string per frame after the two checked above: the address in hex, then the first
        // payload byte if there is one. Address 00 04 with payload 81 becomes "0004/81".
        QStringList order;
        for (int i = 2; i < log.size(); ++i)
            order << QString(QByteArray(1, char(log[i].frame.addressHi)).toHex() + QByteArray(1, char(log[i].frame.addressLo)).toHex()
                             + (log[i].frame.payload.isEmpty() ? QByteArray() : "/" + log[i].frame.payload.left(1).toHex()));
        QStringList expected;
        int firstDelayed = 2;
        if (inputView) {
            expected << "0042" << "0038" << "00f0" << "0004/00";
            for (int c = 0x81; c <= 0x91; ++c)
                expected << "0004/" + QString::number(c, 16);
            // order[k] is log[k + 2], so index 4 is "00f0"; "0042" and "0038" are not held to the
            // delay.
            firstDelayed = 4;
        } else {
            expected << "0065";
            for (int c = 1; c <= 6; ++c)
                expected << "0004/0" + QString::number(c);
            expected << "0004/00";
        }
        // Frames after the expected ones are cut off, but a heartbeat in between would fail the
        // comparison.
        QCOMPARE(order.mid(0, expected.size()), expected);
        // The full read starts 500 ms after the match.
        QVERIFY2(log[firstDelayed].atMs - okAt >= 450, qPrintable(QString::number(log[firstDelayed].atMs - okAt)));

        // Every record went to the window; the input view's last read ends the loading.
        QTRY_VERIFY_WITH_TIMEOUT(f.updates.size() >= expected.size() - 0, 8000);
        QCOMPARE(f.countResults(RESULT_ALL_CHANNELS_READ), inputView ? 1 : 0);
    }

    void heartbeatWhileConnected()
    {
        DeviceLinkFixture f;
        QVERIFY(f.connectAndRead());
        // The simulator shares this state, so the three values change under its lock.
        f.amp->lock().lock();
        f.amp->state().sourceState = 2;
        f.amp->state().highPrioritySource = 1;
        f.amp->state().setMasterVolume(-9.5f);
        f.amp->lock().unlock();
        QTRY_VERIFY_WITH_TIMEOUT(f.framesTo(0x00, 0x15).size() >= 2, 9000);
        QList<qint64> beats;
        for (const auto& r : f.amp->received())
            if (r.frame.addressHi == 0 && r.frame.addressLo == 0x15)
                beats << r.atMs;
        QVERIFY2(beats[1] - beats[0] > 1700 && beats[1] - beats[0] < 2600, qPrintable(QString::number(beats[1] - beats[0])));
        QCOMPARE(f.framesTo(0x00, 0x15).first().raw.toHex(), QByteArray("e0a20400b00015a5"));

        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(f.updates.begin(), f.updates.end(), [](const auto& u) { return u.data->moduleId == 21; }), 5000);
        // Every heartbeat update is compared, so one answered before the change above would fail.
        for (const auto& u : f.updates) {
            if (u.data->moduleId != 21)
                continue;
            QCOMPARE(u.data->replyKind, 28);
            QCOMPARE(int(u.data->payload[1]), 2);
            QCOMPARE(int(u.data->payload[2]), 1);
            float v;
            // Copied because a float at payload offset 3 need not be aligned.
            std::memcpy(&v, u.data->payload + 3, 4);
            QCOMPARE(v, -9.5f);
        }
    }

};

QTEST_GUILESS_MAIN(TestDeviceHandshake)
#include "test_device_handshake.moc"
