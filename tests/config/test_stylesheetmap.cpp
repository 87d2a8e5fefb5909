#include "config/StyleSheetMap.h"
#include <QDirIterator>
#include <QFileInfo>
#include <QtTest>

class TestStyleSheetMap : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        StyleSheetMap.clear();
        loadStyleSheets();
    }

    // Every sheet one folder deep is stored under its base name with its text.
    void storeMirrorsTheResourceTree()
    {
        QMap<QString, QString> expected;
        QDirIterator it(":/res/qss/K64_PC", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const int depth = info.filePath().mid(QString(":/res/qss/K64_PC/").size()).count('/');
            if (depth > 1)
                continue;
            QFile f(info.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            expected.insert(info.baseName(), QString::fromUtf8(f.readAll()));
        }
        QCOMPARE(StyleSheetMap.keys(), expected.keys());
        for (auto e = expected.cbegin(); e != expected.cend(); ++e)
            QCOMPARE(StyleSheetMap.value(e.key()), e.value());
    }

    void holdsTheShippedSheets()
    {
        if (StyleSheetMap.isEmpty())
            QSKIP("no style sheets in the bundle yet");
        QCOMPARE(StyleSheetMap.size(), 152);
        for (const char* name : {"WidgetMain", "QLabelUniversal", "WidgetTitleConnect", "WidgetDlgMain"})
            QVERIFY2(StyleSheetMap.contains(name), name);
        QVERIFY(StyleSheetMap.value("QLabelUniversal").contains("%3"));
    }

    void lookupOfMissingNameInsertsEmpty()
    {
        const int before = StyleSheetMap.size();
        QVERIFY(!StyleSheetMap.contains("LabelText"));
        QCOMPARE(StyleSheetMap["LabelText"], QString());
        QVERIFY(StyleSheetMap.contains("LabelText"));
        QCOMPARE(StyleSheetMap.size(), before + 1);
        StyleSheetMap.remove("LabelText");
    }

    void missingFolderLoadsNothing()
    {
        QMap<QString, QString> saved = StyleSheetMap;
        StyleSheetMap.clear();
        loadStyleSheetFolders(":/no/such/folder/");
        QVERIFY(StyleSheetMap.isEmpty());
        StyleSheetMap = saved;
    }
};

QTEST_GUILESS_MAIN(TestStyleSheetMap)
#include "test_stylesheetmap.moc"
