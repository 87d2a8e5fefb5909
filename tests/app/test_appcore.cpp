/*
 * Checks the program's small building blocks: the byte form of the device limits, delay steps,
 * channel colours, text encoding, environment defaults and the single-instance guard. Table-driven
 * tests take their rows from the matching _data function, and each row runs as a separate call.
 * The environment and guard tests touch state outside the test object, so they put variables back
 * and end the helper process and thread before comparing the guard's result.
 */
#include "app/DeviceLimitInfo.h"
#include "app/DeviceTextCodec.h"
#include "app/NumericAttr.h"
#include "app/SingleInstanceGuard.h"
#include "app/StartupEnvironment.h"
#include "app/UiConstants.h"
#include "app/UiDefaults.h"
#include <QProcess>
#include <QSharedMemory>
#include <QtEndian>
#include <QtTest>
#include <cstring>
#include <thread>

class TestAppCore : public QObject {
    Q_OBJECT
private slots:
    void deviceLimitDefaultsAsBytes()
    {
        const QByteArray b = DeviceLimitInfo().toBytes();
        // 8 single bytes followed by 9 floats of 4 bytes: 8 + 36 = 44.
        QCOMPARE(b.size(), 44);
        QCOMPARE(b.left(8), QByteArray::fromHex("000a0206aa011700"));
        const float expected[] = {20, 20000, 2200, 1000, 300, 2200, 300, 600, 1600};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(qFromLittleEndian<float>(b.constData() + 8 + 4 * i), expected[i]);
    }

    void deviceLimitReplacedFromReply()
    {
        QByteArray reply = DeviceLimitInfo().toBytes();
        reply[2] = 3;
        // Float number (16 - 8) / 4 = 2, counted from 0, so the default 2200 becomes 1500.
        qToLittleEndian<float>(1500.0f, reply.data() + 16);  // highHpf
        DeviceLimitInfo info;
        QVERIFY(info.assignFrom(reply));
        QCOMPARE(info.delayStepMode, uint8_t(3));
        QCOMPARE(info.highHpf, 1500.0f);
        QCOMPARE(info.toBytes(), reply);
        // One byte short of 44: the reply is refused and the values taken from the previous one
        // stay.
        QVERIFY(!info.assignFrom(reply.left(43)));
        QCOMPARE(info.highHpf, 1500.0f);
    }

    void delayStepModes_data()
    {
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<float>("ms");
        QTest::addColumn<float>("cm");
        QTest::addColumn<float>("inch");
        // The modes of a row are applied in order to one object, and the steps are compared after
        // the last. Modes 0 and 4 change nothing, so the steps of the mode before them are
        // expected.
        QTest::newRow("fine") << QList<int>{3} << 0.01f << 0.34f << 0.13f;
        QTest::newRow("fine then standard") << QList<int>{3, 1} << 0.023f << 0.78f << 0.31f;
        QTest::newRow("0 keeps fine") << QList<int>{3, 0} << 0.01f << 0.34f << 0.13f;
        QTest::newRow("4 keeps standard") << QList<int>{2, 4} << 0.023f << 0.78f << 0.31f;
    }
    void delayStepModes()
    {
        QFETCH(QList<int>, modes);
        QFETCH(float, ms);
        QFETCH(float, cm);
        QFETCH(float, inch);
        UiDefaults d;
        for (int m : modes)
            d.applyDelayStepMode(m);
        QCOMPARE(d.delayStepMs, ms);
        QCOMPARE(d.delayStepCm, cm);
        QCOMPARE(d.delayStepInch, inch);
        // Expected in every row, whichever modes were applied.
        QCOMPARE(d.routeModeGate, 2);
    }

    void channelPalettesAgree()
    {
        QCOMPARE(ChannelColorValues[0], 0u);
        QCOMPARE(ChannelColorValues[17], 0x6B9701u);
        // The two tables are offset by one: channel n is entry n - 1 of ChannelColors but entry n
        // of ChannelColorValues, whose entry 0 is no channel. The mask removes the opaque alpha
        // byte that rgb() adds.
        for (int n = 1; n <= CHANNEL_COUNT; ++n)
            QCOMPARE(QColor(ChannelColors[n - 1]).rgb() & 0xFFFFFF, ChannelColorValues[n]);
    }

    void zeroScaleCountsAsOne()
    {
        NumericAttr a;
        QCOMPARE(a.effectiveScale(), 1.0f);
        a.deviceScale = 10;
        QCOMPARE(a.effectiveScale(), 10.0f);
    }

    void deviceTextsAreGbk()
    {
        const QString name = QString::fromUtf8("左前高音");
        const QByteArray bytes = DeviceTextCodec::encode(name);
        // Four characters at two bytes each in GBK.
        QCOMPARE(bytes.size(), 8);
        // Decoding must stop at the zero byte. The explicit length 5 is needed because the literal
        // itself starts with that zero.
        QCOMPARE(DeviceTextCodec::decode(bytes + QByteArray("\0junk", 5)), name);
        // Never cut a two-byte character in half.
        QCOMPARE(DeviceTextCodec::encodeLimited(name, 7).size(), 6);
        // Single-byte and double-byte characters mixed: "ab" and one character fill 4 bytes, and
        // the fifth could hold just half of the next, so 4 bytes come back.
        QCOMPARE(DeviceTextCodec::encodeLimited("ab" + name, 5), QByteArray("ab") + bytes.left(2));
    }

    void startupEnvironmentDefaults_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("fallback");
        QTest::newRow("gl integration") << QByteArray(StartupEnvironment::kGlIntegration) << QByteArray("none");
        QTest::newRow("time zone") << QByteArray(StartupEnvironment::kTimeZone) << QByteArray(":/etc/localtime");
    }

    // A default where nothing is set; what the user set (even empty) stays.
    void startupEnvironmentDefaults()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, fallback);
        // qgetenv returns an empty array both for an unset and for an empty variable, so whether
        // it was set is remembered separately for restoring it below.
        const bool had = qEnvironmentVariableIsSet(name.constData());
        const QByteArray old = qgetenv(name.constData());
        qunsetenv(name.constData());
        StartupEnvironment::prepare();
        QCOMPARE(qgetenv(name.constData()), fallback);
        // One ordinary value and one empty one; prepare() must leave both as they are.
        for (const QByteArray& user : {QByteArray("glx"), QByteArray()}) {
            qputenv(name.constData(), user);
            StartupEnvironment::prepare();
            QVERIFY(qEnvironmentVariableIsSet(name.constData()));
            QCOMPARE(qgetenv(name.constData()), user);
        }
        if (had)
            qputenv(name.constData(), old);
        else
            qunsetenv(name.constData());
    }

    // The guard's segment as another instance leaves it: the owner's process
    // id in it, the owner still attached or not. The kernel may keep a killed
    // owner attached for a moment after it is reported ended.
    void guardTellsALiveOwnerFromADeadOne_data()
    {
        QTest::addColumn<QString>("owner");
        // How long the segment stays attached: 0 lets go before the guard looks, a positive value
        // lets go that many milliseconds later from a thread, and -1 holds on until the test
        // function ends.
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<int>("expected");
        QTest::newRow("owner running") << "running" << -1 << int(SingleInstanceGuard::AnotherRunning);
        QTest::newRow("owner this process") << "self" << -1 << int(SingleInstanceGuard::AnotherRunning);
        QTest::newRow("owner that names no process") << "none" << -1 << int(SingleInstanceGuard::AnotherRunning);
        QTest::newRow("dead owner, let go of at once") << "dead" << 0 << int(SingleInstanceGuard::Acquired);
        QTest::newRow("dead owner, let go of 300 ms later") << "dead" << 300 << int(SingleInstanceGuard::Acquired);
        QTest::newRow("dead owner, never let go of") << "dead" << -1 << int(SingleInstanceGuard::AnotherRunning);
        QTest::newRow("a one-byte segment") << "short" << -1 << int(SingleInstanceGuard::AnotherRunning);
    }

    void guardTellsALiveOwnerFromADeadOne()
    {
        QFETCH(QString, owner);
        QFETCH(int, holdMs);
        QFETCH(int, expected);
        // The process id keeps test programs running at the same time from sharing a segment.
        const QString key = QString("dsp-guard-test-%1").arg(QCoreApplication::applicationPid());

        QProcess other;
        qint64 ownerId = 0;
        if (owner == "running" || owner == "dead") {
            other.start("sleep", {"30"});
            QVERIFY(other.waitForStarted());
            // Read while the process runs, since QProcess no longer reports the id once it has
            // finished.
            ownerId = other.processId();
            if (owner == "dead") {
                other.kill();
                // Waiting also collects the ended child; until then its id would still name a
                // process.
                QVERIFY(other.waitForFinished());
            }
        } else if (owner == "self") {
            ownerId = QCoreApplication::applicationPid();
        }

        QSharedMemory held(key);
        // The "short" segment is created too small for an id, so none is copied into it. For
        // "none" the id written is 0.
        QVERIFY(held.create(owner == "short" ? 1 : int(sizeof ownerId)));
        if (owner != "short")
            std::memcpy(held.data(), &ownerId, sizeof ownerId);
        std::thread letGo;
        if (holdMs == 0)
            held.detach();
        else if (holdMs > 0)
            letGo = std::thread([&held, holdMs] {
                // For the 300 ms row to end in Acquired, acquire() has to keep trying while the
                // dead owner is still attached.
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                held.detach();
            });

        SingleInstanceGuard guard(key);
        const int result = guard.acquire();
        // Joined before any comparison: a failing QCOMPARE returns at once, and destroying a
        // thread that is still joinable ends the whole program. The helper process is stopped here
        // for the same reason.
        if (letGo.joinable())
            letGo.join();
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished();
        }
        QCOMPARE(result, expected);
        if (result == SingleInstanceGuard::Acquired) {
            // The new owner is named in the segment it took.
            QSharedMemory look(key);
            // The guard is still in scope and keeps the segment alive for this second look.
            QVERIFY(look.attach());
            qint64 named = 0;
            std::memcpy(&named, look.constData(), sizeof named);
            QCOMPARE(named, QCoreApplication::applicationPid());
        }
    }
};

// No test here needs a window system; QColor works without a GUI application.
QTEST_GUILESS_MAIN(TestAppCore)
#include "test_appcore.moc"
