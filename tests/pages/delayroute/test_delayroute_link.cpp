// The delay and routing pages in front of the simulated amplifier: the writes
// each user action makes reach the amplifier, in order, with their payloads.
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/DelayDisplayUnit.h"
#include "pages/delayroute/DelayUnit.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/delayroute/Link_Delay.h"
#include "pages/delayroute/WidgetCar.h"
#include "tests/pages/delayroute/PageLinkCheck.h"
#include "tests/pages/delayroute/PageTestSetup.h"
#include "tests/support/UserGestures.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChoose.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <cstring>

namespace {
// Replaces the text and commits it with Return. The keys are sent straight to the edit, so this
// also works on a page that has not been shown.
void type(LineEditNum* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Text typed into an edit that holds the focus, not entered.
bool typeWithoutEnter(LineEditNum* edit, const QString& text)
{
    // A real click gives the focus. Leaving an edit can commit its text only if it held the focus
    // first, so a timeout returns false and the caller fails instead of testing nothing.
    QTest::mouseClick(edit, Qt::LeftButton);
    if (!QTest::qWaitFor([edit]() { return edit->hasFocus(); }, 5000))
        return false;
    edit->clear();
    QTest::keyClicks(edit, text);
    return true;
}

// Absolute comparison. The default tolerance of 0.002 is under a tenth of the 0.023 ms step, so a
// value one step off does not pass; neither does NaN, for which the comparison is false.
bool near(float a, float b, float eps = 2e-3f)
{
    return std::fabs(a - b) <= eps;
}

// A delay expected on one channel. Channels count from 1, so the matching widget in the page's
// arrays is at channel - 1.
struct ChannelDelay {
    int channel;
    float ms;
};

// The float a frame carries.
float floatOfFrame(const AmplifierFrame& f)
{
    // A payload of fewer than four bytes reads as 0. The bytes are copied because the payload need
    // not be aligned for a float.
    float v = 0;
    if (f.payload.size() >= 4)
        std::memcpy(&v, f.payload.constData(), 4);
    return v;
}

// The ways a test changes the top edit and, below, the slider beside it; the two are combined into
// a matrix of data rows.
enum class EditGesture { Typed, KeyUp, WheelDown };
enum class SliderGesture { WheelUp, KeyDown, Drag };
}  // namespace

// Needed before these types can travel through QTest::addColumn and QFETCH, which keep them by
// meta-type. The macro has to stand outside the namespace.
Q_DECLARE_METATYPE(EditGesture)
Q_DECLARE_METATYPE(SliderGesture)
Q_DECLARE_METATYPE(QList<ChannelDelay>)

class TestDelayRouteLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadPageResources(); }

    // On the car page a delay edit writes the channel's delay module whichever unit is chosen, and
    // a unit button writes the unit itself. Four actions therefore give four writes, in the order
    // performed.
    void carDelaysAndUnit()
    {
        DeviceLinkFixture link(DeviceLinkFixture::openOnly());
        QVERIFY(link.openLink());
        WidgetCar car;
        // Has to precede the first edit, because what the page emits before it is forwarded does
        // not reach the amplifier.
        forwardToLink(&car, link);
        type(car.delayEdit(2), "1");
        QTest::mouseClick(car.unitButton(UNIT_CM), Qt::LeftButton);
        type(car.delayEdit(3), "10");
        QTest::mouseClick(car.unitButton(UNIT_IN), Qt::LeftButton);
        const QString diff = compareWrites(link, {{channelModuleId(2, CH_DELAY), DeviceLinkFixture::floatBytes(car.storedDelay(2))},
                                                  {MODULE_DELAY_UNIT, u8Bytes(UNIT_CM)},
                                                  {channelModuleId(3, CH_DELAY), DeviceLinkFixture::floatBytes(car.storedDelay(3))},
                                                  {MODULE_DELAY_UNIT, u8Bytes(UNIT_IN)}});
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // Typing 1 ms lands on a multiple of the delay step: 43 x 0.023 = 0.989. The comparison is
        // made on the bytes, so it is exact.
        QCOMPARE(DeviceLinkFixture::floatBytes(car.storedDelay(2)), DeviceLinkFixture::floatBytes(0.989f));
    }

    // Runs one action of each kind on the time-alignment page. The two unit switches write nothing
    // here, unlike on the car page, and the delays recalculated from a new distance are not
    // written either, so five frames are expected.
    void timeAlignmentWrites()
    {
        DeviceLinkFixture link(DeviceLinkFixture::openOnly());
        QVERIFY(link.openLink());
        DialogDelay page;
        forwardToLink(&page, link);
        // Raising clicked directly runs the unit switch without going through the button's own
        // mouse handling.
        emit page.unitButton(DELAY_UNIT_MS)->clicked(false);
        type(page.m_rowEdits[1], "1.5");                                       // delay of channel 2
        // Read now, before the distance is typed below. A distance of 99.84 cm on channel 6 makes
        // it the farthest speaker and gives channel 2 a new delay of 128 x 0.023 = 2.944 ms, which
        // is not what was sent.
        const float delay = page.channelDelayMs(2);
        QTest::mouseClick(page.linkRow(2)->button(4), Qt::LeftButton);  // group 4 for channel 3
        QTest::mouseClick(page.muteButton(3), Qt::LeftButton);               // mute channel 4
        QTest::mouseClick(page.phaseButton(4), Qt::LeftButton);              // polarity of channel 5
        emit page.unitButton(DELAY_UNIT_CM)->clicked(false);
        type(page.m_rowEdits[5], "100");                                        // distance of channel 6
        const float distance = page.cmValue(5);
        const QString diff = compareWrites(link, {{channelModuleId(2, CH_DELAY), DeviceLinkFixture::floatBytes(delay)},
                                                  {channelModuleId(3, CH_DELAY_LINK), u16Bytes(4)},
                                                  {channelModuleId(4, CH_MUTE), u8Bytes(1)},
                                                  {channelModuleId(5, CH_PHASE), u8Bytes(1)},
                                                  {channelModuleId(6, CH_DISTANCE), DeviceLinkFixture::floatBytes(distance)}});
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // 1.5 ms is held as 65 steps, 65 x 0.023 = 1.495, and 100 cm as 128 steps, 128 x 0.78 =
        // 99.84.
        QCOMPARE(DeviceLinkFixture::floatBytes(delay), DeviceLinkFixture::floatBytes(1.495f));
        QCOMPARE(DeviceLinkFixture::floatBytes(distance), DeviceLinkFixture::floatBytes(99.84f));
    }

    // A value typed into a top edit and committed because a unit button hides
    // the edit is what the car read-outs show and what the rows show back in
    // ms, as it is what the amplifier was sent.
    void topEditCommittedByAUnitSwitch_data()
    {
        // typedUnit selects the top edit used, linkedRow is a row index from 0 or -1 for no group,
        // rowShowsInCm is what row 1 shows after the switch to cm, and linkedReports lists the
        // evt_DelayChannel signals expected.
        QTest::addColumn<int>("typedUnit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("linkedRow");
        QTest::addColumn<int>("sentModule");
        QTest::addColumn<float>("sent");
        QTest::addColumn<float>("rowShowsInCm");
        QTest::addColumn<QList<ChannelDelay>>("carShows");
        QTest::addColumn<QList<ChannelDelay>>("linkedReports");
        // Channel 3 holds 1 ms from the amplifier before the edit; the edit
        // channel is channel 1.
        QTest::newRow("5 ms, no group")
            << int(DELAY_UNIT_MS) << "5" << -1 << channelModuleId(1, CH_DELAY) << 5.014f << 0.0f
            << QList<ChannelDelay>{{1, 5.014f}, {2, 0.0f}, {3, 1.0f}} << QList<ChannelDelay>{};
        // The linked channel moves by the same amount as the edited one. Channel 1 goes from 0 to
        // 5.014 ms (218 x 0.023), so channel 3 goes from 1 to 6.014 ms and is the one reported.
        QTest::newRow("5 ms, channel 3 linked")
            << int(DELAY_UNIT_MS) << "5" << 2 << channelModuleId(1, CH_DELAY) << 5.014f << 0.0f
            << QList<ChannelDelay>{{1, 5.014f}, {2, 0.0f}, {3, 6.014f}} << QList<ChannelDelay>{{3, 6.014f}};
        // 39 in lands on 39.06 in = 98.28 cm; every nearer row is delayed
        // by 39.06 / 0.31 x 0.023 ms.
        QTest::newRow("39 in")
            << int(DELAY_UNIT_INCH) << "39" << -1 << channelModuleId(1, CH_DISTANCE) << 98.28f << 98.28f
            << QList<ChannelDelay>{{1, 0.0f}, {2, 2.898f}, {3, 2.898f}} << QList<ChannelDelay>{};
    }

    void topEditCommittedByAUnitSwitch()
    {
        QFETCH(int, typedUnit);
        QFETCH(QString, typed);
        QFETCH(int, linkedRow);
        QFETCH(int, sentModule);
        QFETCH(float, sent);
        QFETCH(float, rowShowsInCm);
        QFETCH(QList<ChannelDelay>, carShows);
        QFETCH(QList<ChannelDelay>, linkedReports);
        DeviceLinkFixture link(DeviceLinkFixture::openOnly());
        QVERIFY(link.openLink());
        DialogDelay page;
        forwardToLink(&page, link);
        // Stands for a value arriving from the amplifier: it is stored and shown but not written
        // back, so the frame count stays untouched.
        page.SetChannelDelay(3, 1.0f);
        if (linkedRow >= 0) {
            // Both rows join group 2 after channel 3 has its delay. Setting groups from code
            // writes nothing.
            page.setChannelLinkGroup(0, 2);
            page.setChannelLinkGroup(linkedRow, 2);
        }
        page.show();
        // An edit gets the keyboard focus only in the active window, so mere exposure would not be
        // enough here.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTest::mouseClick(page.unitButton(typedUnit), Qt::LeftButton);
        LineEditNum* top = typedUnit == DELAY_UNIT_MS ? page.m_editMs : page.m_editInch;
        // Created after the set-up, so it counts just the reports caused by the commit.
        QSignalSpy reported(&page, &DialogDelay::evt_DelayChannel);
        QVERIFY(typeWithoutEnter(top, typed));
        // This click hides the top edit and so commits its text. The text has to be taken in the
        // unit it was typed in, before the page turns to cm.
        QTest::mouseClick(page.unitButton(DELAY_UNIT_CM), Qt::LeftButton);

        const QString diff = compareWrites(link, {{sentModule, QByteArray()}});
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // The frame's value is compared with a tolerance, as the expected number is rounded to the
        // digits written in the data rows.
        QVERIFY2(near(floatOfFrame(link.amp->frames().at(0)), sent, 1e-4f),
                 qPrintable(QString::number(floatOfFrame(link.amp->frames().at(0)))));
        // A typed delay sets no distance, so the row shows 0 cm in the ms cases. In the inch case
        // it shows 126 x 0.78 = 98.28 cm.
        QVERIFY(near(page.m_rowEdits[0]->value(), rowShowsInCm));
        for (const ChannelDelay& car : carShows) {
            LineEditNum* readOut = page.m_carEdits[car.channel - 1];
            QVERIFY2(near(readOut->value(), car.ms),
                     qPrintable(QString("car read-out %1 shows %2").arg(car.channel).arg(readOut->text())));
        }
        QCOMPARE(reported.size(), linkedReports.size());
        for (int i = 0; i < linkedReports.size(); ++i) {
            QCOMPARE(reported.at(i).at(0).toInt(), linkedReports[i].channel);
            QVERIFY(near(reported.at(i).at(1).toFloat(), linkedReports[i].ms));
        }
        // Back in ms the rows show the delays kept, which a mode file saves.
        QTest::mouseClick(page.unitButton(DELAY_UNIT_MS), Qt::LeftButton);
        for (const ChannelDelay& car : carShows) {
            LineEditNum* row = page.m_rowEdits[car.channel - 1];
            QVERIFY2(near(row->value(), car.ms), qPrintable(QString("row %1 shows %2").arg(car.channel).arg(row->text())));
            QVERIFY(near(page.channelDelayMs(car.channel), car.ms));
        }
        // Still one frame: switching back to ms, the linked channel's move and the recalculated
        // delays were not written.
        QCOMPARE(link.amp->frameCount(), 1);
    }

    // The car read-outs show ms in every unit; Up and Down step that delay.
    void carReadOutStepsTheDelayItShows_data()
    {
        // sent is the new delay in ms, carText the read-out with its unit, and rowShows the number
        // in row 2 in the unit of the case.
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<float>("sent");
        QTest::addColumn<QString>("carText");
        QTest::addColumn<float>("rowShows");
        // Row 2 holds 0.989 ms (43 steps) and a distance of 0 from the amplifier.
        QTest::newRow("cm, Up") << int(DELAY_UNIT_CM) << int(Qt::Key_Up) << false << 1.012f << "1.012 ms" << 0.0f;
        // One step down from 43 is 42 x 0.023 = 0.966; one step up is 44 x 0.023 = 1.012.
        QTest::newRow("cm, Down") << int(DELAY_UNIT_CM) << int(Qt::Key_Down) << false << 0.966f << "0.966 ms" << 0.0f;
        QTest::newRow("inch, Up") << int(DELAY_UNIT_INCH) << int(Qt::Key_Up) << false << 1.012f << "1.012 ms" << 0.0f;
        // The linked row moves by one step from where it stands, 0.5 + 0.023 = 0.523, and is not
        // moved onto a multiple of the step.
        QTest::newRow("cm, Up, row 4 linked") << int(DELAY_UNIT_CM) << int(Qt::Key_Up) << true << 1.012f << "1.012 ms" << 0.0f;
        QTest::newRow("ms, Up") << int(DELAY_UNIT_MS) << int(Qt::Key_Up) << false << 1.012f << "1.012 ms" << 1.012f;
    }

    void carReadOutStepsTheDelayItShows()
    {
        QFETCH(int, unit);
        QFETCH(int, key);
        QFETCH(bool, linked);
        QFETCH(float, sent);
        QFETCH(QString, carText);
        QFETCH(float, rowShows);
        DeviceLinkFixture link(DeviceLinkFixture::openOnly());
        QVERIFY(link.openLink());
        DialogDelay page;
        forwardToLink(&page, link);
        emit page.unitButton(unit)->clicked(false);
        page.SetChannelDelay(2, 0.989f);
        page.SetChannelDelay(4, 0.5f);
        if (linked) {
            // Row indexes 1 and 3 are channels 2 and 4, both put in group 1.
            page.setChannelLinkGroup(1, 1);
            page.setChannelLinkGroup(3, 1);
        }
        QSignalSpy reported(&page, &DialogDelay::evt_DelayChannel);
        QTest::keyClick(page.m_carEdits[1], Qt::Key(key));

        // The linked channel's new delay is announced by signal and not written, so one frame for
        // channel 2 is expected even in the linked case.
        const QString diff = compareWrites(link, {{channelModuleId(2, CH_DELAY), DeviceLinkFixture::floatBytes(sent)}});
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(page.m_carEdits[1]->text(), carText);
        QVERIFY(near(page.channelDelayMs(2), sent, 1e-5f));
        // In cm and inches the row stays at 0, because stepping a delay leaves the distance alone;
        // in ms the row shows the delay itself.
        QVERIFY2(near(page.m_rowEdits[1]->value(), rowShows), qPrintable(page.m_rowEdits[1]->text()));
        // The visible top edit shows the row as the row does.
        LineEditNum* top = unit == DELAY_UNIT_CM ? page.m_editCm : unit == DELAY_UNIT_INCH ? page.m_editInch : page.m_editMs;
        QVERIFY2(near(top->value(), rowShows), qPrintable(top->text()));
        // A delay step moves no distance: the other rows keep their delays.
        QVERIFY(near(page.m_carEdits[0]->value(), 0.0f));
        const float linkedMs = linked ? 0.523f : 0.5f;
        QVERIFY(near(page.m_carEdits[3]->value(), linkedMs));
        QVERIFY(near(page.channelDelayMs(4), linkedMs));
        QCOMPARE(reported.size(), linked ? 1 : 0);
        if (linked)
            QCOMPARE(reported.at(0).at(0).toInt(), 4);
    }

    // The ms slider at the top goes on from the delay the edit beside it
    // shows, however the edit got there: what the slider then gives is one
    // number shown, sent and held. Channel 1 holds 3.496 ms from the amplifier.
    void msSliderGoesOnFromTheEditedDelay_data()
    {
        QTest::addColumn<EditGesture>("edit");
        QTest::addColumn<SliderGesture>("slider");
        QTest::addColumn<float>("edited");
        QTest::addColumn<float>("expected");  // negative where only the direction is known
        // Delays after each edit gesture, starting from 3.496 ms, which is 152 steps: one step up
        // is 153 x 0.023 = 3.519, one down is 151 x 0.023 = 3.473, and a typed 5 is held as 218 x
        // 0.023 = 5.014.
        const struct {
            const char* name;
            EditGesture gesture;
            float ms;
        } edits[] = {{"typed 5", EditGesture::Typed, 5.014f},
                     {"edit Up", EditGesture::KeyUp, 3.519f},
                     {"edit wheel down", EditGesture::WheelDown, 3.473f}};
        for (const auto& e : edits) {
            // One wheel notch or arrow key moves the slider by one step from the edited value, so
            // after typing 5 the wheel gives 5.014 + 0.023 = 5.037. A slider still standing at the
            // old 3.496 would give 3.519 instead.
            QTest::addRow("%s, slider wheel up", e.name) << e.gesture << SliderGesture::WheelUp << e.ms << e.ms + 0.023f;
            QTest::addRow("%s, slider Down", e.name) << e.gesture << SliderGesture::KeyDown << e.ms << e.ms - 0.023f;
            QTest::addRow("%s, slider drag", e.name) << e.gesture << SliderGesture::Drag << e.ms << -1.0f;
        }
    }

    void msSliderGoesOnFromTheEditedDelay()
    {
        QFETCH(EditGesture, edit);
        QFETCH(SliderGesture, slider);
        QFETCH(float, edited);
        QFETCH(float, expected);
        DeviceLinkFixture link(DeviceLinkFixture::openOnly());
        QVERIFY(link.openLink());
        DialogDelay page;
        forwardToLink(&page, link);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(page.unitButton(DELAY_UNIT_MS), Qt::LeftButton);
        page.SetChannelDelay(1, 3.496f);
        // The top edit and slider act on the edit channel, which is channel 1 on a new page.
        LineEditNum* top = page.m_editMs;
        Slider* ms = page.m_sliderMs;
        switch (edit) {
        case EditGesture::Typed: type(top, "5"); break;
        case EditGesture::KeyUp: QTest::keyClick(top, Qt::Key_Up); break;
        // A wheel delta of 120 is one notch in Qt; the sign gives the direction.
        case EditGesture::WheelDown: turnWheel(top, -120); break;
        }
        QVERIFY2(near(top->value(), edited, 1e-4f), qPrintable(top->text()));
        // Taken before the slider gesture moves the handle. The result is checked at the very end,
        // so that the values sent and shown are checked first.
        const float handleAfterEdit = ms->currentValue();
        const bool handleFollowed = ms->showsValue(edited);

        switch (slider) {
        case SliderGesture::WheelUp: turnWheel(ms, 120); break;
        case SliderGesture::KeyDown: QTest::keyClick(ms, Qt::Key_Down); break;
        case SliderGesture::Drag: dragHandle(ms, 12); break;
        }
        const float shown = top->value();
        if (expected >= 0)
            QVERIFY2(near(shown, expected, 1e-4f), qPrintable(top->text()));
        else
            QVERIFY2(shown > edited + 0.1f, qPrintable(top->text()));
        // Compared exactly, without a tolerance: the stored delay, the row and the car read-out
        // have to hold the very number the top edit shows.
        QCOMPARE(page.channelDelayMs(1), shown);
        QVERIFY2(ms->showsValue(shown), qPrintable(QString("the slider shows %1").arg(ms->currentValue())));
        QCOMPARE(page.m_rowEdits[0]->value(), shown);
        QCOMPARE(page.m_carEdits[0]->value(), shown);
        // The amplifier's last delay for channel 1 is the one shown, and no
        // other channel was written.
        const ModuleAddress a = ModuleAddressTable::at(channelModuleId(1, CH_DELAY));
        // At least two frames are due, one from the edit and one from the slider. A drag may send
        // more, so the next line waits until the latest frame carries the value shown.
        QVERIFY(link.amp->waitForFrames(2, 5000));
        QTRY_COMPARE_WITH_TIMEOUT(floatOfFrame(link.amp->frames().constLast()), shown, 5000);
        // The first frame is the edit's own write, so the edited delay reached the amplifier
        // before the slider changed it.
        QCOMPARE(link.amp->frames().constFirst().payload.left(4), DeviceLinkFixture::floatBytes(edited));
        for (const AmplifierFrame& f : link.amp->frames())
            QVERIFY(f.addressHi == a.hi && f.addressLo == a.lo);
        // A notch or key press makes exactly one write; the number of writes in a drag is left
        // open.
        if (slider != SliderGesture::Drag)
            QCOMPARE(link.amp->frameCount(), 2);
        // The handle had moved with the edit, as it is drawn there.
        QVERIFY2(handleFollowed, qPrintable(QString("the slider stayed at %1").arg(handleAfterEdit)));
    }

    void routingWrites()
    {
        DeviceLinkFixture link(DeviceLinkFixture::openOnly());
        QVERIFY(link.openLink());
        DialogRoute_2 page;
        forwardToLink(&page, link);
        // The first argument is a row index, so this is channel 3. The mask is taken as given by
        // the amplifier and is not written back.
        page.setRouteMask(2, 0x01110104);
        QTest::mouseClick(page.routeButton(2, 9), Qt::LeftButton);   // CH3 takes OPT-R as well
        QTest::mouseClick(page.sourceSwitchButton(1), Qt::LeftButton); // Low on: High goes off, unsent
        QTest::mouseClick(page.sourceSwitchButton(0), Qt::LeftButton); // High on again: Low off, unsent
        // Selecting a source writes nothing by itself, but it decides which volume module the
        // slider below writes to.
        QTest::mouseClick(page.m_sourceSelectButtons[3], Qt::LeftButton);
        // The slider counts hundredths: -1250 is sent as -12.5.
        page.m_volumeSlider->setValue(-1250);                        // Bluetooth volume
        QTest::mouseClick(page.sourceSwitchButton(4), Qt::LeftButton); // USB on
        // The click adds one bit, 0x00200000, and the whole mask is sent with the earlier routes
        // kept: 0x01110104 becomes 0x01310104.
        const QString diff = compareWrites(link, {{channelModuleId(3, CH_ROUTE), u32Bytes(0x01310104)},
                                                  {MODULE_SOURCE_ENABLE_LOW, u8Bytes(1)},
                                                  {MODULE_SOURCE_ENABLE_HIGH, u8Bytes(1)},
                                                  {MODULE_SOURCE_VOLUME_BT, DeviceLinkFixture::floatBytes(-12.5f)},
                                                  {MODULE_SOURCE_ENABLE_USB, u8Bytes(1)}});
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // Selecting the source and setting its volume did not switch it on.
        QCOMPARE(page.sourceSwitch(3), 0);
    }
};

QTEST_MAIN(TestDelayRouteLink)
#include "test_delayroute_link.moc"
