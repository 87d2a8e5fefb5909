// The channel-name box at the window's design size (80 x 44, 11 px): a name
// that does not fit takes a smaller size of the font; one that fits at none
// is drawn cut while the box is not being edited, whole while it is; its
// text stays whole either way (it is what is saved and sent), and the
// tooltip follows whether the name is cut.
#include "widgets/textedit.h"

#include <QtTest>

class TestNameBox : public QObject {
    Q_OBJECT

    static void style(textedit& box)
    {
        box.setStyleSheet("QTextEdit{border:none;background-color:transparent;font-size:11px;color:#FFFFFF;}");
        box.setGeometry(0, 0, 80, 44);
        box.setDeviceByteLimit(20);
    }

    // The ink of the box as drawn: the lowest row that has any.
    static int lowestInk(textedit& box)
    {
        const QImage shot = box.grab().toImage();
        for (int y = shot.height() - 1; y >= 0; --y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) > 128)
                    return y;
        return -1;
    }

private slots:
    void cutWhileShownWholeWhileEdited_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("two lines") << QString("Subwoofer Left Front") << false << false;
        QTest::newRow("one long word") << QString::fromUtf8("Сабвуферны") << false << true;
        QTest::newRow("ten Cyrillic letters") << QString::fromUtf8("Низкочасто") << false << true;
        QTest::newRow("wide letters") << QString(20, 'W') << true << false;
        QTest::newRow("three lines") << QString("Tweeter Door Right 2") << false << true;
    }
    void cutWhileShownWholeWhileEdited()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        QFETCH(bool, smaller);
        QWidget window;
        auto* box = new textedit(&window);
        style(*box);
        box->setPlainText(name);
        // As the window keeps it: disabled until its pen is pressed.
        box->setEnabled(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(box->toPlainText(), name);
        QCOMPARE(box->nameCut(), cut);
        QCOMPARE(box->shownFont().pixelSize() < 11, smaller);
        QCOMPARE(box->toolTip(), cut ? name : QString());
        // No line is drawn half below the box's edge: what does not fit ends
        // in an ellipsis above it.
        const int inset = 7;
        QVERIFY2(lowestInk(*box) < box->height() - inset + 2, qPrintable(box->shownText()));
        const QString shown = box->shownText();
        QCOMPARE(shown.contains(QChar(0x2026)) || shown.contains("..."), cut);

        box->setEnabled(true);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->shownText().split('\n').join(' ').simplified(), name.simplified());
        box->setEnabled(false);
        QTRY_VERIFY(!box->hasFocus());
        QCOMPARE(box->shownText(), shown);

        // Renamed short: whole, and no tooltip.
        box->setPlainText("Sub");
        QVERIFY(!box->nameCut());
        QCOMPARE(box->toolTip(), QString());
        QCOMPARE(box->shownText(), QString("Sub"));
        QCOMPARE(box->shownFont().pixelSize(), 11);
    }
};

QTEST_MAIN(TestNameBox)
#include "test_name_box.moc"
