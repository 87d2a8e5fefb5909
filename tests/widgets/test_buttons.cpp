/*
 * Tests the button widgets, the label, the radio button, the checkbox and the shared text
 * configuration. Most tests build a widget on the stack, configure it through a static setup
 * function, then read back its style sheet, text, value and signal count. Strings such as "ON" and
 * "OFF" passed as style sheets are markers that show which look is worn. The translator is a
 * member shared by the tests: useTranslation installs it and cleanup takes it out again.
 */
#include "widgets/Checkbox.h"
#include "widgets/GlobalConfig.h"
#include "widgets/Label.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonChoose.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/RadioButton.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

class TestButtons : public QObject {
    Q_OBJECT
    QTranslator translator;

    // Takes the translator out before loading, so one object is never installed twice and a second
    // file replaces the first.
    void useTranslation(const QString& file)
    {
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(translator.load(file));
        QCoreApplication::installTranslator(&translator);
    }

private slots:
    // Qt Test runs this after each test function and each data row, failed ones included, so no
    // translation leaks into the next. Removing a translator that is not installed does no harm.
    void cleanup() { QCoreApplication::removeTranslator(&translator); }

    void plainButtonsTakeNoFocus();
    void switchSetValue_data();
    void switchSetValue();
    void switchClickEmitsOnceAndOwnersSeeNewState();
    void switchSetStylesLeavesStateOff();
    void switchTextTranslatesEachShow_data();
    void switchTextTranslatesEachShow();
    void switchTextSetTextsShowsNothing();
    void switchTextNeverSetUpIsOff();
    void switchTextSetStylesAndValue();
    void chooseToggles();
    void channelLookAndLock();
    void labelAndMinorControls();
};

void TestButtons::plainButtonsTakeNoFocus()
{
    PushButtonSystem sys;
    PushButtonSystem::setup(&sys, "OK", 28, 130, 84, 26, "QPushButton{color:red;}");
    QCOMPARE(sys.focusPolicy(), Qt::NoFocus);
    QCOMPARE(sys.text(), QString("OK"));
    QCOMPARE(sys.geometry(), QRect(28, 130, 84, 26));
    QCOMPARE(sys.styleSheet(), QString("QPushButton{color:red;}"));
    PushButtonTitle title;
    PushButtonTitle::setupRect(&title, "x", QRect(1, 2, 3, 4), "s");
    QCOMPARE(title.geometry(), QRect(1, 2, 3, 4));
    PushButtonTitle::applyStyle(&title, "t");
    QCOMPARE(title.styleSheet(), QString("t"));
}

// Each row gives the two values of the switch, its starting state, the byte handed to setValue and
// the state expected afterwards. A byte matching neither value must leave the state alone, from on
// as well as from off.
void TestButtons::switchSetValue_data()
{
    QTest::addColumn<int>("onValue");
    QTest::addColumn<int>("offValue");
    QTest::addColumn<bool>("startOn");
    QTest::addColumn<int>("set");
    QTest::addColumn<bool>("on");
    QTest::newRow("on value") << 1 << 0 << false << 1 << true;
    QTest::newRow("off value") << 1 << 0 << true << 0 << false;
    QTest::newRow("neither keeps on") << 1 << 0 << true << 5 << true;
    QTest::newRow("neither keeps off") << 1 << 0 << false << 5 << false;
    // The byte 3 matches both values; the row expects the on value to win.
    QTest::newRow("equal values turn on") << 3 << 3 << false << 3 << true;
    // One byte is compared with the 32-bit values: 300 can be shown, never set.
    QTest::newRow("value above a byte") << 300 << 0 << false << 300 % 256 << false;
}

void TestButtons::switchSetValue()
{
    QFETCH(int, onValue);
    QFETCH(int, offValue);
    QFETCH(bool, startOn);
    QFETCH(int, set);
    QFETCH(bool, on);
    PushButtonSwitch b;
    PushButtonSwitch::setup(&b, "Mute", 1, 2, 40, 24, "ON", "OFF", onValue, offValue,
                            SwitchInit{startOn, 12, 2});
    QCOMPARE(b.requestId(), uint16_t(12));
    QCOMPARE(b.requestKind(), 2);
    // The spy is attached after setup, so it counts what setValue emits and nothing from the
    // configuration.
    QSignalSpy spy(&b, &PushButtonSwitch::evt_valueChanged);
    // For the last row 300 % 256 is 44, which equals neither 300 nor 0. The switch stays off and
    // value() gives 0.
    b.setValue(uint8_t(set));
    QCOMPARE(b.isOn(), on);
    QCOMPARE(b.styleSheet(), QString(on ? "ON" : "OFF"));
    QCOMPARE(b.value(), on ? onValue : offValue);
    QCOMPARE(spy.count(), 0);
}

void TestButtons::switchClickEmitsOnceAndOwnersSeeNewState()
{
    PushButtonSwitch b;
    PushButtonSwitch::setup(&b, "Solo", 0, 0, 40, 24, "ON", "OFF", 1, 0, SwitchInit{false, 0, 0});
    QSignalSpy spy(&b, &PushButtonSwitch::evt_valueChanged);
    // Neither switch value is -1, so a slot that never ran would show up as a mismatch.
    int seen = -1;
    // Reads the value from inside a clicked slot, as an owner would. Seeing 1 there means the
    // state had already flipped when the slot ran.
    connect(&b, &QPushButton::clicked, this, [&] { seen = b.value(); });
    b.click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(seen, 1);
    QCOMPARE(b.styleSheet(), QString("ON"));
    b.setOff();
    b.setOn();
    QCOMPARE(spy.count(), 1);  // programmatic changes are silent
}

// setStyles shows the new on sheet yet drops the state to off, so value() goes from 7 to 2 while
// the look says on. A caller that wants to keep the state reads the value first and hands it back
// through setValue, as done here with 7.
void TestButtons::switchSetStylesLeavesStateOff()
{
    PushButtonSwitch b;
    PushButtonSwitch::setup(&b, "", 0, 0, 40, 24, "ON", "OFF", 7, 2, SwitchInit{true, 0, 0});
    const int before = b.value();
    PushButtonSwitch::setStyles(&b, "ON2", "OFF2");
    QCOMPARE(b.styleSheet(), QString("ON2"));
    QCOMPARE(b.value(), 2);
    b.setValue(uint8_t(before));
    QVERIFY(b.isOn());
    QCOMPARE(b.styleSheet(), QString("ON2"));
    b.setStyles("ON3", "OFF3");
    QCOMPARE(b.styleSheet(), QString("ON3"));
}

void TestButtons::switchTextTranslatesEachShow_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << ":/res/tr/english2.qm";
    QTest::newRow("Russian") << ":/res/tr/Russian.qm";
}

// The first text belongs to the off state, the second to on, and both are keys looked up in the
// installed translation. The two language files are expected to give the same results for these
// keys.
void TestButtons::switchTextTranslatesEachShow()
{
    QFETCH(QString, file);
    PushButtonSwitchText b;
    PushButtonSwitchText::setup(&b, "正相", "反相", 0, 0, 60, 24, "ON", "OFF", 1, 0,
                                SwitchInit{false, 81, 2});
    QCOMPARE(b.text(), QString("正相"));  // no translation installed yet
    useTranslation(file);
    // Setting the value it already has keeps the state but shows the text again, which picks up
    // the translator installed since setup.
    b.setValue(uint8_t(b.value()));
    QCOMPARE(b.text(), QString("0°"));
    b.click();
    QCOMPARE(b.text(), QString("180°"));
    QCOMPARE(b.styleSheet(), QString("ON"));
    // The switch is on after the click, so the next show uses the second text: "图示\n均衡" becomes
    // "GEQ".
    PushButtonSwitchText::setTexts(&b, "参数\n均衡", "图示\n均衡");
    b.setValue(1);
    QCOMPARE(b.text(), QString("GEQ"));
    b.showOff();
    QCOMPARE(b.text(), QString("PEQ"));
    QVERIFY(b.isOn());  // show does not touch the state
    PushButtonSwitchText::setTexts(&b, "  OFF", "ON  ");
    b.showOn();
    QCOMPARE(b.text(), QString("ON  "));  // no translation: shown unchanged
}

// setTexts just stores the pair. The switch is on and keeps showing "B" until something shows its
// text again; "D" does not appear by itself.
void TestButtons::switchTextSetTextsShowsNothing()
{
    PushButtonSwitchText b;
    PushButtonSwitchText::setup(&b, "A", "B", 0, 0, 60, 24, "ON", "OFF", 1, 0, SwitchInit{true, 0, 0});
    QCOMPARE(b.text(), QString("B"));
    PushButtonSwitchText::setTexts(&b, "C", "D");
    QCOMPARE(b.text(), QString("B"));
}

// Without setup the value is 0 and both texts are empty, yet a click still toggles the state and
// emits once.
void TestButtons::switchTextNeverSetUpIsOff()
{
    PushButtonSwitchText b;
    QCOMPARE(b.value(), 0);
    QSignalSpy spy(&b, &PushButtonSwitchText::evt_valueChanged);
    b.click();
    QVERIFY(b.isOn());
    QCOMPARE(b.text(), QString());
    QCOMPARE(spy.count(), 1);
}

// Here setStyles takes the button last. As with the plain switch it shows the on sheet and leaves
// the state off, so the saved value 1 is set again to bring state, sheet and text "B" back
// together.
void TestButtons::switchTextSetStylesAndValue()
{
    PushButtonSwitchText b;
    PushButtonSwitchText::setup(&b, "A", "B", 0, 0, 60, 24, "ON", "OFF", 1, 0, SwitchInit{true, 0, 0});
    const int v = b.value();
    PushButtonSwitchText::setStyles("ON2", "OFF2", &b);
    QCOMPARE(b.styleSheet(), QString("ON2"));
    QCOMPARE(b.value(), 0);
    b.setValue(uint8_t(v));
    QCOMPARE(b.styleSheet(), QString("ON2"));
    QCOMPARE(b.text(), QString("B"));
}

// setOn is silent, while a click toggles and emits. The click follows setOn, so it turns the
// button off. Unlike the switches, this button is still on after setStyles.
void TestButtons::chooseToggles()
{
    PushButtonChoose b;
    PushButtonChoose::setup(&b, "M1", 0, 0, 40, 24, "ON", "OFF", 3);
    QCOMPARE(b.styleSheet(), QString("OFF"));
    QCOMPARE(b.tag(), 3);
    QSignalSpy spy(&b, &PushButtonChoose::evt_click);
    b.setOn();
    QCOMPARE(spy.count(), 0);
    b.click();
    QCOMPARE(b.styleSheet(), QString("OFF"));
    QVERIFY(!b.isOn());
    QCOMPARE(spy.count(), 1);
    b.setOn();
    PushButtonChoose::setStyles(&b, "ON2", "OFF2");
    QCOMPARE(b.styleSheet(), QString("ON2"));
    QVERIFY(b.isOn());
}

// A click on a channel button emits without changing its look. lock() blocks the style setters but
// not clicks: the sheet stays "NRM" while the count goes from 1 to 2.
void TestButtons::channelLookAndLock()
{
    PushButtonChannel b;
    PushButtonChannel::setup(&b, "CH1", 0, 0, 40, 24, "CHK", "NRM", "LNK", 4);
    QCOMPARE(b.styleSheet(), QString("NRM"));
    QCOMPARE(b.data(), 4);
    QSignalSpy spy(&b, &PushButtonChannel::evt_click);
    b.click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(b.styleSheet(), QString("NRM"));  // the owner decides the look

    b.lock();
    b.setCheckedStyle();
    b.setLinkedStyle();
    QCOMPARE(b.styleSheet(), QString("NRM"));
    QVERIFY(!b.isCheckedLook());
    b.click();
    QCOMPARE(spy.count(), 2);
    b.unlock();
    b.setLinkedStyle();
    QCOMPARE(b.styleSheet(), QString("LNK"));
    PushButtonChannel::setStyles(&b, "CHK2", "NRM2", "LNK2");
    QCOMPARE(b.styleSheet(), QString("CHK2"));  // the linked look shares the checked flag
    b.setUncheckedStyle();
    QCOMPARE(b.styleSheet(), QString("NRM2"));
    QVERIFY(!b.isCheckedLook());
}

// Argument order differs between the label helpers: applyStyle takes the label last, applyText
// takes it first. The radio button starts with its off sheet and carries its value and request
// numbers unchanged from setup.
void TestButtons::labelAndMinorControls()
{
    Label l;
    Label::setup(&l, "Gain", 3, 4, 50, 14, "QLabel{color:#fff;}");
    QCOMPARE(l.text(), QString("Gain"));
    QCOMPARE(l.geometry(), QRect(3, 4, 50, 14));
    Label::applyStyle("s2", &l);
    QCOMPARE(l.styleSheet(), QString("s2"));
    Label::applyText(&l, "Vol");
    QCOMPARE(l.text(), QString("Vol"));

    RadioButton r;
    RadioButton::setupStyles(&r, "A", 1, 1, 30, 20, "ON", "OFF", 9, RadioInit{33, 5});
    QCOMPARE(r.styleSheet(), QString("OFF"));
    r.showOn();
    QCOMPARE(r.styleSheet(), QString("ON"));
    QCOMPARE(r.value(), 9);
    QCOMPARE(r.requestId(), uint16_t(33));
    QCOMPARE(r.requestKind(), 5);

    Checkbox c;
    c.setCheckboxStyle("x");
    QCOMPARE(c.styleSheet(), QString("x"));

    // Written through one instance() call and read through another, so both must reach the same
    // object. The text stays set after the test.
    GlobalConfig::instance()->setFirstText("one");
    QCOMPARE(GlobalConfig::instance()->firstText(), QString("one"));
    QCOMPARE(GlobalConfig::instance(), GlobalConfig::instance());
}

// QTEST_MAIN creates the QApplication that widgets need. The moc include below is required because
// a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestButtons)
#include "test_buttons.moc"
