// The bridge dialog: one bridged pair at a time, only for channels of one
// frequency type.
#include "tests/mainwindow/dialogs/DialogLayouts.h"
#include "tests/mainwindow/dialogs/DialogTestSupport.h"

#include "mainwindow/dialogs/DialogBridge.h"
#include "widgets/Label.h"
#include "widgets/PushButtonSwitch.h"

#include <QtTest>

// Clicks the four pair switches and compares two things that must agree: the state the dialog
// keeps for each pair and the position its switch shows. Pairs are numbered from 1 to 4 and
// channels from 1 to 8, while the lists in the rows start at index 0.
class TestBridgeDialog : public QObject {
    Q_OBJECT

    static QList<int> states(const DialogBridge& d)
    {
        QList<int> out;
        for (int p = 1; p <= 4; ++p)
            out << d.pairState(p);
        return out;
    }

private slots:
    void initTestCase() { DialogTestSupport::loadResources(); }

    void clicks_data()
    {
        QTest::addColumn<QList<int>>("start");
        QTest::addColumn<QList<int>>("types");  // channels 1..8
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("end");
        const QList<int> same = {5, 5, 5, 5, 5, 5, 5, 5};
        // An empty start list means that no pair is bridged.
        QTest::newRow("all off at start") << QList<int>{} << same << QList<int>{} << QList<int>{0, 0, 0, 0};
        QTest::newRow("pair 3 replaces pair 1") << QList<int>{1, 0, 0, 0} << same << QList<int>{3}
                                                << QList<int>{0, 0, 1, 0};
        // Index 4 is channel 5, of type 2, while channel 6 has type 5. Pair 3 joins these two, so
        // the click is refused and pair 1 keeps its bridge.
        QTest::newRow("different types stay off") << QList<int>{1, 0, 0, 0} << QList<int>{5, 5, 5, 5, 2, 5, 5, 5}
                                                  << QList<int>{3} << QList<int>{1, 0, 0, 0};
        QTest::newRow("switch a bridged pair off") << QList<int>{0, 1, 0, 0} << same << QList<int>{2}
                                                   << QList<int>{0, 0, 0, 0};
        // Each click moves the bridge on: pair 1, then 2, then 4, and only the last one stays.
        QTest::newRow("walk along") << QList<int>{} << same << QList<int>{1, 2, 4} << QList<int>{0, 0, 0, 1};
    }
    void clicks()
    {
        QFETCH(QList<int>, start);
        QFETCH(QList<int>, types);
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, end);
        // The types are captured by value, so the callback does not depend on the row's variable.
        // Channel 1 reads index 0, and a channel outside the list counts as type 5.
        DialogBridge d(nullptr, start, [types](int ch) { return types.value(ch - 1, 5); });
        // value() gives 0 past the end of the list, so the empty start list needs no case of its
        // own.
        for (int p = 1; p <= 4; ++p)
            QCOMPARE(d.pairSwitch(p)->isOn(), start.value(p - 1) != 0);
        for (int p : clicks)
            d.pairSwitch(p)->click();
        QCOMPARE(states(d), end);
        // A refused click must also leave the switch off, not only the stored state.
        for (int p = 1; p <= 4; ++p)
            QCOMPARE(d.pairSwitch(p)->isOn(), end.at(p - 1) != 0);
    }

    // The frame, the texts (English in both languages) and the places of the
    // dialog's own widgets; the bar adds OK and Cancel.
    void frameAndTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("english") << 0;
        QTest::newRow("russian") << 2;
    }
    void frameAndTexts()
    {
        QFETCH(int, language);
        DialogTestSupport::useLanguage(language);
        DialogBridge d;
        d.move(5, 7);
        d.setupFrame(QStringLiteral("  Bridge"), 354, 166, 613, 232);
        // setupFrame() must keep the position given by move().
        QCOMPARE(d.pos(), QPoint(5, 7));
        QCOMPARE(d.titleLabel()->text(), QStringLiteral("  Bridge"));
        QList<DialogTestSupport::Place> own;
        // The layout table describes the dialog as the bar completes it, so the two buttons are
        // left out of the comparison here.
        for (const DialogTestSupport::Place& p : DialogLayouts::bridge())
            if (!p.widget.startsWith("text:OK") && !p.widget.startsWith("text:Cancel"))
                own << p;
        const QStringList wrong = DialogTestSupport::misplaced(&d, own, false);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        QCOMPARE(d.labels().size(), 5);
        // Pairs 0 and 5 lie just outside the range and read as not bridged.
        QCOMPARE(d.pairState(0), 0);
        QCOMPARE(d.pairState(5), 0);
        DialogTestSupport::useLanguage(-1);
    }
};

QTEST_MAIN(TestBridgeDialog)
#include "test_bridge_dialog.moc"
