// The karaoke dialog: its rows, switches, focus ring and the state it opens with.
#include "tests/mainwindow/dialogs/DialogTestSupport.h"

#include "app/FirmwareVersionText.h"
#include "communication/records/PayloadType.h"
#include "device/protocol/KaraokeState.h"
#include "device/protocol/ModuleId.h"
#include "mainwindow/dialogs/DialogKGB.h"
#include "mainwindow/dialogs/DoubleSpinBox.h"
#include "mainwindow/dialogs/WidgetKGB.h"
#include "widgets/PushButtonSwitch.h"

#include <QFrame>
#include <QLabel>
#include <QSlider>
#include <QtTest>
#include <cstring>

// Each test builds a DialogKGB, works its sliders, spin boxes or switches through the accessors,
// and compares the records it emits on dataChanged with the expected module, payload type and
// bytes. A RecordSink gathers those records; it is declared before the dialog, so it outlives it.
// Two things live outside any single dialog: KaraokeState, whose stored values a new dialog opens
// with, and g_kgbSpinBoxRing, the list of boxes that the arrow keys walk. A value meant for the
// opening state must therefore be stored before the dialog is constructed.
class TestKaraokeDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { DialogTestSupport::loadResources(); }
    // Qt Test calls this before each test function and again before each data row, so values
    // stored by one test cannot change what the next dialog opens with.
    void init() { KaraokeState::reset(); }

    void opensWithStartState()
    {
        RecordSink sink;
        DialogKGB d;
        connect(&d, &DialogKGB::dataChanged, &sink, &RecordSink::take);
        QCOMPARE(d.size(), QSize(970, 360));
        QVERIFY(d.echoSwitch()->isOn());
        QVERIFY(d.reverbSwitch()->isOn());
        QCOMPARE(d.row(2)->spinBox()->value(), 30.0);
        for (int n : {0, 3, 9}) {
            QCOMPARE(d.row(n)->spinBox()->text(), QStringLiteral("0.0dB"));
            QVERIFY(d.row(n)->isDecibelRow());
        }
        // With row 2 at 30.0 and the decibel rows 0, 3 and 9 above, these six complete the ten
        // rows.
        for (int n : {1, 4, 5, 6, 7, 8})
            QCOMPARE(d.row(n)->slider()->value(), 0);
        QCOMPARE(sink.count(), 0);
        d.show();
        // A child of a window that is not up is invisible anyway, so show() has to come first for
        // this to prove that rows 4 and 5 are hidden themselves.
        QVERIFY(!d.row(4)->isVisible());
        QVERIFY(!d.row(5)->isVisible());
    }

    void rowsSendTheirValue_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("payloadType");
        QTest::addColumn<QByteArray>("payload");
        // Takes the four bytes of the float as they lie in memory; QByteArray copies them, so
        // nothing points at the parameter afterwards.
        auto f = [](float v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
        // A decibel slider counts tenths: position -1 is -0.1 dB and -598 is -59.8 dB.
        QTest::newRow("echo volume") << 0 << -1 << int(MODULE_KGB_ECHO_VOLUME) << int(PAYLOAD_FLOAT) << f(-0.1f);
        // 240 is 0x00F0, sent low byte first as F0 00. The length is given because the text would
        // otherwise end at the zero byte.
        QTest::newRow("echo delay") << 1 << 240 << int(MODULE_KGB_ECHO_DELAY) << int(PAYLOAD_U16)
                                    << QByteArray("\xF0\x00", 2);
        QTest::newRow("repeat ratio") << 2 << 55 << int(MODULE_KGB_ECHO_ATTENUATION) << int(PAYLOAD_U8)
                                      << QByteArray("\x37", 1);
        QTest::newRow("reverb time") << 6 << 3 << int(MODULE_KGB_REVERB_TIME) << int(PAYLOAD_U8) << QByteArray("\x03", 1);
        QTest::newRow("direct volume") << 9 << -598 << int(MODULE_KGB_DIRECT_VOLUME) << int(PAYLOAD_FLOAT) << f(-59.8f);
    }
    void rowsSendTheirValue()
    {
        QFETCH(int, row);
        QFETCH(int, position);
        QFETCH(int, module);
        QFETCH(int, payloadType);
        QFETCH(QByteArray, payload);
        RecordSink sink;
        DialogKGB d;
        connect(&d, &DialogKGB::dataChanged, &sink, &RecordSink::take);
        // The position has to differ from the one the row opens with, as a slider set to its
        // present value emits nothing.
        d.row(row)->slider()->setValue(position);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0)->moduleId, module);
        QCOMPARE(sink.at(0)->payloadType, payloadType);
        // The expected payload sets how many bytes are compared: one for U8, two for U16, four for
        // a float.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sink.at(0)->payload), payload.size()), payload);
        if (row == 0)
            QCOMPARE(d.row(0)->spinBox()->text(), QStringLiteral("-0.1dB"));
    }

    void typingSendsOnceTheSliderFollows()
    {
        RecordSink sink;
        DialogKGB d;
        connect(&d, &DialogKGB::dataChanged, &sink, &RecordSink::take);
        // Box and slider follow each other: -12.7 in the box moves the slider to -127. The count
        // of one shows that this echo does not send a second record.
        d.row(3)->spinBox()->setValue(-12.7);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(RecordSink::floatOf(sink.at(0)), -12.7f);
        QCOMPARE(d.row(3)->slider()->value(), -127);
        d.row(3)->spinBox()->setValue(-12.7);
        QCOMPARE(sink.count(), 1);
    }

    void storedValuesAreClampedNotSent()
    {
        // recordWrite gets a bare pointer, so the variable's type must match the module's payload:
        // quint16 for the delay, float for the volume. 500 is beyond the row's range and opens as
        // 240.
        const quint16 delay = 500;
        QVERIFY(KaraokeState::recordWrite(MODULE_KGB_ECHO_DELAY, reinterpret_cast<const unsigned char*>(&delay)));
        const float volume = -59.8f;
        QVERIFY(KaraokeState::recordWrite(MODULE_KGB_ECHO_VOLUME, reinterpret_cast<const unsigned char*>(&volume)));
        RecordSink sink;
        DialogKGB d;
        connect(&d, &DialogKGB::dataChanged, &sink, &RecordSink::take);
        QCOMPARE(d.row(1)->spinBox()->value(), 240.0);
        QCOMPARE(d.row(0)->slider()->value(), -598);
        QCOMPARE(d.row(0)->spinBox()->text(), QStringLiteral("-59.8dB"));
        QCOMPARE(sink.count(), 0);
    }

    void switchesSendAndEnableTheirRows()
    {
        RecordSink sink;
        DialogKGB d;
        connect(&d, &DialogKGB::dataChanged, &sink, &RecordSink::take);
        d.echoSwitch()->click();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.at(0)->moduleId, int(MODULE_KGB_ECHO_SWITCH));
        QCOMPARE(sink.at(0)->payloadType, int(PAYLOAD_U8));
        QCOMPARE(int(sink.at(0)->payload[0]), 0);
        // Echo off disables rows 0 to 2 and leaves the reverb rows and the direct volume alone.
        for (int n = 0; n < 10; ++n)
            QCOMPARE(d.row(n)->isEnabled(), n > 2);
        d.reverbSwitch()->click();
        QCOMPARE(sink.at(1)->moduleId, int(MODULE_KGB_REVERB_SWITCH));
        // With both switches off just row 9, the direct volume, stays usable.
        for (int n = 0; n < 10; ++n)
            QCOMPARE(d.row(n)->isEnabled(), n == 9);
        d.reverbSwitch()->click();
        QCOMPARE(int(sink.at(2)->payload[0]), 1);
        // Echo is still off, so the loop covers the reverb rows 3 to 8 alone.
        for (int n = 3; n < 9; ++n)
            QVERIFY(d.row(n)->isEnabled());
    }

    void focusRing_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // The ring does not follow the row numbers: right of row 9 is row 1, and left of row 6 is
        // row 0. Rows 8 and 0 are neighbours in both directions.
        QTest::newRow("right from bass reverb") << 8 << int(Qt::Key_Right) << 0;
        QTest::newRow("left from echo volume") << 0 << int(Qt::Key_Left) << 8;
        QTest::newRow("right from direct volume") << 9 << int(Qt::Key_Right) << 1;
        QTest::newRow("left from reverb time") << 6 << int(Qt::Key_Left) << 0;
    }
    void focusRing()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        DialogKGB d;
        d.show();
        // A widget has keyboard focus only in an active window, so the dialog must be exposed and
        // activated before setFocus() can count. Activation may come late, which is why the result
        // is polled.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(g_kgbSpinBoxRing.size(), 8);
        d.activateWindow();
        d.row(from)->spinBox()->setFocus();
        QTest::keyClick(d.row(from)->spinBox(), Qt::Key(key));
        QTRY_VERIFY(d.row(to)->spinBox()->hasFocus());
    }

    void ringForgetsAClosedDialog()
    {
        {
            DialogKGB d;
            QCOMPARE(g_kgbSpinBoxRing.size(), 8);
        }
        QVERIFY(g_kgbSpinBoxRing.isEmpty());
        auto* d = new DialogKGB;
        DoubleSpinBox* box = d->row(0)->spinBox();
        // The box also leaves its parent's child list when deleted, so deleting the dialog later
        // does not free it twice. Afterwards the pointer serves as an address to look up and is
        // not dereferenced.
        delete box;  // a box that goes leaves the ring at once
        QCOMPARE(g_kgbSpinBoxRing.size(), 7);
        QVERIFY(!g_kgbSpinBoxRing.contains(box));
        delete d;
        QVERIFY(g_kgbSpinBoxRing.isEmpty());
    }

    void looksLikeTheRest()
    {
        // The text is set before construction and cleared right after, so the label must hold its
        // own copy. The tags must appear as typed, hence the check for plain text.
        FirmwareVersionText::set(QStringLiteral("<i>A1.2</i>"));
        DialogKGB d;
        FirmwareVersionText::clear();
        QCOMPARE(d.versionValue()->text(), QStringLiteral("<i>A1.2</i>"));
        QCOMPARE(d.versionValue()->textFormat(), Qt::PlainText);
        // The store's sheets, not empty names: a switch that is on is told by its fill.
        QVERIFY(!d.echoSwitch()->onStyle().isEmpty());
        QVERIFY(d.echoSwitch()->onStyle() != d.echoSwitch()->offStyle());
        for (QLabel* l : d.captions())
            QVERIFY(l->styleSheet().contains(QStringLiteral("color:#FEFEFE")));
        for (QFrame* f : d.dividers())
            QVERIFY(f->styleSheet().contains(QStringLiteral("#2B415B")));
        QVERIFY(d.row(0)->caption()->styleSheet().contains(QStringLiteral("color:#BEBEBE")));
    }
};

QTEST_MAIN(TestKaraokeDialog)
#include "test_karaoke_dialog.moc"
