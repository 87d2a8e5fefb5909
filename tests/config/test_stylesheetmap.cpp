/*
 * Checks the global StyleSheetMap, filled from the bundled resources by loadStyleSheets(), and
 * scopedStyleSheet(), which narrows a sheet's selectors to one object. The map is loaded once in
 * initTestCase() and shared by the tests after it, so a test that changes it has to put it back.
 * The scoping tests use only literal sheets and do not touch the map.
 */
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
            // Counts the slashes left after the root: "a.qss" gives 0 and "x/a.qss" gives 1, both
            // kept, while "x/y/a.qss" gives 2 and is skipped.
            const int depth = info.filePath().mid(QString(":/res/qss/K64_PC/").size()).count('/');
            if (depth > 1)
                continue;
            QFile f(info.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            // baseName() ends at the first dot. Two files with the same base name share one key
            // and the one visited later wins, so the loader has to keep the same one for the texts
            // to match.
            expected.insert(info.baseName(), QString::fromUtf8(f.readAll()));
        }
        // QMap keys come sorted, so the order of loading does not matter here.
        QCOMPARE(StyleSheetMap.keys(), expected.keys());
        for (auto e = expected.cbegin(); e != expected.cend(); ++e)
            QCOMPARE(StyleSheetMap.value(e.key()), e.value());
    }

    void holdsTheShippedSheets()
    {
        if (StyleSheetMap.isEmpty())
            QSKIP("no style sheets in the bundle yet");
        QCOMPARE(StyleSheetMap.size(), 153);
        for (const char* name : {"WidgetMain", "QLabelUniversal", "WidgetTitleConnect", "WidgetDlgMain"})
            QVERIFY2(StyleSheetMap.contains(name), name);
        // The sheet is stored with its place markers unfilled.
        QVERIFY(StyleSheetMap.value("QLabelUniversal").contains("%3"));
    }

    void lookupOfMissingNameInsertsEmpty()
    {
        const int before = StyleSheetMap.size();
        QVERIFY(!StyleSheetMap.contains("LabelText"));
        // operator[] on a non-const QMap inserts an empty value for a missing key, so a mere
        // lookup grows the map by one. Code that must not change it uses value() or contains().
        // The entry is removed below so that other tests do not see it.
        QCOMPARE(StyleSheetMap["LabelText"], QString());
        QVERIFY(StyleSheetMap.contains("LabelText"));
        QCOMPARE(StyleSheetMap.size(), before + 1);
        StyleSheetMap.remove("LabelText");
    }

    void missingFolderLoadsNothing()
    {
        // Saved because the tests share the map; without the restore, later ones would find it
        // empty.
        QMap<QString, QString> saved = StyleSheetMap;
        StyleSheetMap.clear();
        loadStyleSheetFolders(":/no/such/folder/");
        QVERIFY(StyleSheetMap.isEmpty());
        StyleSheetMap = saved;
    }
    // Each rule's subject is narrowed to the object name; declarations,
    // pseudo-states and sub-controls stay as they were.
    void scopingNarrowsEverySubject_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("scoped");
        // The suffix goes right after the type name, ahead of the first colon.
        QTest::newRow("type") << "QLineEdit{font-size:8px;}" << "QLineEdit#row{font-size:8px;}";
        QTest::newRow("pseudo-state") << "QLineEdit:focus{border-color:#2295FF;}"
                                      << "QLineEdit#row:focus{border-color:#2295FF;}";
        QTest::newRow("sub-control") << "Slider::handle:disabled{image:url(:/a.png);}"
                                     << "Slider#row::handle:disabled{image:url(:/a.png);}";
        // The space after the comma is not kept.
        QTest::newRow("selector list") << "QSlider::groove:horizontal, QSlider::groove:vertical{width:4px;}"
                                       << "QSlider#row::groove:horizontal,QSlider#row::groove:vertical{width:4px;}";
        // Only the last element, the one the rule styles, gets the suffix; the ancestor stays as
        // it is.
        QTest::newRow("descendant") << "QWidget QLabel{color:red;}" << "QWidget QLabel#row{color:red;}";
        QTest::newRow("child") << "QWidget>QLabel{color:red;}" << "QWidget>QLabel#row{color:red;}";
        QTest::newRow("no type") << ":hover{color:red;}" << "#row:hover{color:red;}";
        QTest::newRow("comment and lines") << "/* note */\nQLabel{color:red;}\r\nQLabel:disabled{color:gray;}\n"
                                           << "QLabel#row{color:red;}QLabel#row:disabled{color:gray;}";
        QTest::newRow("empty") << "" << "";
        // The first rule is complete and survives; the second has no closing brace and is left out
        // whole.
        QTest::newRow("unclosed rule dropped") << "QLabel{color:red;}QLabel{color:" << "QLabel#row{color:red;}";
    }

    void scopingNarrowsEverySubject()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, scoped);
        QCOMPARE(scopedStyleSheet(sheet, "#row"), scoped);
        // A second call answers the same from what it kept.
        QCOMPARE(scopedStyleSheet(sheet, "#row"), scoped);
    }

    // The same text under two suffixes gives two different sheets.
    void scopingKeepsSuffixesApart()
    {
        // Results are kept between calls, so the suffix has to count as well as the text: keyed by
        // text alone, the second call would return the "#a" sheet.
        const QString sheet = "QPushButton:hover{font-size:8px;}";
        QCOMPARE(scopedStyleSheet(sheet, "#a"), QString("QPushButton#a:hover{font-size:8px;}"));
        QCOMPARE(scopedStyleSheet(sheet, "#a[lit=\"true\"]"),
                 QString("QPushButton#a[lit=\"true\"]:hover{font-size:8px;}"));
    }
};

QTEST_GUILESS_MAIN(TestStyleSheetMap)
#include "test_stylesheetmap.moc"
