/*
 * Checks how the numeric edits turn typing, keys, wheel, focus changes and program calls into a
 * value, a shown text and an evt_valueChanged signal. Signal spies separate the silent paths, such
 * as on_updateUi, from those that report a user's change. Most numeric cases build a NumericAttr,
 * hand it to LineEditNum::setup and then compare value, text and emissions. The last cases cover
 * the length limits of textedit and the unit display of LineEditNumber. Cases about real focus
 * need a shown, active window, while others send the focus event straight to the edit.
 */
#include "app/NumericAttr.h"
#include "config/UIGlobalConfig.h"
#include "widgets/FrequencyIndex.h"
#include "widgets/LineEditNum.h"
#include "widgets/LineEditNumber.h"
#include "widgets/textedit.h"
#include "widgets/Widget.h"

#include <QApplication>
#include "tests/widgets/SpyValues.h"

#include <QSignalSpy>
#include <cmath>
#include <QtTest>

namespace {
// The start value -30 lies midway between -60 and 0, so a step in either direction has room and a
// clamp is visible.
NumericAttr gainAttr()
{
    NumericAttr a;
    a.unit = " dB";
    a.maximum = 0;
    a.minimum = -60;
    a.initial = -30;
    a.step = 0.1f;
    a.decimals = 1;
    a.deviceScale = 1;
    return a;
}

// Whole hertz with no decimals, so a fractional value differs from what the edit shows.
NumericAttr frequencyAttr()
{
    NumericAttr a;
    a.unit = "Hz";
    a.maximum = 20000;
    a.minimum = 20;
    a.initial = 1000;
    a.step = 1;
    a.decimals = 0;
    a.deviceScale = 1;
    return a;
}

// An edit's record for stepping: a range, a step and the decimals shown.
NumericAttr stepAttr(float step, int decimals, float minimum, float maximum)
{
    NumericAttr a;
    a.step = step;
    a.decimals = decimals;
    a.minimum = minimum;
    a.maximum = maximum;
    a.initial = minimum;
    a.deviceScale = 1;
    return a;
}

// Sending the event directly runs the focus-out handler without a visible window or real focus.
void focusOut(QWidget* w)
{
    QFocusEvent e(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(w, &e);
}

// A delta of 120 is one notch of a common wheel. The accepted flag is read after delivery and
// tells whether the edit kept the event or left it for its parent.
void wheel(QWidget* w, int delta, bool* accepted = nullptr)
{
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
    if (accepted)
        *accepted = e.isAccepted();
}

enum Op { UpdateUi, DeviceValue, SetValue, Add, Sub, TypeFocusOut, TypeEnter, KeyUp, KeyDown, Wheel, Limits };
}

// The macro specializes a Qt template, so it has to stand at global scope, after the unnamed
// namespace closes. Without it Op could not serve as a test column.
Q_DECLARE_METATYPE(Op)

class TestEdits : public QObject {
    Q_OBJECT
private slots:
    void setupShowsInitialSilently();
    void emission_data();
    void emission();
    void limitTextAtFocusOutEmitsTheLimit();
    void integerDisplay_data();
    void integerDisplay();
    void skipAndIgnoreFocusOut();
    void roundedValueIsTakenAtNextFocusOut();
    void deviceScaleZeroCountsAsOne();
    void focusInRegistersAndActivates();
    void focusLostInTeardownIsNoEdit();
    void rightAndLeftKeysMoveFocus();
    void keySignalsInsteadOfFocus();
    void frequencyRoundTrip();
    void limitsPullTheValue();
    void stepsStayOnTheGrid_data();
    void stepsStayOnTheGrid();
    void stepFromBetweenTheSteps_data();
    void stepFromBetweenTheSteps();

    void texteditCutsLongPasteInOneStep();
    void texteditKeepsByteLimitAtCharacterBoundary();
    void texteditReturnEmitsAndInsertsNothing();
    void lineEditNumberShowsUnitOutsideFocus();
};

void TestEdits::setupShowsInitialSilently()
{
    LineEditNum e;
    // Attached before setup, so a signal sent while the initial value is being applied would be
    // counted.
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    LineEditNum::setup(&e, 3, 4, 70, 24, "s", gainAttr());
    QCOMPARE(e.text(), QString("-30.0 dB"));
    QCOMPARE(e.value(), -30.f);
    QCOMPARE(e.geometry(), QRect(3, 4, 70, 24));
    QCOMPARE(e.alignment(), Qt::AlignCenter);
    QCOMPARE(spy.count(), 0);
}

void TestEdits::emission_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QList<float>>("emitted");
    QTest::addColumn<QString>("shown");
    using L = QList<float>;
    // Updates from the program or the device change the text without a signal, so they cannot echo
    // back as user edits. setValue takes the same number and does emit.
    QTest::newRow("on_updateUi silent") << -30.f << UpdateUi << "-20" << L{} << "-20.0 dB";
    QTest::newRow("on_updateUi clamps") << -30.f << UpdateUi << "-75" << L{} << "-60.0 dB";
    QTest::newRow("setDeviceValue silent") << -30.f << DeviceValue << "-20" << L{} << "-20.0 dB";
    QTest::newRow("setValue emits") << -30.f << SetValue << "-20" << L{-20.f} << "-20.0 dB";
    QTest::newRow("addValue") << -30.f << Add << "" << L{-29.9f} << "-29.9 dB";
    // The value cannot move past the bound, yet the step still sends the bound itself.
    QTest::newRow("addValue at max still emits") << 0.f << Add << "" << L{0.f} << "0.0 dB";
    QTest::newRow("subValue at min still emits") << -60.f << Sub << "" << L{-60.f} << "-60.0 dB";
    // The typed -75 is clamped to the minimum first, so the signal carries -60 and not the typed
    // number.
    QTest::newRow("typed beyond range") << -30.f << TypeFocusOut << "-75" << L{-60.f} << "-60.0 dB";
    QTest::newRow("typed with unit") << -30.f << TypeFocusOut << "-12.5 dB" << L{-12.5f} << "-12.5 dB";
    // The text differs from the shown "-60.0 dB" but means the same number, so nothing is sent and
    // the display gets its decimal and unit back.
    QTest::newRow("typed same value") << -60.f << TypeFocusOut << "-60" << L{} << "-60.0 dB";
    QTest::newRow("unchanged text") << -30.f << TypeFocusOut << "-30.0 dB" << L{} << "-30.0 dB";
    // Text that is no number restores the previous text and sends nothing.
    QTest::newRow("letters at focus-out") << -30.f << TypeFocusOut << "abc" << L{} << "-30.0 dB";
    QTest::newRow("empty at focus-out") << -30.f << TypeFocusOut << "" << L{} << "-30.0 dB";
    // QString::toFloat reads "nan" as a successful conversion, so checking its ok flag alone would
    // let this text through.
    QTest::newRow("nan at focus-out") << -30.f << TypeFocusOut << "nan" << L{} << "-30.0 dB";
    QTest::newRow("Enter") << -30.f << TypeEnter << "-20" << L{-20.f} << "-20.0 dB";
    // Enter is an explicit commit and sends the value even when nothing changed, unlike leaving
    // the edit with the same text.
    QTest::newRow("Enter unchanged still emits") << -30.f << TypeEnter << "-30.0 dB" << L{-30.f} << "-30.0 dB";
    QTest::newRow("letters at Enter") << -30.f << TypeEnter << "abc" << L{} << "-30.0 dB";
    QTest::newRow("Up key") << -30.f << KeyUp << "" << L{-29.9f} << "-29.9 dB";
    QTest::newRow("Down key") << -30.f << KeyDown << "" << L{-30.1f} << "-30.1 dB";
    QTest::newRow("wheel down") << -30.f << Wheel << "-120" << L{-30.1f} << "-30.1 dB";
    QTest::newRow("wheel up") << -30.f << Wheel << "120" << L{-29.9f} << "-29.9 dB";
    // The new range is -50 to -40, so the start value -30 lies above it and is pulled to the
    // nearer end.
    QTest::newRow("setLimits pulls down") << -30.f << Limits << "" << L{-40.f} << "-40.0 dB";
}

void TestEdits::emission()
{
    QFETCH(float, start);
    QFETCH(Op, op);
    QFETCH(QString, arg);
    QFETCH(QList<float>, emitted);
    QFETCH(QString, shown);

    LineEditNum e;
    LineEditNum::setup(&e, 0, 0, 80, 24, QString(), gainAttr());
    // The start value goes in through the silent path and before the spies exist, so they record
    // just the operation under test.
    e.on_updateUi(start);
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    QSignalSpy act(&e, &LineEditNum::evt_itemActivate);
    switch (op) {
    case UpdateUi: e.on_updateUi(arg.toFloat()); break;
    case DeviceValue: e.setDeviceValue(arg.toFloat()); break;
    case SetValue: e.setValue(arg.toFloat()); break;
    case Add: e.addValue(); break;
    case Sub: e.subValue(); break;
    // setText stands in for typing. It changes the text alone, and the focus-out then has to parse
    // and commit it.
    case TypeFocusOut: e.setText(arg); focusOut(&e); break;
    case TypeEnter: e.setText(arg); QTest::keyClick(&e, Qt::Key_Return); break;
    case KeyUp: QTest::keyClick(&e, Qt::Key_Up); break;
    case KeyDown: QTest::keyClick(&e, Qt::Key_Down); break;
    case Wheel: {
        bool accepted = true;
        wheel(&e, arg.toInt(), &accepted);
        QVERIFY(!accepted);  // the wheel goes on to the parent
        break;
    }
    case Limits: e.setLimitsEnabled(true); e.setLimits(-50, -40); break;
    }
    QCOMPARE(spyValues(spy), emitted);
    QCOMPARE(e.text(), shown);
    // Both ways of committing report the end of editing once, also in the rows where the text was
    // rejected or no value was sent.
    if (op == TypeFocusOut || op == TypeEnter) {
        QCOMPARE(act.count(), 1);
        QCOMPARE(act.at(0).at(0).toBool(), false);
    }
}

void TestEdits::limitTextAtFocusOutEmitsTheLimit()
{
    // At either end of the range a word replaces the number, so reading the text back has to map
    // "OFF" to -60 and "MAX" to 0.
    NumericAttr a = gainAttr();
    a.textAtMin = "OFF";
    a.textAtMax = "MAX";
    LineEditNum e;
    LineEditNum::setup(&e, 0, 0, 80, 24, QString(), a);
    e.on_updateUi(-60);
    QCOMPARE(e.text(), QString("OFF"));
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    focusOut(&e);
    // Leaving with the untouched word sends the minimum, while an untouched number such as "-30.0
    // dB" sends nothing.
    QCOMPARE(spyValues(spy), QList<float>{-60.f});
    // Enter knows the limit texts as well, instead of reading them as 0.
    spy.clear();
    e.setText("MAX");
    QTest::keyClick(&e, Qt::Key_Return);
    QCOMPARE(spyValues(spy), QList<float>{0.f});
    QCOMPARE(e.text(), QString("MAX"));
    spy.clear();
    // This is the telling half of the pair. A failed conversion yields 0, which equals the
    // maximum, so "MAX" alone could pass by accident, whereas "OFF" must give -60.
    e.setText("OFF");
    QTest::keyClick(&e, Qt::Key_Enter);
    QCOMPARE(spyValues(spy), QList<float>{-60.f});
}

void TestEdits::integerDisplay_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("shown");
    // With integerDisplay set, 12345.6 rounds to 12346 and loses its decimal, while 9999.5 keeps
    // the one decimal asked for. The rows fix the behaviour on both sides of the switch.
    QTest::newRow("above") << 12345.6f << "12346Hz";
    QTest::newRow("below") << 9999.5f << "9999.5Hz";
}

void TestEdits::integerDisplay()
{
    QFETCH(float, value);
    QFETCH(QString, shown);
    NumericAttr a = frequencyAttr();
    a.decimals = 1;
    a.integerDisplay = true;
    LineEditNum e;
    LineEditNum::setup(&e, 0, 0, 80, 24, QString(), a);
    e.on_updateUi(value);
    QCOMPARE(e.text(), shown);
}

void TestEdits::skipAndIgnoreFocusOut()
{
    LineEditNum e;
    LineEditNum::setup(&e, 0, 0, 80, 24, QString(), gainAttr());
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    QSignalSpy act(&e, &LineEditNum::evt_itemActivate);
    // This flag holds back the value for one focus-out, but evt_itemActivate still goes out. The
    // edit clears the flag itself.
    e.skipNextFocusOut = true;
    e.setText("-10");
    focusOut(&e);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(act.count(), 1);
    QVERIFY(!e.skipNextFocusOut);
    focusOut(&e);  // the flag was one-shot: now the text is taken
    QCOMPARE(spyValues(spy), QList<float>{-10.f});

    spy.clear();
    act.clear();
    // This flag is stronger: neither the value nor the activation signal may be sent while it is
    // set.
    e.ignoreFocusOut = true;
    e.setText("-20");
    focusOut(&e);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(act.count(), 0);
}

void TestEdits::roundedValueIsTakenAtNextFocusOut()
{
    LineEditNum e;
    LineEditNum::setup(&e, 0, 0, 80, 24, QString(), frequencyAttr());
    // The value 991.11 is shown as "991Hz". Focus-out reads the text, finds 991 different from the
    // stored number and commits it, so a rounded display becomes the value without any typing.
    e.on_updateUi(991.11f);
    QCOMPARE(e.text(), QString("991Hz"));
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    focusOut(&e);
    QCOMPARE(spyValues(spy), QList<float>{991.f});
    QCOMPARE(e.value(), 991.f);
}

void TestEdits::deviceScaleZeroCountsAsOne()
{
    NumericAttr a = gainAttr();
    // Dividing by a zero scale would give infinity or nan. Sending -20 in and reading -20 back
    // shows that the scale acts as 1 in both directions.
    a.deviceScale = 0;
    a.deviceOffset = 0;
    LineEditNum e;
    LineEditNum::setup(&e, 0, 0, 80, 24, QString(), a);
    e.setDeviceValue(-20);
    QCOMPARE(e.text(), QString("-20.0 dB"));
    QCOMPARE(e.deviceValue(), -20.f);
    QVERIFY(!e.text().contains("nan"));
}

void TestEdits::focusInRegistersAndActivates()
{
    // The configuration is one object for the whole process, so focus state would carry over
    // between cases. It is reset here too because a failing check returns before the reset at the
    // end.
    UIGlobalConfig::instance()->reset();
    QWidget window;
    auto* a = new LineEditNum(&window);
    auto* b = new LineEditNum(&window);
    b->move(0, 30);
    LineEditNum::setup(a, 0, 0, 80, 24, QString(), gainAttr());
    LineEditNum::setup(b, 0, 30, 80, 24, QString(), gainAttr());
    // The position in the list is the focus index: a is 0 and b is 1, so focusing b must report 1.
    UIGlobalConfig::instance()->setFocusGroup(1, {a, b});
    UIGlobalConfig::instance()->activateFocusGroup(1);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy act(b, &LineEditNum::evt_itemActivate);
    b->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(b->hasFocus());
    QCOMPARE(UIGlobalConfig::instance()->focusIndex(), 1);
    QCOMPARE(act.count(), 1);
    QCOMPARE(act.at(0).at(0).toBool(), true);
    // The selection may follow the focus event with a delay, so it is polled.
    QTRY_COMPARE(b->selectedText(), b->text());
    UIGlobalConfig::instance()->reset();
}

// A window closed while an edit holds the focus with a changed text sends
// nothing; the same edit left while alive does take it.
void TestEdits::focusLostInTeardownIsNoEdit()
{
    for (bool teardown : {true, false}) {
        // The page lives on the heap because one round must delete it while its edit still has the
        // focus. Deleting the page also deletes the edit, its child.
        auto* page = new Widget;
        page->resize(200, 100);
        auto* edit = new LineEditNum(page);
        LineEditNum::setup(edit, 0, 0, 80, 24, QString(), gainAttr());
        page->show();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page));
        edit->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        edit->setText("-12.5");
        // Created after setText, so it records what leaving or destroying the edit sends. The spy
        // is a separate object and can still be read once the edit is gone.
        QSignalSpy values(edit, &LineEdit::evt_valueChanged);
        if (teardown) {
            delete page;
            QCOMPARE(values.count(), 0);
        } else {
            edit->clearFocus();
            QCOMPARE(spyValues(values), QList<float>{-12.5f});
            delete page;
        }
    }
}

void TestEdits::rightAndLeftKeysMoveFocus()
{
    QWidget window;
    auto* a = new LineEditNum(&window);
    auto* b = new LineEditNum(&window);
    b->move(0, 30);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    a->setText("12345");
    a->setFocus();
    QTRY_VERIFY(a->hasFocus());
    // The cursor stands in the middle of five characters, where a plain QLineEdit would just move
    // it. The test demands that the key moves the focus anyway, and the same for Left below.
    a->setCursorPosition(2);
    QTest::keyClick(a, Qt::Key_Right);
    QTRY_VERIFY(b->hasFocus());
    b->setText("678");
    b->setCursorPosition(1);
    QTest::keyClick(b, Qt::Key_Left);
    QTRY_VERIFY(a->hasFocus());
}

void TestEdits::keySignalsInsteadOfFocus()
{
    QWidget window;
    auto* a = new LineEditNum(&window);
    auto* b = new LineEditNum(&window);
    b->move(0, 30);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    a->setFocus();
    QTRY_VERIFY(a->hasFocus());
    // With these switches on, the arrow keys send their own signals and the focus stays, so the
    // owner decides where to go next.
    a->setRightKeySignal(true);
    a->setLeftKeySignal(true);
    QSignalSpy right(a, &LineEditNum::evt_end_Key_Right);
    QSignalSpy left(a, &LineEditNum::evt_home_Key_Left);
    QTest::keyClick(a, Qt::Key_Right);
    QTest::keyClick(a, Qt::Key_Left);
    QCOMPARE(right.count(), 1);
    QCOMPARE(left.count(), 1);
    QVERIFY(a->hasFocus());
}

void TestEdits::frequencyRoundTrip()
{
    LineEditNum e;
    LineEditNum::setup(&e, 0, 0, 80, 24, QString(), frequencyAttr());
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    // Indexes 1 to 359 lie strictly between the ends. Each must survive the trip to a frequency
    // and back, and the count of 359 afterwards shows that each call emitted once.
    for (int i = 1; i <= 359; ++i) {
        e.setCurrentValue1(i);
        QCOMPARE(FrequencyIndex::index(e.value()), i);
    }
    QCOMPARE(spy.count(), 359);
    // The end indexes 0 and 360 must give exactly 20 and 20000, the bounds of the range.
    e.setCurrentValue1(0);
    QCOMPARE(e.value(), 20.f);
    e.setCurrentValue1(360);
    QCOMPARE(e.value(), 20000.f);
    spy.clear();
    // The silent counterpart of setCurrentValue1: the same index scale, but no signal.
    e.on_updateUi1(203);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(FrequencyIndex::index(e.value()), 203);
}

void TestEdits::limitsPullTheValue()
{
    LineEditNum e;
    LineEditNum::setup(&e, 0, 0, 80, 24, QString(), frequencyAttr());
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    // Storing a limit leaves the value of 1000 where it is. Setting the same limit pulls it up to
    // 2000 and emits.
    e.storeLowerLimit(2000);
    QCOMPARE(spy.count(), 0);
    e.setLowerLimit(2000);
    QCOMPARE(spyValues(spy), QList<float>{2000.f});
    spy.clear();
    e.setUpperLimit(5000);  // value 2000 lies inside: nothing
    QCOMPARE(spy.count(), 0);
}

void TestEdits::stepsStayOnTheGrid_data()
{
    QTest::addColumn<float>("step");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    // Counted in steps, this range runs from -120 to 120, which gives 241 start values. The delay
    // row runs from 0 to 870, since 870 x 0.023 = 20.01.
    QTest::newRow("band gain, 0.1 dB") << 0.1f << 1 << -12.f << 12.f;
    QTest::newRow("band Q, 0.1") << 0.1f << 1 << 0.4f << 15.f;
    QTest::newRow("delay, 0.023 ms") << 0.023f << 3 << 0.f << 20.01f;
    QTest::newRow("frequency, 1 Hz") << 1.f << 0 << 20.f << 200.f;
}

// From every value the user can type, three presses each way land each time
// on the value typed as that number: what a device code or a saved file is
// made of is the number the edit shows.
void TestEdits::stepsStayOnTheGrid()
{
    QFETCH(float, step);
    QFETCH(int, decimals);
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    LineEditNum e;
    LineEditNum::setup(&e, 0, 0, 80, 24, QString(), stepAttr(step, decimals, minimum, maximum));
    // A float 0.1 widened to double is about 0.1000000015. Rounding to six decimals removes that
    // tail, which would otherwise grow with n.
    const double quantum = std::round(double(step) * 1e6) / 1e6;
    // The tolerance absorbs float error at the bounds. The float 0.4 divided by 0.1 comes out
    // slightly above 4, and a bare ceil would start at 5 and skip the minimum.
    const int first = int(std::ceil(minimum / quantum - 1e-6));
    const int last = int(std::floor(maximum / quantum + 1e-6));
    int wrong = 0;
    QString firstWrong;
    for (int n = first; n <= last; ++n) {
        for (int direction : {1, -1}) {
            // Typing and Enter set a known start for each direction. The three presses after it
            // build on one another, so an error that accumulates would show.
            e.setText(QString::number(n * quantum, 'f', decimals));
            QTest::keyClick(&e, Qt::Key_Return);
            for (int press = 1; press <= 3; ++press) {
                if (direction > 0)
                    QTest::keyClick(&e, Qt::Key_Up);
                else
                    wheel(&e, -120);
                // The expected position stops at the range ends. Starting at 119 with a last step
                // of 120, three presses up give 120, 120 and 120.
                const int m = qBound(first, n + direction * press, last);
                // The expected number passes through the text so that it is the very float a user
                // gets by typing it. Casting the product directly could differ in the last bit.
                const float expected = QString::number(m * quantum, 'f', decimals).toFloat();
                const float boundExpected = qBound(minimum, expected, maximum);
                if (e.value() != boundExpected || e.text() != QString::number(double(boundExpected), 'f', decimals)) {
                    // Failures are counted and reported together, with the first one kept. Nine
                    // significant digits are enough to tell any two floats apart.
                    if (wrong++ == 0)
                        firstWrong = QString("%1 %2 x%3: %4 (%5), expected %6")
                                         .arg(n * quantum).arg(direction > 0 ? "Up" : "wheel down").arg(press)
                                         .arg(double(e.value()), 0, 'g', 9).arg(e.text()).arg(double(boundExpected), 0, 'g', 9);
                }
            }
        }
    }
    QVERIFY2(wrong == 0, qPrintable(QString("%1 presses off the grid, first %2").arg(wrong).arg(firstWrong)));
}

void TestEdits::stepFromBetweenTheSteps_data()
{
    QTest::addColumn<float>("step");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<float>("start");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("shown");
    // A slider left the value between the shown numbers: one step from what is shown.
    QTest::newRow("4.37 Up") << 0.1f << 1 << 4.37f << 1 << "4.5";
    // The edit shows 4.37 as 4.4, so Down gives 4.3 and Up gives 4.5. Stepping from the hidden
    // number would leave 4.27 or 4.47, which the value check rejects.
    QTest::newRow("4.37 Down") << 0.1f << 1 << 4.37f << -1 << "4.3";
    // With no decimals 31.5 is shown as 32, and one step up from there is 33.
    QTest::newRow("31.5 Hz Up") << 1.f << 0 << 31.5f << 1 << "33";
    // A value off a coarse step's grid moves by the step, shown as the edit shows it.
    QTest::newRow("10 cm Up by 0.78") << 0.78f << 2 << 10.f << 1 << "10.78";
    // 10 is no multiple of 0.78. Snapping to multiples would give 9.36 going down and 10.14 going
    // up, but the step has to count from 10 itself.
    QTest::newRow("10 cm Down by 0.78") << 0.78f << 2 << 10.f << -1 << "9.22";
}

void TestEdits::stepFromBetweenTheSteps()
{
    QFETCH(float, step);
    QFETCH(int, decimals);
    QFETCH(float, start);
    QFETCH(int, direction);
    QFETCH(QString, shown);
    LineEditNum e;
    LineEditNum::setup(&e, 0, 0, 80, 24, QString(), stepAttr(step, decimals, 0, 1000));
    e.on_updateUi(start);
    if (direction > 0)
        e.addValue();
    else
        e.subValue();
    QCOMPARE(e.text(), shown);
    // The text alone could hide leftover decimals, so the stored value must also equal the shown
    // number.
    QCOMPARE(e.value(), shown.toFloat());
}

void TestEdits::texteditCutsLongPasteInOneStep()
{
    textedit t;
    QSignalSpy changes(&t, &QTextEdit::textChanged);
    const QString paste = QString("abcdefghijklmnopqrstuvwxy");  // 25
    t.insertPlainText(paste);
    QCOMPARE(t.toPlainText(), paste.left(20));
    // The paste and one cut, not one change per removed character.
    QVERIFY(changes.count() <= 2);
    // A surrogate pair straddling the limit is dropped whole.
    t.clear();
    // The text has 19 + 2 + 1 = 22 code units, so a cut at 20 would fall between the two halves of
    // the pair. Keeping 19 avoids a lone surrogate.
    t.insertPlainText(QString(19, 'a') + QString::fromUtf8("\xF0\x9F\x8E\xB5") + "b");
    QCOMPARE(t.toPlainText(), QString(19, 'a'));
}

void TestEdits::texteditKeepsByteLimitAtCharacterBoundary()
{
    textedit t;
    t.setDeviceByteLimit(20);
    // Two bytes per character in the amplifier's encoding: 1 + 9 x 2 = 19 bytes fit.
    t.insertPlainText(QString("a") + QString::fromUtf8("左前高音左前高音左前高音"));
    // Nine two-byte characters after the "a" make 19 bytes. A tenth would make 21, so one byte
    // stays unused rather than splitting a character.
    QCOMPARE(t.toPlainText(), QString("a") + QString::fromUtf8("左前高音左前高音左"));
    t.clear();
    // Exactly 20 single-byte characters must survive whole, so the limit is inclusive.
    t.insertPlainText(QString(20, 'x'));
    QCOMPARE(t.toPlainText().size(), 20);
}

void TestEdits::texteditReturnEmitsAndInsertsNothing()
{
    textedit t;
    t.setPlainText("FL");
    QSignalSpy ret(&t, &textedit::evt_returnPressed);
    QTest::keyClick(&t, Qt::Key_Return);
    QTest::keyClick(&t, Qt::Key_Enter);
    // Three presses may give just two signals, and none of them may add a line break, which a
    // plain QTextEdit would insert.
    QTest::keyClick(&t, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(ret.count(), 2);
    QCOMPARE(t.toPlainText(), QString("FL"));
}

void TestEdits::lineEditNumberShowsUnitOutsideFocus()
{
    QWidget window;
    auto* n = new LineEditNumber(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 30);
    // The expectation has to be registered before the call that logs. QtTest also fails the case
    // if the message does not come.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("LineEditNumber.*"));
    n->setIntRange(0, 20, 5, " s");
    QCOMPARE(n->text(), QString("5 s"));
    QCOMPARE(n->validatorKind(), 0);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    n->setFocus();
    // The unit is dropped while the edit has the focus, so the user types a bare number. Leaving
    // puts it back: "5 s", "5", "7", "7 s".
    QTRY_COMPARE(n->text(), QString("5"));
    n->setText("7");
    other->setFocus();
    QTRY_COMPARE(n->text(), QString("7 s"));
    QCOMPARE(n->shownText(), QString("7"));
    // Switching to a double range has to replace the integer validator, so the kind goes from 0 to
    // 1.
    n->setDoubleRange(0, 10, " ms");
    QCOMPARE(n->validatorKind(), 1);
}

QTEST_MAIN(TestEdits)
#include "test_edits.moc"
