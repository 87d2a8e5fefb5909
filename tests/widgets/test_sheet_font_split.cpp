// Splitting the font sizes out of a container sheet: which rules give them
// up, what the sheet keeps, and that the named widgets then look the same.
#include "widgets/SheetFontSplit.h"
#include "tests/support/EventTally.h"

#include <QLabel>
#include <QLineEdit>
#include <QFrame>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

class TestSheetFontSplit : public QObject {
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("sizes");  // "name=px ..."
        QTest::newRow("named rules")
            << "QLineEdit#a{color:red;font-size:8px;border:none;}#b{font-size:12px;}"
            << "QLineEdit#a{color:red;border:none;}#b{}" << "a=8 b=12";
        QTest::newRow("rewritten form, a state rule without size")
            << "QLineEdit#a\r\n{\r\nfont-family:\"Inter\";\r\nfont-size:10px;\r\n}\r\nQLineEdit#a:focus\r\n{\r\nborder-color:#2295FF;\r\n}\r\n"
            << "QLineEdit#a\r\n{\r\nfont-family:\"Inter\";\r\n}\r\nQLineEdit#a:focus\r\n{\r\nborder-color:#2295FF;\r\n}\r\n"
            << "a=10";
        QTest::newRow("the last size of a rule counts") << "#a{font-size:8px;font-size:9px;}" << "#a{}" << "a=9";
        QTest::newRow("a list of named selectors") << "QLabel#a,QLineEdit#b{font-size:7px;}"
                                                   << "QLabel#a,QLineEdit#b{}" << "a=7 b=7";
        QTest::newRow("state, type, class, attribute and descendant rules keep theirs")
            << "#a:hover{font-size:9px;}QLineEdit{font-size:9px;}.x#a{font-size:9px;}#a[on=\"true\"]{font-size:9px;}"
               "#p #a{font-size:9px;}"
            << "#a:hover{font-size:9px;}QLineEdit{font-size:9px;}.x#a{font-size:9px;}#a[on=\"true\"]{font-size:9px;}"
               "#p #a{font-size:9px;}"
            << "";
        QTest::newRow("a list with one state selector keeps its size")
            << "#a,#b:focus{font-size:9px;}" << "#a,#b:focus{font-size:9px;}" << "";
        QTest::newRow("sizes not in whole pixels stay") << "#a{font-size:9pt;}#b{font-size:8.5px;}"
                                                        << "#a{font-size:9pt;}#b{font-size:8.5px;}" << "";
        QTest::newRow("blanks anywhere in a size, a plus sign")
            << "#a{ font-size : 1 2 px ;}#b{\tfont-size:\n+9px}" << "#a{}#b{}" << "a=12 b=9";
        QTest::newRow("not a pixel size: no size, no digits, zero, minus, units or text after")
            << "#a{font-size:px;}#b{font-size:0px;}#c{font-size:-3px;}#d{font-size:12pxx;}#e{xfont-size:12px;}"
               "#f{font-size:12p x1;}"
            << "#a{font-size:px;}#b{font-size:0px;}#c{font-size:-3px;}#d{font-size:12pxx;}#e{xfont-size:12px;}"
               "#f{font-size:12p x1;}"
            << "";
        QTest::newRow("two sizes for one name: kept whole") << "QLabel#a{font-size:8px;}QLineEdit#a{font-size:9px;}"
                                                            << "QLabel#a{font-size:8px;}QLineEdit#a{font-size:9px;}" << "";
        QTest::newRow("comments go, braces in them too") << "/* {x} */#a{font-size:8px;}/*y*/" << "#a{}" << "a=8";
        QTest::newRow("an open comment: kept whole") << "#a{font-size:8px;}/* x" << "#a{font-size:8px;}/* x" << "";
        QTest::newRow("unbalanced: kept whole") << "#a{font-size:8px;" << "#a{font-size:8px;" << "";
    }

    void split()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, kept);
        QFETCH(QString, sizes);
        const SheetFontSplit split(sheet);
        QCOMPARE(split.sheet(), kept);
        for (const QString& entry : sizes.split(' ', Qt::SkipEmptyParts)) {
            const QStringList parts = entry.split('=');
            QCOMPARE(split.pixelSize(parts[0]), parts[1].toInt());
        }
        if (sizes.isEmpty())
            QCOMPARE(split.pixelSize("a"), 0);
        QCOMPARE(split.pixelSize("none"), 0);
    }

    // A widget's own sheet: its type rules size the widget, or nothing, as
    // long as no widget beneath it is of that type.
    void ownSheet()
    {
        QTextEdit edit;
        const SheetFontSplit split("QLineEdit{font-size:12px;}QTextEdit{color:red;font-size:11px;}"
                                   "QTextEdit:hover{border-color:blue;}", &edit);
        QCOMPARE(split.sheet(), QString("QLineEdit{}QTextEdit{color:red;}QTextEdit:hover{border-color:blue;}"));
        QCOMPARE(split.selfPixelSize(), 11);

        QWidget box;
        new QLabel("x", &box);
        const QString labels = "QLabel{font-size:9px;}QWidget#box{font-size:8px;}";
        const SheetFontSplit kept(labels, &box);
        QCOMPARE(kept.sheet(), QString("QLabel{font-size:9px;}QWidget#box{}"));
        QCOMPARE(kept.selfPixelSize(), 0);
        QCOMPARE(kept.pixelSize("box"), 8);
    }

    // Set through setOwnSheet, sheets that differ in their sizes only leave
    // the style alone and change the font; a sheet without a size lets the
    // widget take its parent's font again.
    void ownSheetsOfNewSizesChangeTheFontOnly()
    {
        QWidget parent;
        auto* edit = new QTextEdit(&parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        EventTally changes{QEvent::FontChange, QEvent::StyleChange};
        const QString sheet = "QTextEdit{font-family:\"Sans\";font-size:%1px;border:1px solid #2B415B;}";
        SheetFontSplit::setOwnSheet(edit, sheet.arg(12));
        QCOMPARE(edit->font().pixelSize(), 12);
        changes.watch(edit);
        SheetFontSplit::setOwnSheet(edit, sheet.arg(18));
        QCOMPARE(edit->font().pixelSize(), 18);
        QCOMPARE(changes.count(edit, QEvent::StyleChange), 0);
        QVERIFY(changes.count(edit, QEvent::FontChange) > 0);
        SheetFontSplit::setOwnSheet(edit, "QTextEdit{border:none;}");
        QCOMPARE(edit->font(), parent.font());

        // One sheet on widgets of two classes: each is split for its own.
        auto* label = new QLabel(&parent);
        auto* button = new QPushButton(&parent);
        const QFont plain = button->font();
        for (QWidget* w : std::initializer_list<QWidget*>{label, button, label, button})
            SheetFontSplit::setOwnSheet(w, "QLabel{font-size:13px;}");
        QCOMPARE(label->font().pixelSize(), 13);
        QCOMPARE(button->font(), plain);
        QCOMPARE(button->styleSheet(), label->styleSheet());

        // One sheet on two widgets of one class: what stands beneath each
        // decides its split, whichever was split first.
        const QString boxes = "QLabel{font-size:9px;}QFrame{font-size:8px;}";
        auto* bare = new QFrame(&parent);
        auto* holder = new QFrame(&parent);
        new QLabel("x", holder);
        SheetFontSplit::setOwnSheet(bare, boxes);
        SheetFontSplit::setOwnSheet(holder, boxes);
        QCOMPARE(bare->styleSheet(), QString("QLabel{}QFrame{}"));
        QCOMPARE(bare->font().pixelSize(), 8);
        // The label beneath is a QFrame too: both rules stay whole.
        QCOMPARE(holder->styleSheet(), boxes);
    }

    // A widget that wore the whole sheet first, at the size the split gives
    // it, keeps that size and looks as under the whole sheet.
    void ownSheetAfterTheWholeSheet()
    {
        const QString sheet = "QPushButton{font-family:\"Inter\";font-size:12px;font-weight:500;"
                              "color:#E6EAF0;background-color:#1B2431;border:1px solid #2B415B;}";
        auto build = [&sheet](QWidget* host) {
            auto* b = new QPushButton("Connect", host);
            b->setFocusPolicy(Qt::NoFocus);
            b->setGeometry(0, 0, 90, 26);
            b->setStyleSheet(sheet);
            return b;
        };
        QWidget whole;
        whole.resize(100, 30);
        build(&whole);
        QWidget host;
        host.resize(100, 30);
        QPushButton* button = build(&host);
        whole.show();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(button->font().pixelSize(), 12);
        SheetFontSplit::setOwnSheet(button, sheet);
        QCoreApplication::processEvents();
        QVERIFY(button->styleSheet() != sheet);
        QCOMPARE(button->font().pixelSize(), 12);
        QCOMPARE(host.grab().toImage(), whole.grab().toImage());
    }

    // A widget under the split sheet with its size as a font shows the font
    // it shows under the whole sheet, and so the same text.
    void namedWidgetsLookAsUnderTheWholeSheet_data()
    {
        QTest::addColumn<int>("px");
        QTest::newRow("8 px") << 8;
        QTest::newRow("15 px") << 15;
    }

    void namedWidgetsLookAsUnderTheWholeSheet()
    {
        QFETCH(int, px);
        const QString sheet = QString("QLineEdit#edit{font-weight:500;font-size:%1px;color:#E6EAF0;"
                                      "background-color:#1B2431;border:1px solid #2B415B;border-radius:3px;}")
                                  .arg(px);
        auto build = [](QWidget* host) {
            // No focus: a cursor in one window only would tell them apart.
            auto* e = new QLineEdit(host);
            e->setFocusPolicy(Qt::NoFocus);
            e->setObjectName("edit");
            e->setGeometry(0, 0, 80, 24);
            e->setText("-12.5 dB");
            auto* other = new QLineEdit(host);
            other->setFocusPolicy(Qt::NoFocus);
            other->setObjectName("other");
            other->setGeometry(0, 30, 80, 24);
            other->setText("20");
            return e;
        };
        QWidget whole;
        whole.resize(90, 60);
        whole.setStyleSheet(sheet);
        QLineEdit* reference = build(&whole);
        QWidget host;
        host.resize(90, 60);
        const SheetFontSplit split(sheet);
        host.setStyleSheet(split.sheet());
        QLineEdit* edit = build(&host);
        split.applyBeneath(&host);
        whole.show();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(edit->font().pixelSize(), px);
        QCOMPARE(edit->font().toString(), reference->font().toString());
        QCOMPARE(host.grab().toImage(), whole.grab().toImage());
        // Given again, nothing changes.
        const QFont before = edit->font();
        split.applyTo(edit);
        QCOMPARE(edit->font(), before);
    }
};

QTEST_MAIN(TestSheetFontSplit)
#include "test_sheet_font_split.moc"
