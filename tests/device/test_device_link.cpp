#include "communication/records/ConnectResult.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "tests/device/DeviceLinkFixture.h"
#include <QtTest>
#include <algorithm>
#include <cstring>

// Connection, heartbeat and version check against the simulated amplifier.
class TestDeviceLink : public QObject {
    Q_OBJECT

    using Timings = VirtualDeviceRV278Executor::Timings;
    // For cases that do not measure the link's own delays.
    static Timings quick() { return Timings{800, 1900, 200, 50}; }

private slots:
    void versionIsChecked_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("result");
        QTest::newRow("tail of the expected text") << QByteArray("V1.00") << int(CONNECT_OK);
        QTest::newRow("other version") << QByteArray("V2.00") << int(CONNECT_VERSION_MISMATCH);
        QTest::newRow("other case") << QByteArray("v1.00") << int(CONNECT_VERSION_MISMATCH);
        QTest::newRow("empty text") << QByteArray() << int(CONNECT_VERSION_MISMATCH);
    }

    void versionIsChecked()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, result);
        DeviceLinkFixture f(quick());
        f.amp->setFirmwareVersion(version);
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.waitResult(RESULT_CONNECTION, -1, 8000));
        QCOMPARE(f.results.first().value, result);
        if (result == CONNECT_OK)
            return;
        // Heartbeat stopped and the link closed: nothing more goes out.
        const int frames = f.amp->frameCount();
        QTest::qWait(1000);
        QCOMPARE(f.amp->frameCount(), frames);
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
        QCOMPARE(f.countResults(RESULT_SHOW_LOADING), 0);
    }

    void silentAmplifierGivesOneResult()
    {
        DeviceLinkFixture f(quick());
        f.amp->setSilent(true);
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_NO_REPLY, 8000));
        // Four writes of the connect command, then the 1900 ms check passes by.
        QTest::qWait(2200);
        QCOMPARE(f.framesTo(0x00, 0x03).size(), 4);
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
        QCOMPARE(f.amp->frameCount(), 4);  // heartbeat stopped
    }

    void lostLinkWhileConnected()
    {
        DeviceLinkFixture f(quick());
        QVERIFY(f.connectAndRead());
        f.amp->setSilent(true);
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_NO_REPLY, 8000));
        QTest::qWait(800);
        QCOMPARE(f.countResults(RESULT_CONNECTION, CONNECT_NO_REPLY), 1);
        QCOMPARE(f.countResults(RESULT_DISCONNECTED), 0);
    }

    void checkOfAnOlderAttemptIsIgnored()
    {
        DeviceLinkFixture f;
        f.amp->setSilent(true);
        f.systemFunc(SYSTEM_CONNECT, 0);
        QVERIFY(f.amp->waitForFrames(1, 5000));
        // A second connect while the first command waits: its check at 1900 ms
        // must not end the new attempt.
        f.systemFunc(SYSTEM_CONNECT, 0);
        QTest::qWait(50);
        f.amp->setSilent(false);
        QVERIFY(f.waitResult(RESULT_CONNECTION, CONNECT_OK, 8000));
        QCOMPARE(f.countResults(RESULT_CONNECTION), 1);
    }

    void userDisconnect_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("acknowledged") << false;
        QTest::newRow("unanswered") << true;
    }

    void userDisconnect()
    {
        QFETCH(bool, silent);
        DeviceLinkFixture f(quick());
        QVERIFY(f.connectAndRead());
        f.amp->setSilent(silent);
        const int before = f.amp->frameCount();
        f.systemFunc(SYSTEM_DISCONNECT);
        QVERIFY(f.waitResult(RESULT_DISCONNECTED, -1, 6000));
        QTest::qWait(2500);
        // The disconnect command races the close of the link; when it goes
        // out it is the plain 0xAA write.
        for (const auto& r : f.receivedSince(before))
            if (r.frame.addressLo == 0x03)
                QCOMPARE(r.frame.raw.toHex(), QByteArray("e0a20500b70003aa44"));
        QCOMPARE(f.countResults(RESULT_DISCONNECTED), 1);
        QCOMPARE(f.countResults(RESULT_CONNECTION, CONNECT_NO_REPLY), 0);
        QCOMPARE(f.countResults(RESULT_CONNECTION, CONNECT_NOT_FOUND), 0);
    }

    void noAmplifierOnlyProbes()
    {
        DeviceLinkFixture f(quick());
        f.hid->unplug(f.amp);
        f.systemFunc(SYSTEM_CONNECT, 0);
        QTest::qWait(1200);
        QCOMPARE(f.amp->frameCount(), 0);
        QVERIFY(f.results.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeviceLink)
#include "test_device_link.moc"
