/*
 * Launches the real executable as a child process and checks its single-instance rule and its way
 * out. The shared memory segment links the cases: a running program holds it, a killed one leaves
 * it behind, and an orderly exit must free it. Output is read through merged channels, because the
 * refusal text and the shutdown markers are found there. The closing cases load a plugin into the
 * child that closes its window at a chosen moment.
 */
#include <QProcess>
#include <QSharedMemory>
#include <QtTest>
#include <csignal>

// Runs the real executable under the offscreen platform.
class TestStartup : public QObject {
    Q_OBJECT

    static bool segmentExists()
    {
        // Probing has a side effect on Unix: detaching the last user removes the segment. A probe
        // thus clears a stale segment but leaves one alone that a live program is attached to.
        QSharedMemory probe("R310-ZQ-6DSP");
        const bool ok = probe.attach();
        if (ok)
            probe.detach();
        return ok;
    }

    // Returns once the segment can be attached, not merely once the process has started. A second
    // instance launched earlier could win the race and become the first.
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
        // The refused instance must end by itself, while the first one, checked below, keeps
        // running undisturbed.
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
        // SIGKILL leaves the program no chance to clean up, so its segment outlives it. The next
        // start has to recognise that nobody uses the segment.
        QProcess crashed;
        startFirst(crashed);
        ::kill(pid_t(crashed.processId()), SIGKILL);
        QVERIFY(crashed.waitForFinished(10000));

        QProcess next;
        next.setProcessChannelMode(QProcess::MergedChannels);
        next.start(QString(DSP_TUNER_PATH), QStringList());
        QVERIFY(next.waitForStarted(10000));
        // The wait is expected to time out: a process that ends within 4 seconds was refused or
        // failed to start.
        QVERIFY(!next.waitForFinished(4000));  // still running: the window is up
        QCOMPARE(next.state(), QProcess::Running);
        QVERIFY(!next.readAll().contains("Another instance"));
        next.kill();
        next.waitForFinished(10000);
        // The killed program left its segment behind again, and this probe removes it for the
        // cases that follow.
        segmentExists();
    }

    // However the window is closed, and whenever, the program ends through
    // its shutdown and leaves the single-instance segment behind it free.
    void closingTheWindowEndsTheProgram_data()
    {
        // The mode is passed to the plugin and is also looked for in the child's output.
        QTest::addColumn<QString>("mode");
        QTest::newRow("window system close queued as the window is mapped") << "post";
        QTest::newRow("close() while the window is shown") << "call";
        QTest::newRow("window system close once running") << "later";
    }

    void closingTheWindowEndsTheProgram()
    {
        QFETCH(QString, mode);
        // Qt looks for generic plugins in a subdirectory named generic. Without it the closer
        // would not load, and each run would wait out its full minute.
        QVERIFY(QFile::exists(DSP_WINDOWCLOSER_PLUGIN_PATH "/generic"));
        // The second run would be refused if the first left the segment in use, so the pair also
        // tests a restart.
        for (int run = 0; run < 2; ++run) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_PLUGIN_PATH", DSP_WINDOWCLOSER_PLUGIN_PATH);
            // Qt splits this at the colon into the plugin key and its options, for example
            // "dspwindowcloser" and "later".
            env.insert("QT_QPA_GENERIC_PLUGINS", "dspwindowcloser:" + mode);
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QString(DSP_TUNER_PATH), QStringList());
            QVERIFY(p.waitForStarted(10000));
            // The result is kept and not checked at once, so that a hanging child can be killed
            // and its output read before the test fails.
            const bool ended = p.waitForFinished(60000);
            if (!ended) {
                p.kill();
                p.waitForFinished(10000);
            }
            const QString out = QString::fromUtf8(p.readAll());
            QVERIFY2(ended, qPrintable("still running after its window closed:\n" + out.right(2000)));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
            // Proves that the plugin caused the exit, and not some other early end of the program.
            QVERIFY2(out.contains("window closer: " + mode), "the window was closed");
            QVERIFY2(!out.contains("Another instance"), qPrintable(out.right(2000)));
            // The markers must follow one another: manager, thread loops, device, and the window
            // last.
            const int comm = out.indexOf("CommunicationManager~");
            const int loops = out.indexOf("alll thread quit", comm);
            const int device = out.indexOf("*****************************", loops);
            const int window = out.indexOf("RV279_MainWindow::~RV279_MainWindow()", device);
            QVERIFY2(comm >= 0 && loops > comm && device > loops && window > device,
                     qPrintable(out.right(2000)));
            QVERIFY(!segmentExists());
        }
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
