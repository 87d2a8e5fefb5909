// The answers the link owes: writes given up may still be answered, so a
// reply taken while any are owed may be one of them. Reports that fit
// nothing counted use them up; a reply that passes over counted writes
// while answers are owed leaves those writes' answers owed too.
#include "communication/ReplyMatcher.h"

#include <QtTest>

namespace {
const QByteArray kAck("\xEE\xBB", 2);
const QByteArray kData = QByteArray(7, '\0') + "V";
}

class TestReplyMatcher : public QObject {
    Q_OBJECT
private slots:
    void owedAnswers_data();
    void owedAnswers();
};

// Each step: "w<serial>" a data read written (at the step's time, 1 s apart),
// "a<serial>" an acknowledged write, "s" a read finds nothing 10 s on,
// "d" a data report judged with no head, "k" an EE BB judged with no head,
// "e" an empty report, "t<serial>" a data report judged for that head.
void TestReplyMatcher::owedAnswers_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("owed");  // after each step
    QTest::newRow("nothing given up") << "w1 t1" << QList<int>{0, 0};
    QTest::newRow("a read's four writes given up") << "w1 w1 w1 w1 s" << QList<int>{0, 0, 0, 0, 4};
    QTest::newRow("late answers read while idle use them up")
        << "w1 w1 s d d e k" << QList<int>{0, 0, 2, 1, 0, 0, 0};
    QTest::newRow("a reply taken while owed keeps the count")
        << "w1 s w2 t2" << QList<int>{0, 1, 1, 1};
    QTest::newRow("counts passed over while owed become owed")
        << "a1 s a2 a3 w4 t4" << QList<int>{0, 1, 1, 1, 1, 3};
    QTest::newRow("counts passed over while nothing is owed were lost")
        << "a2 a3 w4 t4" << QList<int>{0, 0, 0, 0};
}

void TestReplyMatcher::owedAnswers()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, owed);
    ReplyMatcher m;
    qint64 now = 0;
    QList<int> seen;
    for (const QString& step : steps.split(' ')) {
        now += 1000;
        const quint64 serial = step.mid(1).toULongLong();
        switch (step.at(0).toLatin1()) {
        case 'w':
            m.wrote(serial, ReplyExpectation::data(8), now);
            break;
        case 'a':
            m.wrote(serial, ReplyExpectation::acknowledgement(), now);
            break;
        case 's':
            now += 10000;
            m.settle(now);
            break;
        case 'd':
            QCOMPARE(int(m.judge(0, kData)), int(ReplyMatcher::Drop));
            break;
        case 'k':
            m.judge(0, kAck);
            break;
        case 'e':
            m.judge(0, QByteArray());
            break;
        case 't':
            QCOMPARE(int(m.judge(serial, kData)), int(ReplyMatcher::Answer));
            break;
        }
        seen << m.owed();
    }
    QCOMPARE(seen, owed);
}

QTEST_GUILESS_MAIN(TestReplyMatcher)
#include "test_reply_matcher.moc"
