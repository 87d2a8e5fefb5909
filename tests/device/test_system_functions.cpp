/*
 * Drives system functions through a device link and compares the frames that reach the simulated
 * amplifier. wire() shortens the frames to strings, so a whole read can be checked for content and
 * order against a list. The read tests open the link first, then wait for the expected number of
 * frames. The last test leaves the link unopened and looks at log lines and results instead.
 */
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "device/VirtualDeviceManager.h"
#include "tests/device/DeviceLinkFixture.h"
#include <QMutex>
#include <QtTest>

namespace {
QStringList g_log;
QMutex g_logLock;  // lines come from every thread of the link
void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    QMutexLocker lock(&g_logLock);
    g_log << text;
}
}  // namespace

// System functions and the full reads they start.
class TestSystemFunctions : public QObject {
    Q_OBJECT

    static QStringList wire(const DeviceLinkFixture& f)
    {
        QStringList out;
        for (const AmplifierFrame& fr : f.amp->frames()) {
            // A frame to 00 04 whose payload starts with 1 becomes "0004/01"; without a payload
            // the address stands alone, as in "0065". The quint8 cast keeps a byte such as 0x81
            // from being sign-extended when it is passed on.
            QString s = QString::asprintf("%02x%02x", fr.addressHi, fr.addressLo);
            if (!fr.payload.isEmpty())
                s += QString::asprintf("/%02x", quint8(fr.payload[0]));
            out << s;
        }
        return out;
    }

    static QStringList outputRead()
    {
        // Eight frames, which is why the tests wait for 8, or 16 for two reads. The 00 request
        // comes last here, but before the channels in the pass-setting read.
        return {"0065", "0004/01", "0004/02", "0004/03", "0004/04", "0004/05", "0004/06", "0004/00"};
    }

private slots:
    void readAllModulesReadsTheOutputsInEitherView()
    {
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        // The input view is selected, yet the expected frames are still those of the output read.
        f.inputView = true;
        QElapsedTimer t;
        t.start();
        f.systemFunc(SYSTEM_READ_ALL_MODULES);
        QVERIFY(f.amp->waitForFrames(8, 5000));
        QVERIFY(f.amp->received().first().atMs >= 0);
        QVERIFY2(t.elapsed() >= 450, "the read waits the re-read delay");
        QCOMPARE(wire(f), outputRead());
    }

    void twoRequestsStartTwoReads()
    {
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        f.systemFunc(SYSTEM_READ_ALL_MODULES);
        // The second request follows well within the 450 ms the test above demands, and must still
        // lead to a full read of its own.
        QTest::qWait(100);
        f.systemFunc(SYSTEM_READ_ALL_MODULES);
        QVERIFY(f.amp->waitForFrames(16, 8000));
        // Leaves time for surplus frames to arrive, so the exact count of 16 also rules out a
        // third read.
        QTest::qWait(300);
        const QStringList seen = wire(f);
        QCOMPARE(seen.size(), 16);
        QCOMPARE(seen.count("0065"), 2);
        QCOMPARE(seen.count("0004/00"), 2);
    }

    void passSettingThenInputs()
    {
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        QVERIFY(f.openLink());
        f.systemFunc(SYSTEM_READ_PASS_SETTING);
        QVERIFY(f.amp->waitForFrames(20, 8000));
        QStringList expected{"0037", "00f0", "0004/00"};
        // 0x81 to 0x91 are 17 requests; with the three before them that makes the 20 frames
        // awaited.
        for (int c = 0x81; c <= 0x91; ++c)
            expected << QString::asprintf("0004/%02x", c);
        QCOMPARE(wire(f), expected);
    }

    void codesWithoutHandling_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("unknown");
        QTest::newRow("2") << 2 << true;
        QTest::newRow("3") << 3 << false;
        QTest::newRow("6") << 6 << false;
        QTest::newRow("16") << 16 << true;
    }

    void codesWithoutHandling()
    {
        QFETCH(int, type);
        QFETCH(bool, unknown);
        DeviceLinkFixture f(DeviceLinkFixture::openOnly());
        {
            // The inner scope releases the lock before the handler is installed. Held any longer,
            // it would deadlock as soon as this thread logged, since collect() takes the same
            // non-recursive mutex.
            QMutexLocker lock(&g_logLock);
            g_log.clear();
        }
        const QtMessageHandler old = qInstallMessageHandler(collect);
        f.systemFunc(type);
        auto* echo = new SystemData;
        echo->type = type;
        echo->value = 77;
        emit f.device->evt_systemFunc(echo, true);
        const bool back = QTest::qWaitFor([&]() { return !f.results.isEmpty(); }, 5000);
        // Restored before the first check, because a failing QVERIFY returns at once and would
        // leave collect() installed for later tests.
        qInstallMessageHandler(old);
        QVERIFY(back);
        // Asked with isEmit, the same record comes back as the result.
        QCOMPARE(f.results.size(), 1);
        QCOMPARE(f.results.first().type, type);
        QCOMPARE(f.results.first().value, 77);
        QMutexLocker lock(&g_logLock);
        // One line for the plain call and one for the emitted record; for unknown codes both also
        // log the warning.
        QCOMPARE(g_log.count("on_systemFunc"), 2);
        QCOMPARE(g_log.count("不识别的功能ID"), unknown ? 2 : 0);
        QCOMPARE(f.amp->frameCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSystemFunctions)
#include "test_system_functions.moc"
