/*
 * Drives a Slider through device updates, steps, keys, wheel, mouse and limits, and checks both
 * what it reports and where it ends up. Positions are integers worth a hundredth of the value, so
 * -30 is position -3000. Most behaviour tests share volumeAttr(), call Slider::setup first and
 * attach a QSignalSpy afterwards, so that only the operation under test is recorded. The mouse and
 * handle tests use ScaledScene, whose window is a multiple of its design width. The drawing tests
 * render whole widgets to images and compare every pixel, with a counter-rendering that must
 * differ.
 */
#include "app/NumericAttr.h"
#include "widgets/FrequencyIndex.h"
#include "widgets/SharpPicture.h"
#include "widgets/Slider.h"
#include "widgets/StretchedImage.h"

#include "tests/widgets/RenderedImage.h"
#include "tests/widgets/SpyValues.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {
// A range of -60 to 0 starting at -30, in steps of 0.1. That gives positions -6000 to 0, and one
// step moves 10 positions.
NumericAttr volumeAttr()
{
    NumericAttr a;
    a.maximum = 0;
    a.minimum = -60;
    a.initial = -30;
    a.step = 0.1f;
    a.decimals = 1;
    a.deviceScale = 1;
    return a;
}

// The bottom bar's slider in a window that gives its design width, laid out
// at factor f as the window lays out its children: a 14 px picture handle on
// a groove that fills the slider, positions 0..1000 at 500.
struct ScaledScene {
    QWidget window;
    Slider* slider = nullptr;
    // The window is the slider's parent and deletes it. Sizes are cut to whole pixels: at f = 1.5
    // the width 111 becomes 166, not 166.5, and the drag rows count with 166.
    explicit ScaledScene(double f)
    {
        // The slider's factor comes from the window's width against this property: 300 px over 200
        // gives 1.5. It is set before the slider exists.
        window.setProperty(ScaledSlider::kDesignWidthProperty, 200);
        window.resize(int(200 * f), int(100 * f));
        slider = new Slider(&window);
        slider->setOrientation(Qt::Horizontal);
        slider->setGeometry(int(10 * f), int(10 * f), int(111 * f), int(25 * f));
        slider->setStyleSheet(QStringLiteral("Slider::groove{border-image:url(:/res/img/K64_PC/scale.png);}"
                                             "Slider::handle{image:url(:/res/img/K64_PC/slider_but.png);}"
                                             "Slider::handle:pressed{image:url(:/res/img/K64_PC/slider_click.png);}"));
        // In values this is maximum 10, minimum 0, current 5. The page step on the next line is in
        // positions, so a page is worth 1.0.
        slider->setRangeValue(10, 0, 5);
        slider->setPageStep(100);
        // Applies the sheet now, since the window is not shown before handleRect() is asked for
        // the picture handle's place.
        slider->ensurePolished();
    }
    void send(QEvent::Type type, const QPoint& at, Qt::MouseButtons held)
    {
        // A move carries no button of its own, only the held ones, while a press or release names
        // the left button. Qt code that tells a drag from a hover reads the held buttons.
        QMouseEvent e(type, at, slider->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
        QApplication::sendEvent(slider, &e);
    }
    void press(const QPoint& at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void move(const QPoint& at) { send(QEvent::MouseMove, at, Qt::LeftButton); }
    // The held set is the state after the event, so a release of the only button passes none.
    void release(const QPoint& at) { send(QEvent::MouseButtonRelease, at, Qt::NoButton); }
};

// The ways a slider can be changed, as one column of the emission table. UserMove takes its
// argument as a position, UpdateUi and DeviceValue take it as a value, and the others ignore it.
enum Op {
    UpdateUi, DeviceValue, StepUp, StepDown, KeyUp, KeyDown, KeyLeft, WheelUp, WheelDown, UserMove,
};
}

// Needed before addColumn<Op> and QFETCH can carry the enum. It specialises a Qt template and
// therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Op)

class TestSlider : public QObject {
    Q_OBJECT
private slots:
    void frequencyIndexRoundTrip();
    void frequencyIndexKnownPoints_data();
    void frequencyIndexKnownPoints();

    void setupEmitsInitialOnce();
    void emission_data();
    void emission();
    void outOfRangeUpdateKeepsUnboundedPosition();
    void deviceValueWithScaleAndOffset();
    void deviceScaleZeroCountsAsOne();
    void dragAfterStepAtEndReportsNewPosition();
    void userMoveStopsAtEnabledLimit();
    void notSelfSteppingOnlyAsks();
    void limitOperations();
    void frequencyPositions();
    void armedPressTakesFocusOnce();
    void updateWithBlockedSignalsKeepsUserMovesReported();
    void heldSheetWaitsUntilShown_data();
    void heldSheetWaitsUntilShown();
    void sharedGrooveDrawsTheSheetsPixels_data();
    void sharedGrooveDrawsTheSheetsPixels();
    void handleGrowsWithTheWindow_data();
    void handleGrowsWithTheWindow();
    void pressOnTheHandleDrags_data();
    void pressOnTheHandleDrags();
    void pressBesideTheHandlePages_data();
    void pressBesideTheHandlePages();
    void handlePicturesFromASheet_data();
    void handlePicturesFromASheet();
    void enlargedHandleIsDrawnFromItsSource_data();
    void enlargedHandleIsDrawnFromItsSource();
};

void TestSlider::frequencyIndexRoundTrip()
{
    // The last index is included. If a frequency computed for an index fell slightly short of its
    // own boundary, it would come back as the index below and fail here.
    for (int i = 0; i <= FrequencyIndex::kMaxIndex; ++i)
        QCOMPARE(FrequencyIndex::index(FrequencyIndex::frequency(i)), i);
}

void TestSlider::frequencyIndexKnownPoints_data()
{
    QTest::addColumn<float>("hz");
    QTest::addColumn<int>("index");
    // 19.7 and 20 share index 0, so several frequencies fall on one index and the conversion from
    // frequency to index cannot be reversed in general.
    QTest::newRow("19.7") << 19.7f << 0;
    QTest::newRow("20") << 20.0f << 0;
    QTest::newRow("1000") << 1000.0f << 203;
    // Index 360 stands for about 20172.8 Hz, so 20000 does not reach it and takes the index below.
    QTest::newRow("20000") << 20000.0f << 359;
}

void TestSlider::frequencyIndexKnownPoints()
{
    QFETCH(float, hz);
    QFETCH(int, index);
    QCOMPARE(FrequencyIndex::index(hz), index);
    QVERIFY(qAbs(FrequencyIndex::frequency(360) - 20172.8f) < 0.5f);
}

void TestSlider::setupEmitsInitialOnce()
{
    Slider s;
    // Connected before setup, unlike in the other tests, because the emissions made inside setup
    // are the subject here.
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    Slider::setup(&s, 1, 2, 100, 20, "n", volumeAttr(), "a");
    // The handle moved from 0 to -3000 (reported), then the initial once more.
    QCOMPARE(spyValues(spy).last(), -30.0f);
    QCOMPARE(s.position(), -3000);
    QCOMPARE(s.value(), -3000);
    QCOMPARE(s.geometry(), QRect(1, 2, 100, 20));
}

// Each row gives a start value, one operation with its argument, the exact list of reported values
// and the final position. An empty list means that the operation must be silent.
void TestSlider::emission_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<Op>("op");
    QTest::addColumn<float>("arg");
    QTest::addColumn<QList<float>>("emitted");
    QTest::addColumn<int>("position");
    using L = QList<float>;
    QTest::newRow("on_updateUi silent") << -30.f << UpdateUi << -20.f << L{} << -2000;
    QTest::newRow("setDeviceValue silent") << -30.f << DeviceValue << -20.f << L{} << -2000;
    // -70 lies below the minimum of -60. A device value out of range is dropped whole, not
    // clamped, so the position stays at -3000.
    QTest::newRow("setDeviceValue outside ignored") << -30.f << DeviceValue << -70.f << L{} << -3000;
    // Values with a decimal land on their own position, not the one below.
    QTest::newRow("on_updateUi -50.1") << -30.f << UpdateUi << -50.1f << L{} << -5010;
    QTest::newRow("on_updateUi -0.7") << -30.f << UpdateUi << -0.7f << L{} << -70;
    QTest::newRow("setDeviceValue -50.1") << -30.f << DeviceValue << -50.1f << L{} << -5010;
    QTest::newRow("setDeviceValue -0.7") << -30.f << DeviceValue << -0.7f << L{} << -70;
    QTest::newRow("stepUp") << -30.f << StepUp << 0.f << L{-29.9f} << -2990;
    QTest::newRow("stepDown") << -30.f << StepDown << 0.f << L{-30.1f} << -3010;
    // Nothing moves at the end of the range, yet the step is reported. A listener may therefore
    // get the same value twice and must not take a report as proof of change.
    QTest::newRow("stepUp at max still emits") << 0.f << StepUp << 0.f << L{0.f} << 0;
    QTest::newRow("Down key at min still emits") << -60.f << KeyDown << 0.f << L{-60.f} << -6000;
    QTest::newRow("Up key") << -30.f << KeyUp << 0.f << L{-29.9f} << -2990;
    // A plain Qt slider steps on the Left key; this one must neither move nor report.
    QTest::newRow("Left key swallowed") << -30.f << KeyLeft << 0.f << L{} << -3000;
    QTest::newRow("wheel up") << -30.f << WheelUp << 0.f << L{-29.9f} << -2990;
    QTest::newRow("wheel down") << -30.f << WheelDown << 0.f << L{-30.1f} << -3010;
    // The argument is a position: -2500 is reported as -25.
    QTest::newRow("user move") << -30.f << UserMove << -2500.f << L{-25.f} << -2500;
    // A stored position beyond the range must not leak out through a step.
    QTest::newRow("stepUp from below min clamps") << -70.f << StepUp << 0.f << L{-60.f} << -6000;
    // From -70 a plain step would give -70.1. The result must be the nearest end instead, so even
    // a step down moves the slider up to -60.
    QTest::newRow("stepDown from below min clamps") << -70.f << StepDown << 0.f << L{-60.f} << -6000;
    QTest::newRow("wheel down from below min clamps") << -70.f << WheelDown << 0.f << L{-60.f} << -6000;
    QTest::newRow("stepDown from above max clamps") << 10.f << StepDown << 0.f << L{0.f} << 0;
}

void TestSlider::emission()
{
    QFETCH(float, start);
    QFETCH(Op, op);
    QFETCH(float, arg);
    QFETCH(QList<float>, emitted);
    QFETCH(int, position);

    Slider s;
    s.setOrientation(Qt::Horizontal);
    Slider::setup(&s, 0, 0, 200, 20, QString(), volumeAttr(), QString());
    // Sets the start without a report, and before the spy exists. Unlike setDeviceValue,
    // on_updateUi accepts values outside the range, which the clamping rows need.
    s.on_updateUi(start);
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    switch (op) {
    case UpdateUi: s.on_updateUi(arg); break;
    case DeviceValue: s.setDeviceValue(arg); break;
    case StepUp: s.stepUp(); break;
    case StepDown: s.stepDown(); break;
    case KeyUp: QTest::keyClick(&s, Qt::Key_Up); break;
    case KeyDown: QTest::keyClick(&s, Qt::Key_Down); break;
    case KeyLeft: QTest::keyClick(&s, Qt::Key_Left); break;
    case WheelUp:
    case WheelDown: {
        // 120 is one notch of a standard wheel in Qt's angle units, and one notch must make one
        // step.
        const int d = op == WheelUp ? 120 : -120;
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, d), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&s, &e);
        break;
    }
    // setSliderPosition takes the path of a user's move: the change is reported, unlike one made
    // by on_updateUi.
    case UserMove: s.setSliderPosition(int(arg)); break;
    }
    QCOMPARE(spyValues(spy), emitted);
    QCOMPARE(s.position(), position);
    // Whatever the row expects, no reported value may leave the range, as listeners get it
    // unfiltered.
    for (float v : spyValues(spy)) {
        QVERIFY(v >= -60.f);
        QVERIFY(v <= 0.f);
    }
}

void TestSlider::outOfRangeUpdateKeepsUnboundedPosition()
{
    Slider s;
    Slider::setup(&s, 0, 0, 200, 20, QString(), volumeAttr(), QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    s.on_updateUi(-70);
    // The two getters part here: value() is bounded to the range, while currentValue() still gives
    // the -70 that was put in.
    QCOMPARE(s.value(), -6000);
    QCOMPARE(s.currentValue(), -70.f);
    QCOMPARE(spy.count(), 0);
    // The next user move is reported again.
    s.setSliderPosition(-5000);
    QCOMPARE(spyValues(spy), QList<float>{-50.f});
}

void TestSlider::deviceValueWithScaleAndOffset()
{
    NumericAttr a = volumeAttr();
    a.deviceScale = 2;
    a.deviceOffset = 100;
    Slider s;
    Slider::setup(&s, 0, 0, 200, 20, QString(), a, QString());
    s.setDeviceValue(60);  // (60 - 100) / 2 = -20
    QCOMPARE(s.currentValue(), -20.f);
    // The way back multiplies and adds: -20 * 2 + 100 = 60, so a device value survives the round
    // trip.
    QCOMPARE(s.deviceValue(), 60.f);
}

void TestSlider::deviceScaleZeroCountsAsOne()
{
    NumericAttr a = volumeAttr();
    // Dividing by this scale would give an infinity or NaN. With the scale counted as one, -20
    // stays -20 in both directions.
    a.deviceScale = 0;
    Slider s;
    Slider::setup(&s, 0, 0, 200, 20, QString(), a, QString());
    s.setDeviceValue(-20);
    QCOMPARE(s.currentValue(), -20.f);
    QCOMPARE(s.deviceValue(), -20.f);
    QVERIFY(std::isfinite(s.deviceValue()));
}

void TestSlider::dragAfterStepAtEndReportsNewPosition()
{
    Slider s;
    Slider::setup(&s, 0, 0, 200, 20, QString(), volumeAttr(), QString());
    s.on_updateUi(-60);
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    // Already at -60, so this reports without moving. The drag after it must still be reported,
    // which shows that a step with no movement leaves no report suppressed.
    s.stepDown();
    s.setSliderPosition(-5990);
    QCOMPARE(spyValues(spy), (QList<float>{-60.f, -59.9f}));
}

void TestSlider::userMoveStopsAtEnabledLimit()
{
    NumericAttr a = volumeAttr();
    // With altLimits set, the narrower range of -50 to -10 holds user moves and steps, although
    // the attribute's own range still runs from -60 to 0.
    a.altLimits = true;
    a.altMaximum = -10;
    a.altMinimum = -50;
    Slider s;
    Slider::setup(&s, 0, 0, 200, 20, QString(), a, QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    QSignalSpy act(&s, &Slider::evt_itemActivate);
    // Asks for -5, which is above the limit of -10. The move ends at -1000, is reported once with
    // the limited value, and activates the item once.
    s.setSliderPosition(-500);
    QCOMPARE(spyValues(spy), QList<float>{-10.f});
    QCOMPARE(s.value(), -1000);
    QCOMPARE(act.count(), 1);
    spy.clear();
    s.on_updateUi(-10);
    // At the narrower maximum a step up reports -10 again; it does not go on to -9.9, which the
    // full range would allow.
    s.stepUp();
    QCOMPARE(spyValues(spy), QList<float>{-10.f});
}

void TestSlider::notSelfSteppingOnlyAsks()
{
    Slider s;
    Slider::setup(&s, 0, 0, 200, 20, QString(), volumeAttr(), QString());
    // From here the slider leaves stepping to its owner: it sends a request to add or subtract and
    // keeps its own position.
    s.setSelfStepping(false);
    QSignalSpy value(&s, &Slider::evt_valueChanged);
    QSignalSpy add(&s, &Slider::evt_addValue);
    QSignalSpy sub(&s, &Slider::evt_subValue);
    QTest::keyClick(&s, Qt::Key_Up);
    QTest::keyClick(&s, Qt::Key_Down);
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&s, &e);
    QCOMPARE(add.count(), 1);
    // Two requests to subtract: one from the Down key, one from the wheel turned down.
    QCOMPARE(sub.count(), 2);
    QCOMPARE(value.count(), 0);
    QCOMPARE(s.position(), -3000);
}

void TestSlider::limitOperations()
{
    Slider s;
    Slider::setup(&s, 0, 0, 200, 20, QString(), volumeAttr(), QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    // The store variant only records the limit. Position -3000 now lies below -2000 and is left
    // there, with no report.
    s.storeLowerLimit(-20);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(s.position(), -3000);
    s.setLowerLimit(-20);  // pulls up, reported through the notification path
    QCOMPARE(spyValues(spy), QList<float>{-20.f});
    spy.clear();
    // The position is -2000 here and the new upper limit is -4000, so the slider is pulled down.
    // Callers must expect the value twice from this call.
    s.setLimits(-50, -40);  // above the upper: pulled, notified, then once more
    QCOMPARE(spyValues(spy), (QList<float>{-40.f, -40.f}));
    spy.clear();
    s.setUpperLimit(-30);  // position -4000 lies below: nothing moves
    QCOMPARE(spy.count(), 0);
}

void TestSlider::frequencyPositions()
{
    // The range runs over frequency indexes 0 to 360, not hertz. 1000 Hz has index 203 and so
    // stands at position 20300.
    NumericAttr a;
    a.maximum = 360;
    a.minimum = 0;
    a.step = 1;
    a.deviceScale = 1;
    Slider s;
    Slider::setup(&s, 0, 0, 200, 20, QString(), a, QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    s.on_updateUi1(1000);
    QCOMPARE(s.position(), 20300);
    s.on_updateUi1(20);
    QCOMPARE(s.position(), 0);
    s.setFrequencyDeviceValue(1000);
    QCOMPARE(s.position(), 20300);
    QCOMPARE(spy.count(), 0);
    // The position was 20300, below the new limit, and is pulled up. The report carries the index
    // 239, not the 2000 Hz passed in.
    s.setFrequencyLowerLimit(2000);  // index 239
    QCOMPARE(s.position(), 23900);
    QCOMPARE(spyValues(spy), QList<float>{239.f});
    spy.clear();
    // Stored only: the slider stays at 23900 although 5000 Hz belongs to a higher index.
    s.storeFrequencyLowerLimit(5000);
    QCOMPARE(s.position(), 23900);
    // This limit lies below the lower one just stored, and the position still follows it down to
    // index 203.
    s.setFrequencyUpperLimit(1000);
    QCOMPARE(s.position(), 20300);
    QCOMPARE(spyValues(spy), QList<float>{203.f});
}

void TestSlider::armedPressTakesFocusOnce()
{
    QWidget window;
    auto* s = new Slider(&window);
    Slider::setup(s, 0, 0, 200, 20, QString(), volumeAttr(), QString());
    s->setFocusPolicy(Qt::NoFocus);
    window.show();
    window.activateWindow();
    // A widget can have the focus only in the active window, so the checks of hasFocus() depend on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy act(s, &Slider::evt_itemActivate);
    s->itemActivateArmed = true;
    // Expects this debug line; the test also fails if the line never comes.
    QTest::ignoreMessage(QtDebugMsg, "Slider::on_itemActivate");
    s->setSliderDown(true);
    s->setSliderDown(false);
    QCOMPARE(act.count(), 1);
    QVERIFY(!s->itemActivateArmed);
    // A press lifts the NoFocus policy for a moment so that the slider can take the focus. The old
    // policy returns once it has it, which happens later, hence the retrying checks below.
    QCOMPARE(s->focusPolicy(), Qt::ClickFocus);
    QTRY_VERIFY(s->hasFocus());
    QCOMPARE(s->focusPolicy(), Qt::NoFocus);
    // Gives up the focus so that the second press starts from the same state as the first, except
    // that it is no longer armed.
    s->clearFocus();
    s->setSliderDown(true);  // not armed: no focus change
    QCOMPARE(s->focusPolicy(), Qt::NoFocus);
    // Leaves time for a delayed focus change, since checking at once could pass before one
    // arrived.
    QTest::qWait(400);
    QVERIFY(!s->hasFocus());
}

void TestSlider::updateWithBlockedSignalsKeepsUserMovesReported()
{
    Slider s;
    Slider::setup(&s, 0, 0, 200, 20, QString(), volumeAttr(), QString());
    // With signals blocked, valueChanged reaches no slot during the update. A mark for silence
    // that was cleared only in such a slot would survive and swallow the user's next move.
    s.blockSignals(true);
    s.on_updateUi(-20);
    s.blockSignals(false);
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    s.setSliderPosition(-1000);
    QCOMPARE(spyValues(spy), QList<float>{-10.f});
}

void TestSlider::heldSheetWaitsUntilShown_data()
{
    // The steps are words separated by blanks and run in order while the sheet is held. Only the
    // last state asked for may be seen when the slider shows.
    QTest::addColumn<QString>("steps");  // before the show
    QTest::addColumn<QString>("shown");  // the sheet it shows with
    QTest::newRow("normal") << "" << "QSlider{margin:1px;}";
    QTest::newRow("made active") << "active" << "QSlider{margin:2px;}";
    QTest::newRow("active, then focus lost") << "active focusout" << "QSlider{margin:1px;}";
}

// A held slider is parsed and matched only once it shows, and then with the
// sheet it was last asked for.
void TestSlider::heldSheetWaitsUntilShown()
{
    QFETCH(QString, steps);
    QFETCH(QString, shown);
    QWidget window;
    auto* s = new Slider(&window);
    // Must come before setup, which hands over the sheets: the normal one as its fifth value
    // argument and the active one as its last.
    s->holdSheetUntilShown();
    Slider::setup(s, 0, 0, 20, 100, "QSlider{margin:1px;}", volumeAttr(), "QSlider{margin:2px;}");
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        if (step == "active") {
            s->setActiveStyle(true);
        } else {
            // Losing the focus returns the slider to its normal sheet, and this must also hold
            // while no sheet is applied yet.
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(s, &out);
        }
    }
    // An explicit hide keeps the child hidden through window.show(). This separates the window
    // being shown from the slider being shown, and only the latter may apply the sheet.
    s->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(s->styleSheet().isEmpty());
    QVERIFY(s->sheetHeld());
    s->show();
    QCOMPARE(s->styleSheet(), shown);
    QVERIFY(!s->sheetHeld());
    // Once shown it restyles as any other slider.
    s->setActiveStyle(true);
    QCOMPARE(s->styleSheet(), QStringLiteral("QSlider{margin:2px;}"));
}

void TestSlider::sharedGrooveDrawsTheSheetsPixels_data()
{
    // Each row gives the slider's size, its place in the parent, its value and the device pixel
    // ratio. The values lie in the range -120 to 120 set by the test.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("value");
    QTest::addColumn<qreal>("dpr");
    // The design size, the sizes of wider windows (shrunk and stretched from
    // the 52 x 250 image), odd places in the parent, both ends, and screens
    // of two and one and a half device pixels a pixel.
    QTest::newRow("design") << QSize(26, 125) << QPoint(10, 28) << 0 << 1.0;
    QTest::newRow("1.5x") << QSize(39, 188) << QPoint(15, 42) << 45 << 1.0;
    QTest::newRow("1.27x, odd place") << QSize(33, 159) << QPoint(13, 37) << -120 << 1.0;
    QTest::newRow("stretched") << QSize(61, 290) << QPoint(7, 3) << 120 << 1.0;
    QTest::newRow("narrow") << QSize(21, 101) << QPoint(3, 11) << -37 << 1.0;
    QTest::newRow("design on a 2x screen") << QSize(26, 125) << QPoint(10, 28) << 30 << 2.0;
    QTest::newRow("1.27x on a 1.5x screen") << QSize(33, 159) << QPoint(13, 37) << -60 << 1.5;
}

// A band row's slider draws its scale from the image shared by the rows; it
// must look exactly as the sheet's border-image groove it stands in for.
void TestSlider::sharedGrooveDrawsTheSheetsPixels()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(int, value);
    QFETCH(qreal, dpr);
    const QString scale = QStringLiteral(":/res/img/K64_PC/chan_EQ_scale.png");
    QVERIFY(!QPixmap(scale).isNull());
    // All three renderings use this same handle rule, so a difference between them can come only
    // from the groove.
    const QString handle = QStringLiteral("Slider::handle{image:url(:/res/img/K64_PC/EQ_slider_route2.png);}");
    // Lives outside the lambda, so the image outlasts each rendered slider and the later rendering
    // can use what the first one kept.
    auto shared = std::make_shared<StretchedImage>(scale);
    enum Groove { FromSheet, Shared, None };
    auto render = [&](Groove groove) {
        QWidget parent;
        parent.setObjectName(QStringLiteral("row"));
        parent.setStyleSheet(QStringLiteral("#row{background-color:#141A22;}"));
        parent.resize(size.width() + 2 * at.x(), size.height() + 2 * at.y());
        auto* s = new Slider(&parent);
        s->setOrientation(Qt::Vertical);
        s->setRange(-120, 120);
        s->setValue(value);
        s->setGeometry(QRect(at, size));
        if (groove == FromSheet) {
            s->setStyleSheet(QStringLiteral("Slider::groove{border-image:url(%1);}").arg(scale) + handle);
        } else {
            if (groove == Shared)
                s->setGrooveImage(shared);
            // None gets this same sheet but no image, which makes it the counter-example for the
            // check at the end.
            s->setStyleSheet(QStringLiteral("Slider::groove{border:none;}") + handle);
        }
        return renderedImage(parent, dpr);
    };
    const QImage sheet = render(FromSheet);
    const QImage drawn = render(Shared);
    QCOMPARE(drawn.size(), sheet.size());
    QVERIFY2(drawn == sheet, "the shared groove differs from the sheet's");
    // Drawn again from the kept image, the same pixels.
    QVERIFY(render(Shared) == sheet);
    // And the groove was drawn at all: without it the picture differs.
    QVERIFY(render(None) != sheet);
}

void TestSlider::handleGrowsWithTheWindow_data()
{
    QTest::addColumn<double>("factor");
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
    QTest::newRow("0.75") << 0.75;
}

void TestSlider::handleGrowsWithTheWindow()
{
    QFETCH(double, factor);
    ScaledScene design(1);
    const QRect at1 = design.slider->handleRect();
    // The picture's own size along the groove, across it the groove's.
    QCOMPARE(at1.size(), QSize(14, 25));
    // The handle has 111 - 14 = 97 px to travel, and value 500 of 1000 puts it halfway, at about
    // 48.
    QVERIFY2(qAbs(at1.x() - 48) <= 1, qPrintable(QString::number(at1.x())));
    ScaledScene scaled(factor);
    QCOMPARE(scaled.slider->scaleFactor(), factor);
    const QRect now = scaled.slider->handleRect();
    // One pixel of tolerance covers the cutting to whole pixels: a handle 14 px wide would be 10.5
    // px at 0.75, and positions are rounded likewise.
    const auto near = [&](int design, int got) { return std::abs(got - factor * design) <= 1.0; };
    QVERIFY2(near(at1.x(), now.x()) && near(at1.y(), now.y()) && near(at1.width(), now.width())
                 && near(at1.height(), now.height()),
             qPrintable(QString("%1,%2 %3x%4").arg(now.x()).arg(now.y()).arg(now.width()).arg(now.height())));
    // A slider outside such a window keeps its design size.
    Slider alone;
    alone.resize(300, 40);
    QCOMPARE(alone.scaleFactor(), 1.0);
}

void TestSlider::pressOnTheHandleDrags_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("fromCentre");  // where the press lands, from the handle's centre
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("travel");  // the handle's path: the slider's width less its own
    QTest::addColumn<int>("expected");  // the value after the drag
    // The handle travels 97 px for 1000 positions, so 40 px are worth 412 and the drag ends near
    // 912.
    QTest::newRow("1x right") << 1.0 << 0 << 40 << 111 - 14 << 500 + 40 * 1000 / 97;
    QTest::newRow("1x left from its edge") << 1.0 << -6 << -30 << 111 - 14 << 500 - 30 * 1000 / 97;
    // The same 40 px are worth only 275 here, as the path is 145 px long; the drag ends near 775.
    QTest::newRow("1.5x right") << 1.5 << 0 << 40 << 166 - 21 << 500 + 40 * 1000 / 145;
    // Outside where the design size handle would be, inside the drawn one.
    QTest::newRow("1.5x left from its edge") << 1.5 << 9 << -30 << 166 - 21 << 500 - 30 * 1000 / 145;
    // The drag asks for far more than the path has left, so the value stops at the maximum.
    QTest::newRow("1.5x past the end") << 1.5 << -9 << 200 << 166 - 21 << 1000;
    QTest::newRow("2x right") << 2.0 << 12 << 50 << 222 - 28 << 500 + 50 * 1000 / 194;
}

void TestSlider::pressOnTheHandleDrags()
{
    QFETCH(double, factor);
    QFETCH(int, fromCentre);
    QFETCH(int, dx);
    QFETCH(int, travel);
    QFETCH(int, expected);
    ScaledScene scene(factor);
    Slider* s = scene.slider;
    // In this style a left press off the handle pages. A press that missed the enlarged handle
    // would therefore change the value by a page instead of starting a drag.
    QCOMPARE(Qt::MouseButton(s->style()->styleHint(QStyle::SH_Slider_PageSetButtons)), Qt::LeftButton);
    QSignalSpy pressed(s, &QAbstractSlider::sliderPressed);
    const QRect handle = s->handleRect();
    const QPoint at = handle.center() + QPoint(fromCentre, 0);
    scene.press(at);
    // Taken, not paged.
    QCOMPARE(pressed.count(), 1);
    QVERIFY(s->isSliderDown());
    // The press alone must not move the handle, even off its centre; the offset of the grip is
    // kept during the drag.
    QCOMPARE(s->value(), 500);
    scene.move(at + QPoint(dx, 0));
    scene.release(at + QPoint(dx, 0));
    QVERIFY(!s->isSliderDown());
    // Within what a pixel of the path is worth.
    const int pixel = 1000 / travel + 1;
    QVERIFY2(qAbs(s->value() - expected) <= pixel, qPrintable(QString("%1, want %2").arg(s->value()).arg(expected)));
    QCOMPARE(s->currentValue(), s->value() / 100.0f);
    // The handle stayed under the pointer where the path allowed.
    if (expected > 0 && expected < 1000)
        QVERIFY2(qAbs(s->handleRect().x() - (handle.x() + dx)) <= 1, qPrintable(QString::number(s->handleRect().x())));
}

void TestSlider::pressBesideTheHandlePages_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("side");  // +1 right of the handle, -1 left
    QTest::newRow("1x right") << 1.0 << 1;
    QTest::newRow("1x left") << 1.0 << -1;
    QTest::newRow("1.5x right") << 1.5 << 1;
    QTest::newRow("1.5x left") << 1.5 << -1;
}

void TestSlider::pressBesideTheHandlePages()
{
    QFETCH(double, factor);
    QFETCH(int, side);
    ScaledScene scene(factor);
    Slider* s = scene.slider;
    const QRect handle = s->handleRect();
    // Fifteen pixels off the drawn handle but still on the groove, so the press must count as
    // paging at either factor.
    const QPoint at(side > 0 ? handle.right() + 15 : handle.left() - 15, handle.center().y());
    scene.press(at);
    // One page is 100 positions: 600 to the right, 400 to the left. The events are sent directly
    // with no event loop between them, so no repeat timer can add a page.
    QCOMPARE(s->value(), 500 + side * 100);
    QVERIFY(!s->isSliderDown());
    // Nothing was taken: a move drags nothing.
    scene.move(at + QPoint(30, 0));
    scene.release(at + QPoint(30, 0));
    QCOMPARE(s->value(), 500 + side * 100);
}

void TestSlider::handlePicturesFromASheet_data()
{
    // An empty expected string means that the sheet names no picture for that state.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("disabled");
    QTest::newRow("all three, groove picture left out")
        << "Slider::groove{border-image:url(:/g.png);}Slider::handle{image:url(:/n.png);}"
           "Slider::handle:pressed{image:url(:/p.png);}Slider::handle:disabled{image:url(:/d.png);}"
        << ":/n.png" << ":/p.png" << ":/d.png";
    QTest::newRow("a handle's border-image is no picture")
        << "QSlider::handle{border-image:url(:/b.png);}QSlider::handle:pressed{color:red; image: url( :/p.png );}"
        << "" << ":/p.png" << "";
    QTest::newRow("drawn handle") << "QSlider::handle{width:10px;border-radius:7px;background-color:#E6EAF0;}"
                                  << "" << "" << "";
    // The hover rule must not replace the normal picture or count as another state, and the
    // selector in front of the slider's name must not hide the rule.
    QTest::newRow("scoped, a hover rule between")
        << "#row Slider::handle { image:url(:/n.png); }#row Slider::handle:hover{border:none;}" << ":/n.png" << ""
        << "";
}

void TestSlider::handlePicturesFromASheet()
{
    QFETCH(QString, sheet);
    QFETCH(QString, normal);
    QFETCH(QString, pressed);
    QFETCH(QString, disabled);
    // Works on the text of a sheet alone, without a slider; only the path strings are compared.
    const ScaledSlider::HandlePictures got = ScaledSlider::handlePicturesIn(sheet);
    QCOMPARE(got.normal, normal);
    QCOMPARE(got.pressed, pressed);
    QCOMPARE(got.disabled, disabled);
}

void TestSlider::enlargedHandleIsDrawnFromItsSource_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("1.5x") << 1.5 << 1.0 << false;
    QTest::newRow("1.5x pressed") << 1.5 << 1.0 << true;
    QTest::newRow("2x") << 2.0 << 1.0 << false;
    QTest::newRow("1.5x on a 2x screen") << 1.5 << 2.0 << false;
    QTest::newRow("design size") << 1.0 << 1.0 << false;
    QTest::newRow("design size pressed") << 1.0 << 1.0 << true;
}

// A picture handle, enlarged with the window, shows its source rendered at
// the drawn size, not the 1x picture smoothly enlarged; at the design size the
// sheet draws it as it always has.
void TestSlider::enlargedHandleIsDrawnFromItsSource()
{
    QFETCH(double, factor);
    QFETCH(qreal, dpr);
    QFETCH(bool, pressed);
    const QString picture =
        pressed ? QStringLiteral(":/res/img/K64_PC/slider_click.png") : QStringLiteral(":/res/img/K64_PC/slider_but.png");
    QSvgRenderer source(SharpPicture::sourcePath(picture));
    QVERIFY2(source.isValid(), "the picture's source is not in the resources");
    // The source's default size must equal the picture's, since the drawn size expected below is
    // computed from it as default size times factor.
    QCOMPARE(source.defaultSize(), QPixmap(picture).size());

    // Over black and no groove: the handle's pixels are the picture's alone.
    ScaledScene scene(factor);
    QPalette black;
    black.setColor(QPalette::Window, Qt::black);
    scene.window.setPalette(black);
    scene.slider->setStyleSheet(QStringLiteral("Slider::groove{border:none;}"
                                               "Slider::handle{image:url(:/res/img/K64_PC/slider_but.png);}"
                                               "Slider::handle:pressed{image:url(:/res/img/K64_PC/slider_click.png);}"));
    if (pressed) {
        // The pressed picture shows only while the button is held, so no release is sent before
        // rendering.
        scene.press(scene.slider->handleRect().center());
        QVERIFY(scene.slider->isSliderDown());
    }
    const auto render = [&] {
        // QImage equality needs the same pixel format, hence the conversion here and the same
        // format in the images built below.
        QImage image = renderedImage(scene.window, dpr).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // From here on the image is handled in device pixels, which the search for the handle also
        // counts in.
        image.setDevicePixelRatio(1);
        return image;
    };
    const QImage drawn = render();

    if (factor == 1) {
        // The sheet's own drawing, pixel for pixel, with or without sources.
        scene.slider->setHandlePictures({});
        // The first rendering had the handle pictures in place. If dropping them changes nothing,
        // they took no part in drawing at factor 1.
        QVERIFY2(render() == drawn, "at the design size the handle is not the sheet's");
        return;
    }

    // The window's black shows through the handle's transparent parts in the grab, so expected
    // pictures are put on black before they are compared.
    const auto overBlack = [](const QImage& top) {
        QImage out(top.size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::black);
        QPainter p(&out);
        p.drawImage(0, 0, top);
        return out;
    };
    const auto fromSource = [&](const QSize& size) {
        QImage top(size, QImage::Format_ARGB32_Premultiplied);
        top.fill(Qt::transparent);
        QPainter p(&top);
        p.setRenderHint(QPainter::Antialiasing);
        source.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        // Ends painting before the image is read by the next call.
        p.end();
        return overBlack(top);
    };
    // Somewhere in the drawn handle, at about the enlarged size, the source
    // rendered at that size, every pixel.
    const QRect handle(scene.slider->mapTo(&scene.window, scene.slider->handleRect().topLeft()) * dpr,
                       scene.slider->handleRect().size() * dpr);
    // For a picture 14 px wide at 1.5 this is 21, and 42 on a 2x screen.
    const int side = qRound(source.defaultSize().width() * factor * dpr);
    bool found = false;
    QSize foundSize;
    // Width and height are tried separately, one pixel either side, because rounding may differ
    // between them. The place is searched too: the handle's rectangle is as high as the groove, so
    // the picture covers only part of it.
    for (int w = side - 1; w <= side + 1 && !found; ++w) {
        for (int h = side - 1; h <= side + 1 && !found; ++h) {
            const QImage want = fromSource(QSize(w, h));
            // Lets the picture start one pixel before the rectangle and end one pixel after it,
            // for rounding at fractional factors.
            for (int y = handle.top() - 1; y + h <= handle.bottom() + 2 && !found; ++y)
                for (int x = handle.left() - 1; x + w <= handle.right() + 2 && !found; ++x)
                    if (drawn.copy(x, y, w, h) == want) {
                        found = true;
                        foundSize = QSize(w, h);
                    }
        }
    }
    QVERIFY2(found, "the drawn handle is not its source rendered at its size");
    // What the fixture tells apart: the 1x picture enlarged is another picture.
    const QImage enlarged = overBlack(QImage(picture)
                                          .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                          .scaled(foundSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // If smooth enlarging gave the same pixels as the source, the match above would prove nothing
    // about which of them was drawn.
    QVERIFY(enlarged != fromSource(foundSize));
}

QTEST_MAIN(TestSlider)
#include "test_slider.moc"
