/*
 * Checks how Qt log messages become text lines and how DialogLogger windows collect them. The
 * tests install no message handler themselves: they create a window, log with qDebug() and its
 * siblings, and read the window's text back line by line.
 */
#include "config/MsgHandlerWapper.h"
#include "mainwindow/DialogLogger.h"
#include <QThread>
#include <QtTest>

class TestMsgHandler : public QObject {
    Q_OBJECT
    QStringList lines(DialogLogger* d) { return d->text().split('\n'); }

private slots:
    void prefixes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        QTest::newRow("debug") << int(QtDebugMsg) << "Debug: x";
        QTest::newRow("warning") << int(QtWarningMsg) << "Warning: x";
        QTest::newRow("critical") << int(QtCriticalMsg) << "Critical: x";
        QTest::newRow("fatal") << int(QtFatalMsg) << "Fatal: x";
        // Info lines carry no label, only the leading space.
        QTest::newRow("info") << int(QtInfoMsg) << " x";
    }
    void prefixes()
    {
        QFETCH(int, type);
        QFETCH(QString, line);
        QCOMPARE(MsgHandlerWapper::formatLine(QtMsgType(type), "x"), line);
    }

    void windowsShowOnlyWhatCameAfterThem()
    {
        qDebug() << "before any window";
        DialogLogger first;
        first.setMaximumLines(200);
        qWarning("one");
        DialogLogger second;
        qInfo("two");
        QCoreApplication::processEvents();
        QCOMPARE(lines(&first), (QStringList{"Warning: one", " two"}));
        QCOMPARE(lines(&second), QStringList{" two"});
    }

    void keepsTheLast200Lines()
    {
        DialogLogger window;
        window.setMaximumLines(200);
        for (int i = 0; i < 250; ++i)
            qDebug("line %d", i);
        const QStringList shown = lines(&window);
        QCOMPARE(shown.size(), 200);
        QCOMPARE(shown.first(), QString("Debug: line 50"));
        QCOMPARE(shown.last(), QString("Debug: line 249"));
    }

    void linesFromAnotherThreadArriveInOrder()
    {
        DialogLogger window;
        QThread* t = QThread::create([] {
            for (int i = 0; i < 20; ++i)
                qDebug("worker %d", i);
        });
        t->start();
        // This thread is blocked until the worker ends, so a handler that made the worker wait for
        // the window would stall here. Lines queued meanwhile show up once QTRY_COMPARE runs the
        // event loop.
        QVERIFY(t->wait(10000));
        delete t;
        QTRY_COMPARE(lines(&window).size(), 20);
        QCOMPARE(lines(&window).at(19), QString("Debug: worker 19"));
    }

    void markupIsShownAsText()
    {
        DialogLogger window;
        qDebug("<b>/dev/hidraw0</b> & more");
        QCOMPARE(window.text(), QString("Debug: <b>/dev/hidraw0</b> & more"));
    }
};

QTEST_MAIN(TestMsgHandler)
#include "test_msghandler.moc"
