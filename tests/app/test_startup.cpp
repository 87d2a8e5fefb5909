#include <QProcess>
#include <QSharedMemory>
#include <QtTest>
#include <csignal>

// Runs the real executable under the offscreen platform.
class TestStartup : public QObject {
    Q_OBJECT

    static bool segmentExists()
    {
        QSharedMemory probe("R310-ZQ-6DSP");
        const bool ok = probe.attach();
        if (ok)
            probe.detach();
        return ok;
    }

    void startFirst(QProcess& p)
    {
        p.setProgram(DSP_TUNER_PATH);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start();
        QVERIFY(p.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(segmentExists(), 30000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::exists(DSP_TUNER_PATH));
        segmentExists();  // clears a segment left by an earlier run
    }

    void secondInstanceIsRefused()
    {
        QProcess first;
        startFirst(first);
        QProcess second;
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QString(DSP_TUNER_PATH), QStringList());
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.readAll().contains("Another instance is already running!"), "refusal text");
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished(10000);
    }

    void startAfterAKilledInstanceRuns()
    {
        QProcess crashed;
        startFirst(crashed);
        ::kill(pid_t(crashed.processId()), SIGKILL);
        QVERIFY(crashed.waitForFinished(10000));

        QProcess next;
        next.setProcessChannelMode(QProcess::MergedChannels);
        next.start(QString(DSP_TUNER_PATH), QStringList());
        QVERIFY(next.waitForStarted(10000));
        QVERIFY(!next.waitForFinished(4000));  // still running: the window is up
        QCOMPARE(next.state(), QProcess::Running);
        QVERIFY(!next.readAll().contains("Another instance"));
        next.kill();
        next.waitForFinished(10000);
        segmentExists();
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
