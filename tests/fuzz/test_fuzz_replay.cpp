// Replays the fuzz seeds and the recorded inputs through the same entry
// points the fuzzers use. An entry point aborts on an unsound outcome; a
// file named "<name>.<outcome>" must also end with that outcome.
#include "fuzz/FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {
// Drops all messages below fatal, since replayed inputs may log a lot. Fatal ones are passed on,
// because replay_data uses qFatal to stop the run.
void silence(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg)
        qFatal("%s", qPrintable(text));
}
}

class TestFuzzReplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qInstallMessageHandler(silence); }
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }

    void replay_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        // The table ends with an entry whose name is null.
        for (const FuzzTarget* t = fuzzTargets(); t->name; ++t) {
            int seeds = 0;
            for (const char* root : {DSP_FUZZ_SEEDS, DSP_FUZZ_REGRESSIONS}) {
                const QDir dir(QString(root) + "/" + t->name);
                for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name)) {
                    QTest::newRow(qPrintable(QString(t->name) + "/" + f.fileName()))
                        << QString(t->name) << f.filePath();
                    // Only files from the seed folder count. A missing regression folder simply
                    // adds no rows, but a target without seeds stops the run, as otherwise it
                    // would pass without being exercised.
                    if (QString(root) == DSP_FUZZ_SEEDS)
                        ++seeds;
                }
            }
            if (seeds == 0)
                qFatal("no seeds for %s", t->name);
        }
    }

    void replay()
    {
        QFETCH(QString, target);
        QFETCH(QString, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const FuzzTarget* t = findFuzzTarget(qPrintable(target));
        QVERIFY(t);
        // The length goes along with the pointer, so empty files and files with zero bytes are
        // replayed unchanged.
        const QString outcome = QString::fromLatin1(
            t->run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
        const QString name = QFileInfo(path).fileName();
        // The text after the last dot is the expected outcome: "case1.ok" has its dot at 5 and
        // expects "ok". With no dot (-1) or just a leading one (0), it is enough that the entry
        // point returns.
        const int dot = name.lastIndexOf('.');
        if (dot > 0)
            QCOMPARE(outcome, name.mid(dot + 1));
    }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "test_fuzz_replay.moc"
