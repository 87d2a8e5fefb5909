/*
 * Exercises a widget that pairs a slider with a numeric edit to set a frequency in Hz. Each test
 * acts on one half, or on the group itself, then checks the other half and counts the signals that
 * leave the group. Signal spies are created after the setup steps, so they record just the action
 * under test. The slider works in hundredths of a frequency index while the edit works in Hz, so
 * many checks convert between the two through FrequencyIndex. The last test follows a value into
 * the request record the group emits for it.
 */
#include "app/NumericAttr.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "widgets/FrequencyIndex.h"
#include "widgets/LineEditNum.h"
#include "widgets/Slider.h"
#include "widgets/WidgetSliderGroup.h"

#include "tests/widgets/SpyValues.h"

#include <QSignalSpy>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {
// Range, step and request settings shared by the tests. With a deviceScale of 1 the device value
// equals the shown one, so tests can compare both with the same number.
NumericAttr hzAttr(float initial = 1000)
{
    NumericAttr a;
    a.unit = "Hz";
    a.maximum = 20000;
    a.minimum = 20;
    a.initial = initial;
    a.step = 1;
    a.decimals = 0;
    a.deviceScale = 1;
    a.requestId = 300;
    a.requestKind = PAYLOAD_FLOAT;
    return a;
}

}

// Qt Test calls init() and cleanup() around every test function and every data row, so no test
// sees a group changed by another.
class TestSliderGroup : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Owned by window as its child, so it is valid only from init() until cleanup() resets the
    // window.
    WidgetSliderGroup* group = nullptr;

private slots:
    void init();
    void cleanup() { window.reset(); }

    void layoutOfTheFrequencySetup();
    void initialIndexIsNotTruncated();
    void dragShowsFrequencyAndSnapsOnce();
    void typingMovesSliderAndEmitsOnce();
    void wheelStepsTheEdit();
    void curveChangeIsSilent();
    void setFrequencyIsSilent();
    void lowerLimitMovesBothHalves();
    void storedLimitMovesNothing();
    void pressingTheHandleHighlights();
    void splitAttributesKeepHalvesInStep();
    void reapplyingSplitAttributesIsSilent();
    void requestPayloadByKind_data();
    void requestPayloadByKind();
};

void TestSliderGroup::init()
{
    window = std::make_unique<QWidget>();
    window->resize(300, 300);
    group = new WidgetSliderGroup(window.get());
    WidgetSliderGroup::setupFrequency(group, "HPF", 16, 42, 260, 50, "slider", "edit", hzAttr(),
                                      "active");
}

void TestSliderGroup::layoutOfTheFrequencySetup()
{
    QCOMPARE(group->geometry(), QRect(16, 42, 260, 50));
    QCOMPARE(group->edit()->geometry(), QRect(175, 21, 70, 28));
    QCOMPARE(group->slider()->geometry(), QRect(60, 20, 110, 29));
    QCOMPARE(group->slider()->orientation(), Qt::Horizontal);
    QVERIFY(!group->slider()->selfStepping());
    QCOMPARE(group->slider()->minimum(), 0);
    // 360 whole indices at 100 slider units each, which leaves room for fractions of an index
    // while dragging.
    QCOMPARE(group->slider()->maximum(), 36000);
    QCOMPARE(group->edit()->text(), QString("1000Hz"));
    QCOMPARE(group->requestId(), 300);
    QList<QWidget*> list;
    group->appendEditTo(&list);
    QCOMPARE(list, QList<QWidget*>{group->edit()});
}

void TestSliderGroup::initialIndexIsNotTruncated()
{
    // Before any interaction the handle sits at index 203.96. Later tests show 1000 Hz landing on
    // 20300 once it is typed, because that path uses the whole index.
    QCOMPARE(group->slider()->position(), 20396);
}

void TestSliderGroup::dragShowsFrequencyAndSnapsOnce()
{
    QSignalSpy spy(group, &WidgetSliderGroup::evt_valueChanged);
    // Position 20350 is index 203.5. The emitted frequency comes from that raw position, and the
    // handle then snaps down to 20300 without a second emission.
    group->slider()->setSliderPosition(20350);
    QCOMPARE(spy.count(), 1);
    QVERIFY(qAbs(spy.at(0).at(0).toFloat() - 991.11f) < 0.01f);
    QCOMPARE(group->edit()->text(), QString("991Hz"));
    QCOMPARE(group->slider()->value(), 20300);
    QCOMPARE(group->slider()->position(), 20300);
}

void TestSliderGroup::typingMovesSliderAndEmitsOnce()
{
    QSignalSpy spy(group, &WidgetSliderGroup::evt_valueChanged);
    QSignalSpy sliderSpy(group->slider(), &Slider::evt_valueChanged);
    // The edit already holds 1000, so this also pins that confirming an unchanged value still
    // emits once. The slider moves from 20396 to 20300 without raising its own signal, which could
    // otherwise feed back into the edit.
    group->edit()->setText("1000");
    QTest::keyClick(group->edit(), Qt::Key_Return);
    QCOMPARE(spyValues(spy), QList<float>{1000.f});
    QCOMPARE(group->slider()->position(), 20300);
    QCOMPARE(sliderSpy.count(), 0);
}

void TestSliderGroup::wheelStepsTheEdit()
{
    QSignalSpy spy(group, &WidgetSliderGroup::evt_valueChanged);
    // An angle delta of 120 is one wheel notch. The event goes to the slider, yet it is the edit
    // that moves by its step, from 1000 to 1001 Hz, and the handle follows to the whole index of
    // the result.
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(group->slider(), &e);
    QCOMPARE(spyValues(spy), QList<float>{1001.f});
    QCOMPARE(group->slider()->position(), FrequencyIndex::index(1001) * 100);
}

void TestSliderGroup::curveChangeIsSilent()
{
    QSignalSpy spy(group, &WidgetSliderGroup::evt_valueChanged);
    group->on_curveChanged(80);
    QCOMPARE(group->edit()->value(), 80.f);
    QCOMPARE(group->slider()->position(), FrequencyIndex::index(80) * 100);
    QCOMPARE(spy.count(), 0);
}

void TestSliderGroup::setFrequencyIsSilent()
{
    QSignalSpy spy(group, &WidgetSliderGroup::evt_valueChanged);
    group->setFrequency(2200);
    QCOMPARE(group->edit()->value(), 2200.f);
    QCOMPARE(group->deviceValue(), 2200.f);
    QCOMPARE(group->slider()->position(), FrequencyIndex::index(2200) * 100);
    QCOMPARE(spy.count(), 0);
}

void TestSliderGroup::lowerLimitMovesBothHalves()
{
    group->setFrequency(1000);
    QSignalSpy spy(group, &WidgetSliderGroup::evt_valueChanged);
    group->setFrequencyLowerLimit(2000);
    // First the frequency of the limit's whole index (through the slider),
    // then the limit itself (the edit's own move).
    QCOMPARE(spy.count(), 2);
    // Index 239 is the whole index for 2000 Hz, so its frequency differs from the limit itself and
    // the two emissions carry different values.
    QVERIFY(qAbs(spy.at(0).at(0).toFloat() - FrequencyIndex::frequency(239)) < 0.01f);
    QCOMPARE(spy.at(1).at(0).toFloat(), 2000.f);
    QCOMPARE(group->edit()->value(), 2000.f);
    QCOMPARE(group->slider()->position(), 23900);
}

void TestSliderGroup::storedLimitMovesNothing()
{
    // 1000 Hz lies below the limit stored next; storing it must neither raise the value nor emit.
    group->setFrequency(1000);
    QSignalSpy spy(group, &WidgetSliderGroup::evt_valueChanged);
    group->storeFrequencyLowerLimit(2000);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(group->edit()->value(), 1000.f);
}

void TestSliderGroup::pressingTheHandleHighlights()
{
    // A second focus target, parented to the window so it is deleted with it. Focus has to start
    // outside the group for the press to cause a visible change.
    auto* other = new QLineEdit(window.get());
    other->move(0, 200);
    window->show();
    window->activateWindow();
    // Keyboard focus is only given within an active window, so the focus checks below depend on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QSignalSpy light(group, &WidgetSliderGroup::evt_ConfigLightChanged);
    QSignalSpy value(group, &WidgetSliderGroup::evt_valueChanged);
    group->slider()->setSliderDown(true);
    group->slider()->setSliderDown(false);
    QTRY_VERIFY(group->edit()->hasFocus());
    // "active" is the last style argument passed to setupFrequency() in init(); losing focus
    // restores "slider".
    QCOMPARE(group->slider()->styleSheet(), QString("active"));
    QCOMPARE(light.count(), 1);
    QCOMPARE(light.at(0).at(0).toBool(), true);
    other->setFocus();
    QTRY_COMPARE(light.count(), 2);
    QCOMPARE(light.at(1).at(0).toBool(), false);
    QCOMPARE(group->slider()->styleSheet(), QString("slider"));
    // The skipped focus-out sent nothing.
    QCOMPARE(value.count(), 0);
}

void TestSliderGroup::splitAttributesKeepHalvesInStep()
{
    NumericAttr edit = hzAttr();
    edit.decimals = 1;
    edit.step = 0.1f;
    NumericAttr index;
    index.maximum = 360;
    index.minimum = 0;
    index.initial = 203;
    index.step = 1;
    index.deviceScale = 1;
    WidgetSliderGroup::setSplitAttributes(group, edit, index);
    // Applying twice must not double any reaction: the single addValue() below has to yield
    // exactly one 1000.1, not two values.
    WidgetSliderGroup::setSplitAttributes(group, edit, index);  // re-applied on a mode change
    group->setFrequency(1000);
    QSignalSpy spy(group, &WidgetSliderGroup::evt_valueChanged);
    group->edit()->addValue();
    QCOMPARE(spyValues(spy), QList<float>{1000.1f});
    QCOMPARE(group->edit()->text(), QString("1000.1Hz"));
}

// A step-mode switch re-applies the attributes: no value may leave the group
// (a listener would send it) and the shown value stays.
void TestSliderGroup::reapplyingSplitAttributesIsSilent()
{
    NumericAttr edit = hzAttr(123);
    NumericAttr index;
    index.maximum = 360;
    index.minimum = 0;
    // Index 0 disagrees with the 123 Hz held by the edit, so a slider reset that leaked through to
    // the edit would show up as a changed value or an emission.
    index.initial = 0;
    index.step = 0.1f;
    index.decimals = 1;
    index.deviceScale = 1;
    group->setFrequency(123);
    QSignalSpy spy(group, &WidgetSliderGroup::evt_valueChanged);
    QSignalSpy editSpy(group->edit(), &LineEdit::evt_valueChanged);
    for (int i = 0; i < 2; ++i)
        WidgetSliderGroup::setSplitAttributes(group, edit, index);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(editSpy.count(), 0);
    QCOMPARE(group->edit()->value(), 123.f);
}

void TestSliderGroup::requestPayloadByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("payload");
    const float v = 300.7f;
    // Widened from the float, so it keeps the float's rounding; a double literal 300.7 would have
    // different bytes.
    const double d = v;
    // 300.7 is truncated to 300, which is 0x012C, stored low byte first as 2C 01.
    QTest::newRow("u8") << int(PAYLOAD_U8) << QByteArray("\x2C\x01", 2);
    QTest::newRow("float") << int(PAYLOAD_FLOAT) << QByteArray(reinterpret_cast<const char*>(&v), 4);
    QTest::newRow("double") << int(PAYLOAD_DOUBLE) << QByteArray(reinterpret_cast<const char*>(&d), 8);
    QTest::newRow("u16") << int(PAYLOAD_U16) << QByteArray("\x2C\x01", 2);
    QTest::newRow("raw") << int(PAYLOAD_RAW) << QByteArray("\x2C\x01", 2);
    QTest::newRow("code 8") << int(PAYLOAD_CODE_8) << QByteArray("\x2C\x01", 2);
    // The explicit length is needed because the leading zero byte would otherwise end the string.
    QTest::newRow("other") << int(PAYLOAD_NONE) << QByteArray("\x00\x01", 2);
}

void TestSliderGroup::requestPayloadByKind()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, payload);
    NumericAttr a = hzAttr();
    a.requestKind = kind;
    a.requestId = 77;
    WidgetSliderGroup::setAttributes(group, a);
    std::unique_ptr<RequestData> got;
    // The signal hands over a raw pointer, and the receiver takes ownership of the record here.
    connect(group, &Widget::evt_dataChanged, this, [&](RequestData* r) { got.reset(r); });
    // Must precede the call. It also makes the test fail if the debug message never appears.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("WidgetSliderGroup::on_valueChanged.*"));
    group->on_valueChanged(300.7f);
    QVERIFY(got);
    QCOMPARE(got->payloadType, kind);
    QCOMPARE(got->moduleId, 77);
    QCOMPARE(int(got->command), 0xB7);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(got->payload), payload.size()), payload);
    // The widest payload, the double, fills bytes 0 to 7, so the bytes from 8 on must be zero for
    // every kind.
    for (int i = 8; i < 16; ++i)
        QCOMPARE(int(got->payload[i]), 0);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSliderGroup)
#include "test_slidergroup.moc"
