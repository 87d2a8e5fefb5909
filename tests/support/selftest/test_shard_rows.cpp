#include <QCoreApplication>
#include <QtTest>

// Rows for tests/run_shard.sh to split into shards: tags with spaces inside
// and at their ends, a colon, quotes and brackets, a skipped row and a test
// without rows. SHARD_ROWS_FAULT adds a row the runner cannot keep to:
// "duplicate" a second row of one tag, "vanishing" a row listed but gone when
// run, "empty" a row without a tag (asking for it runs every row).
class TestShardRows : public QObject {
    Q_OBJECT
private slots:
    void plain() {}
    void rows_data()
    {
        QTest::addColumn<bool>("skip");
        const QByteArray fault = qgetenv("SHARD_ROWS_FAULT");
        QTest::newRow("two words") << false;
        QTest::newRow("trailing ") << false;
        QTest::newRow("  leading") << false;
        QTest::newRow("double  space") << false;
        QTest::newRow("colon:inside") << false;
        QTest::newRow("quote's [bracket] (paren)") << false;
        QTest::newRow("skipped") << true;
        if (fault == "duplicate")
            QTest::newRow("two words") << false;
        if (fault == "vanishing" && QCoreApplication::arguments().contains(QStringLiteral("-datatags")))
            QTest::newRow("gone when run") << false;
        if (fault == "empty")
            QTest::newRow("") << false;
        QTest::newRow("last") << false;
    }
    void rows()
    {
        QFETCH(bool, skip);
        if (skip)
            QSKIP("a skipped row counts as run");
    }
    void after() {}
};

QTEST_GUILESS_MAIN(TestShardRows)
#include "test_shard_rows.moc"
