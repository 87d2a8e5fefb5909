// The time-alignment page: distance and delay edits with link groups and the
// farthest-speaker rule, the unit switch, values from the amplifier, and the
// row controls (selection, mute, solo, polarity).
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/DelayUnit.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/Label_2.h"
#include "pages/delayroute/Link_Delay.h"
#include "tests/pages/delayroute/PageRequestLog.h"
#include "tests/pages/delayroute/PageTestSetup.h"
#include "ShotCompare.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"
#include "widgets/Widget.h"
#include "tests/support/SheetLook.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {
// Replaces the text and commits it with Return. Sending the keys straight to the edit lets most
// tests here run without showing the page.
void type(LineEditNum* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The default tolerance lies well under one step of 0.023 ms or 0.78 cm, so a value one step off
// fails, and so does NaN.
bool near(float a, float b, float eps = 2e-3f)
{
    return std::fabs(a - b) <= eps;
}

// The page as the main window opens it: in the unit given.
void openIn(DialogDelay& page, int unit)
{
    // Raises clicked directly, so the unit handler runs whether or not the page is visible or the
    // button is already on.
    emit page.unitButton(unit)->clicked(false);
}
}  // namespace

// Tests the page without an amplifier. User actions must leave records in the PageRequestLog,
// while setters that stand for incoming values must leave none. Row and button indexes count from
// 0, channel numbers from 1.
class TestDialogDelay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadPageResources(); }

    void distanceEditsSendQuantisedCm_data()
    {
        // typed is entered in the given unit and shown comes back in that unit, but what is sent
        // is in cm for both units.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("shown");
        QTest::addColumn<float>("sentCm");
        // Distances snap to steps of 0.78 cm or 0.31 in. 1.50 / 0.78 is 1.92, so two steps are
        // taken: 2 x 0.78 = 1.56.
        QTest::newRow("1.50 cm") << int(DELAY_UNIT_CM) << "1.50" << 1.56f << 1.56f;
        QTest::newRow("0.77 cm") << int(DELAY_UNIT_CM) << "0.77" << 0.78f << 0.78f;
        // The largest distance is 870 steps, 870 x 0.78 = 678.6 cm, so 700 is cut to it.
        QTest::newRow("the cm maximum") << int(DELAY_UNIT_CM) << "700" << 678.6f << 678.6f;
        QTest::newRow("0.31 in") << int(DELAY_UNIT_INCH) << "0.31" << 0.31f << 0.78f;
        // 3.1 in is 10 steps of 0.31, and the same 10 steps in cm are 7.8.
        QTest::newRow("3.1 in") << int(DELAY_UNIT_INCH) << "3.1" << 3.1f << 7.8f;
    }

    void distanceEditsSendQuantisedCm()
    {
        QFETCH(int, unit);
        QFETCH(QString, typed);
        QFETCH(float, shown);
        QFETCH(float, sentCm);
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, unit);
        // Drops whatever opening the page recorded, so that the counts below are of the edit
        // alone.
        log.clear();
        type(page.m_rowEdits[2], typed);
        QVERIFY(near(page.m_rowEdits[2]->value(), shown));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).payloadType, int(PAYLOAD_FLOAT));
        // The distance module of channel 1 is 112 and that of each next channel lies 43 higher;
        // row 2 is channel 3.
        QCOMPARE(log.at(0).moduleId, 112 + 43 * 2);
        QVERIFY2(near(PageRequestLog::floatOf(log.at(0)), sentCm),
                 qPrintable(QString::number(PageRequestLog::floatOf(log.at(0)))));
        // The two distance arrays describe the same distance.
        QVERIFY(near(page.inchValue(2), page.cmValue(2) / 0.78f * 0.31f));
    }

    void cmSliderEnd()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, DELAY_UNIT_CM);
        log.clear();
        // Calls the handler with a value past the largest distance, as for the cm slider pulled to
        // its end.
        page.on_delayvalueChanged(680.0f);
        QVERIFY(near(page.m_rowEdits[0]->value(), 678.6f));
        QVERIFY(near(page.cmValue(0), 678.6f));
        // The slider rests at 871 x 0.78 = 679.38, one step beyond the 678.6 that the row, the
        // stored distance and the record hold.
        QVERIFY(near(page.m_sliderCm->currentValue(), 679.38f, 0.01f));
        QCOMPARE(log.size(), 1);
        QCOMPARE(PageRequestLog::floatOf(log.at(0)), 678.6f);
        // Outside the cm unit the cm controls send nothing.
        openIn(page, DELAY_UNIT_MS);
        page.on_delayvalueChanged(100.0f);
        QCOMPARE(log.size(), 1);
    }

    // The farthest speaker gets no delay, and a nearer one gets 0.023 ms for each 0.78 cm it is
    // closer.
    void farthestSpeakerSetsTheDelays()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, DELAY_UNIT_CM);
        log.clear();
        type(page.m_rowEdits[0], "312");
        type(page.m_rowEdits[1], "468");
        type(page.m_rowEdits[2], "468");
        // Three typed distances give three records. The delays worked out from them for ten
        // channels are shown and stored but not sent.
        QCOMPARE(log.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(log.at(i).moduleId, channelModuleId(i + 1, CH_DISTANCE));
        QVERIFY(near(page.channelDelayMs(2), 0));
        QVERIFY(near(page.channelDelayMs(3), 0));
        // 468 cm is 600 steps and 312 cm is 400, so channel 1 waits 200 x 0.023 = 4.6 ms. The
        // untouched rows stand at 0 and wait 600 x 0.023 = 13.8 ms.
        QVERIFY(near(page.channelDelayMs(1), 4.6f));
        for (int i = 3; i < 10; ++i)
            QVERIFY(near(page.channelDelayMs(i + 1), 13.8f));
        QVERIFY(near(page.m_carEdits[0]->value(), 4.6f));
        QVERIFY(near(page.m_carEdits[9]->value(), 13.8f));
    }

    void linkedDistancesMoveTogether()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, DELAY_UNIT_CM);
        // Typed before the groups are set, so that this edit does not carry row 0 along.
        type(page.m_rowEdits[1], "670.8");
        page.setChannelLinkGroup(0, 3);
        page.setChannelLinkGroup(1, 3);
        log.clear();
        type(page.m_rowEdits[0], "7.8");
        // Row 0 moved up by 7.8 cm, which is 10 steps, so its partner moves from 860 to 870 steps:
        // 670.8 + 7.8 = 678.6, just at the maximum.
        QVERIFY(near(page.m_rowEdits[1]->value(), 678.6f));
        QVERIFY(near(page.cmValue(1), 678.6f));
        // The partner's new distance is shown and stored without a record of its own.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).moduleId, channelModuleId(1, CH_DISTANCE));
        type(page.m_rowEdits[0], "0");
        // The partner follows the change and not the value: row 0 goes down by 7.8 and the partner
        // returns to 670.8.
        QVERIFY(near(page.m_rowEdits[1]->value(), 670.8f));
        // A channel in no group moves nobody.
        page.setChannelLinkGroup(0, 0);
        type(page.m_rowEdits[0], "15.6");
        QVERIFY(near(page.m_rowEdits[1]->value(), 670.8f));
    }

    // In ms a link group shares the change of delay, with 0 as the lower limit.
    void linkedDelaysInMs()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, DELAY_UNIT_MS);
        page.SetChannelDelay(1, 0.5f);
        page.SetChannelDelay(4, 3.001f);
        page.SetChannelDelay(5, 2.001f);
        for (int row : {0, 3, 4})
            page.setChannelLinkGroup(row, 2);
        log.clear();
        QSignalSpy linked(&page, &DialogDelay::evt_DelayChannel);
        // Channel 4 drops from 3.001 to 2.001, a change of -1. Channel 1 would fall from 0.5 to
        // -0.5 and stops at 0, while channel 5 falls from 2.001 to 1.001.
        type(page.m_rowEdits[3], "2.001");
        // The two partners are reported in channel order; the edited channel is not among them.
        QCOMPARE(linked.size(), 2);
        QCOMPARE(linked.at(0).at(0).toInt(), 1);
        QVERIFY(near(linked.at(0).at(1).toFloat(), 0));
        QCOMPARE(linked.at(1).at(0).toInt(), 5);
        QVERIFY(near(linked.at(1).at(1).toFloat(), 1.001f));
        QVERIFY(near(page.channelDelayMs(5), 1.001f));
        QVERIFY(near(page.m_carEdits[4]->value(), 1.001f));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).moduleId, channelModuleId(4, CH_DELAY));
        QVERIFY(near(PageRequestLog::floatOf(log.at(0)), 2.001f));
    }

    void delayEditsQuantiseAndCap()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, DELAY_UNIT_MS);
        log.clear();
        type(page.m_rowEdits[0], "0.02");
        // The smallest delay above 0 is one step, 0.023 ms.
        QVERIFY(near(page.channelDelayMs(1), 0.023f, 1e-5f));
        type(page.m_rowEdits[1], "20.01");
        QVERIFY(near(page.channelDelayMs(2), 20.01f, 1e-5f));
        QCOMPARE(log.size(), 2);
        QVERIFY(near(PageRequestLog::floatOf(log.at(0)), 0.023f, 1e-5f));
        // The page keeps 870 x 0.023 = 20.01 ms, but the record is capped at 20.
        QCOMPARE(PageRequestLog::floatOf(log.at(1)), 20.0f);
        // The top ms edit acts on the edit channel, now row 2.
        type(page.m_editMs, "1");
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.at(2).moduleId, channelModuleId(2, CH_DELAY));
        // 1 ms entered in the top edit is held as 44 x 0.023 = 1.012.
        QVERIFY(near(PageRequestLog::floatOf(log.at(2)), 1.012f, 1e-5f));
    }

    void groupChangeSendsOneRequest()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        log.clear();
        QTest::mouseClick(page.linkRow(1)->button(3), Qt::LeftButton);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).payloadType, int(PAYLOAD_U16));
        // The link module of channel 1 is 111, with the same spacing of 43 between channels; row 1
        // is channel 2.
        QCOMPARE(log.at(0).moduleId, 111 + 43);
        QCOMPARE(PageRequestLog::u16Of(log.at(0)), 3);
        QCOMPARE(page.channelLinkGroup(2), 3);
        // Reading a channel beyond the tenth gives 0, the value for no group.
        QCOMPARE(page.channelLinkGroup(11), 0);
    }

    void groupsFromTheAmplifier_data()
    {
        // index is a row from 0, and channel1Group is what channel 1 has to report afterwards. A
        // refused group or index leaves it at 0.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("channel1Group");
        QTest::newRow("group 5") << 0 << 5 << 5;
        // Groups run from 0 to 5, so 6 is the first value refused.
        QTest::newRow("group 6 refused") << 0 << 6 << 0;
        QTest::newRow("negative refused") << 0 << -1 << 0;
        QTest::newRow("index 10 ignored") << 10 << 2 << 0;
        QTest::newRow("index -1 ignored") << -1 << 2 << 0;
    }

    void groupsFromTheAmplifier()
    {
        QFETCH(int, index);
        QFETCH(int, group);
        QFETCH(int, channel1Group);
        DialogDelay page;
        PageRequestLog log(&page);
        log.clear();
        page.setChannelLinkGroup(index, group);
        QCOMPARE(page.channelLinkGroup(1), channel1Group);
        // A group that comes from the amplifier must not be sent back to it.
        QCOMPARE(log.size(), 0);
    }

    void unitRoundTrip()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, DELAY_UNIT_CM);
        type(page.m_rowEdits[0], "78");
        type(page.m_rowEdits[1], "15.6");
        // Channel 1 is the farthest at 100 steps and channel 2 stands at 20, so this is 80 x 0.023
        // = 1.84 ms.
        const float ms0 = page.channelDelayMs(2);
        log.clear();
        openIn(page, DELAY_UNIT_INCH);
        // 78 cm is 100 steps of 0.78, which are 100 x 0.31 = 31 in. Converting by steps is what
        // brings the cm values back unchanged below.
        QVERIFY(near(page.m_rowEdits[0]->value(), 31.0f));
        openIn(page, DELAY_UNIT_CM);
        QVERIFY(near(page.m_rowEdits[0]->value(), 78.0f));
        QVERIFY(near(page.m_rowEdits[1]->value(), 15.6f));
        openIn(page, DELAY_UNIT_MS);
        QVERIFY(near(page.m_rowEdits[1]->value(), ms0));
        QCOMPARE(page.m_rowEdits[1]->unit(), QString(" ms"));
        QCOMPARE(log.size(), 0);
        // The page is not shown here, so isVisible() would be false for both edits; isVisibleTo
        // tells which one would appear with the page.
        QVERIFY(page.m_editMs->isVisibleTo(&page));
        QVERIFY(!page.m_editCm->isVisibleTo(&page));
    }

    void delaysFromTheAmplifier_data()
    {
        // ms is what the amplifier gives and stored is what the page keeps. Too long delays become
        // 870 steps, 20.01 ms; NaN and negative values become 0.
        QTest::addColumn<float>("ms");
        QTest::addColumn<float>("stored");
        QTest::newRow("in range") << 4.2f << 4.2f;
        QTest::newRow("20 or more") << 20.0f << 20.01f;
        QTest::newRow("far too long") << 900.0f << 20.01f;
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
        QTest::newRow("negative") << -2.0f << 0.0f;
    }

    void delaysFromTheAmplifier()
    {
        QFETCH(float, ms);
        QFETCH(float, stored);
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, DELAY_UNIT_CM);
        // Gives channels 1 and 3 distances first, so that the test can see which of them the
        // incoming delay clears.
        type(page.m_rowEdits[0], "78");
        type(page.m_rowEdits[2], "39");
        log.clear();
        page.SetChannelDelay(3, ms);
        QVERIFY(near(page.channelDelayMs(3), stored, 1e-5f));
        // A delay set directly no longer agrees with a distance, so the channel's cm and inch
        // values go to 0. Channel 1 keeps its 78 cm.
        QCOMPARE(page.cmValue(2), 0.0f);
        QCOMPARE(page.inchValue(2), 0.0f);
        QCOMPARE(page.m_rowEdits[2]->value(), 0.0f);
        QVERIFY(near(page.cmValue(0), 78.0f));
        QVERIFY(near(page.m_carEdits[2]->value(), std::min(stored, 20.01f), 1e-5f));
        // Channels 0 and 11 lie just outside 1 to 10: setting them changes nothing, and reading
        // one gives 0.
        page.SetChannelDelay(0, 3.0f);
        page.SetChannelDelay(11, 3.0f);
        QCOMPARE(page.channelDelayMs(11), 0.0f);
        QCOMPARE(log.size(), 0);
    }

    // Unlike SetChannelDelay, this call sends a record and makes the channel the selected one.
    // Infinity is sent as 0.
    void delayFromACrossoverPage()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        log.clear();
        page.sendChannelDelay(5, std::numeric_limits<float>::infinity());
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).moduleId, channelModuleId(5, CH_DELAY));
        QCOMPARE(PageRequestLog::floatOf(log.at(0)), 0.0f);
        page.sendChannelDelay(5, 7.5f);
        // 7.5 is not a multiple of 0.023 and goes out as it is, so this path does not round to
        // steps.
        QCOMPARE(PageRequestLog::floatOf(log.last()), 7.5f);
        QCOMPARE(page.channelDelayMs(5), 7.5f);
        QCOMPARE(page.selectedChannel(), 5);
        // A channel the page does not have is ignored.
        page.sendChannelDelay(11, 3.0f);
        page.sendChannelDelay(0, 3.0f);
        QCOMPARE(log.size(), 2);
    }

    void muteSendsAndTellsTheStrip()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        log.clear();
        QList<QPair<int, int>> strip;
        connect(&page, &DialogDelay::evt_mutechangel, this, [&strip](uint8_t ch, uint8_t v) { strip.append({ch, v}); });
        QTest::mouseClick(page.muteButton(2), Qt::LeftButton);
        QCOMPARE(log.size(), 1);
        // The mute module of channel 3, and 159, checked in polarity(), is the polarity module
        // next to it.
        QCOMPARE(log.at(0).moduleId, 158);
        QCOMPARE(log.at(0).payloadType, int(PAYLOAD_U8));
        QCOMPARE(int(log.at(0).payload[0]), 1);
        QCOMPARE(strip.size(), 1);
        // The signal carries the channel number from 1, not the row index 2 that was clicked.
        QCOMPARE(strip.at(0), qMakePair(3, 1));
    }

    void soloIsExclusive()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        log.clear();
        QSignalSpy solo(&page, &DialogDelay::evt_SoloChange);
        // Setting solo from code is silent; the count of 1 below comes from the click alone.
        page.setChannelSolo(5, 1);
        QTest::mouseClick(page.m_soloButtons[1], Qt::LeftButton);
        QCOMPARE(solo.size(), 1);
        QCOMPARE(solo.at(0).at(0).toInt(), 2);
        QCOMPARE(solo.at(0).at(1).toInt(), 1);
        for (int i = 0; i < 10; ++i) {
            // Turning channel 2 on has released channel 5.
            QCOMPARE(page.m_soloButtons[i]->isOn(), i == 1);
            // After a solo click the mute and solo buttons are locked for a while.
            QVERIFY(!page.muteButton(i)->isEnabled());
            QVERIFY(!page.m_soloButtons[i]->isEnabled());
        }
        // The solo buttons come back by themselves. The wait is needed because a click on a
        // disabled button does nothing, and the second click would be lost.
        QTRY_VERIFY_WITH_TIMEOUT(page.m_soloButtons[1]->isEnabled(), 10000);
        QTest::mouseClick(page.m_soloButtons[1], Qt::LeftButton);
        QCOMPARE(solo.last().at(1).toInt(), 0);
        for (int i = 0; i < 10; ++i)
            QVERIFY(page.muteButton(i)->isEnabled());
        // Solo leaves the page as evt_SoloChange and makes no record.
        QCOMPARE(log.size(), 0);
    }

    void polarity()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        log.clear();
        QSignalSpy phase(&page, &DialogDelay::evt_PhaseChannel);
        QTest::mouseClick(page.phaseButton(2), Qt::LeftButton);
        QCOMPARE(log.last().moduleId, 159);
        QCOMPARE(int(log.last().payload[0]), 1);
        QCOMPARE(phase.size(), 1);
        QCOMPARE(phase.at(0).at(0).toInt(), 3);
        QCOMPARE(phase.at(0).at(1).toInt(), 1);
        // The big button belongs to the selected channel, still channel 1, so the toggle in row 3
        // must not move it.
        QVERIFY(!page.polarityButton()->isOn());
        QCOMPARE(page.channelPolarity(3), 1);

        // The big button tells the channel's other pages as a row's toggle does.
        QTest::mouseClick(page.polarityButton(), Qt::LeftButton);
        // Polarity module of channel 1; channel 3 lies 2 x 43 higher, at 159.
        QCOMPARE(log.last().moduleId, 73);
        QCOMPARE(int(log.last().payload[0]), 1);
        QCOMPARE(phase.size(), 2);
        QCOMPARE(phase.at(1).at(0).toInt(), 1);
        QCOMPARE(phase.at(1).at(1).toInt(), 1);
        QVERIFY(page.phaseButton(0)->isOn());

        QTest::mouseClick(page.selectButton(2), Qt::LeftButton);
        // Selecting channel 3 loads its polarity, set by the toggle above, into the big button.
        QVERIFY(page.polarityButton()->isOn());
        page.setChannelPolarity(3, 0);
        QVERIFY(!page.polarityButton()->isOn());
        // Channels outside 1 to 10 are ignored by the setter and read back as 0.
        page.setChannelPolarity(11, 1);
        page.setChannelPolarity(0, 1);
        QCOMPARE(page.channelPolarity(11), 0);
    }

    void aRowEditSelectsItsRow()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, DELAY_UNIT_MS);
        log.clear();
        type(page.m_rowEdits[4], "1");
        // Committing a value in a row selects its channel, and the row button and the car button
        // have to follow together.
        QCOMPARE(page.selectedChannel(), 5);
        QVERIFY(page.selectButton(4)->isOn());
        QVERIFY(page.m_carButtons[4]->isOn());
        QVERIFY(!page.selectButton(0)->isOn());
        // Shows that the selection is more than a highlight: the big button now writes to channel
        // 5.
        QTest::mouseClick(page.polarityButton(), Qt::LeftButton);
        QCOMPARE(log.last().moduleId, channelModuleId(5, CH_PHASE));
        QVERIFY(page.phaseButton(4)->isOn());
    }

    // Whichever edit selected the channel (its row edit, or a key on its car
    // read-out), a polarity set from outside shows on the big
    // button, and one click on it turns the polarity over.
    void bigPolarityFollowsTheSelectedChannel_data()
    {
        // carEdit chooses between the car read-out and the row edit. A key of 0 means that a value
        // is typed instead of a key pressed.
        QTest::addColumn<bool>("carEdit");
        QTest::addColumn<int>("key");
        QTest::newRow("row edit, typed") << false << 0;
        QTest::newRow("car read-out, Up key") << true << int(Qt::Key_Up);
        QTest::newRow("car read-out, Down key") << true << int(Qt::Key_Down);
    }

    void bigPolarityFollowsTheSelectedChannel()
    {
        QFETCH(bool, carEdit);
        QFETCH(int, key);
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, DELAY_UNIT_MS);
        // A starting delay above 0 leaves the Down key room to step.
        page.SetChannelDelay(4, 1.0f);
        LineEditNum* edit = carEdit ? page.m_carEdits[3] : page.m_rowEdits[3];
        if (key) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key(key));
        } else {
            type(edit, "2");
        }
        QCOMPARE(page.selectedChannel(), 4);
        page.setChannelPolarity(4, 1);
        QVERIFY(page.polarityButton()->isOn());
        log.clear();
        QTest::mouseClick(page.polarityButton(), Qt::LeftButton);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.last().moduleId, channelModuleId(4, CH_PHASE));
        // The polarity was 1, so one click has to send 0. A button still showing the former
        // channel's state would send 1 and need a second click.
        QCOMPARE(int(log.last().payload[0]), 0);
        QCOMPARE(page.channelPolarity(4), 0);
        QVERIFY(!page.phaseButton(3)->isOn());
        // Another channel's polarity leaves the big button alone.
        page.setChannelPolarity(2, 1);
        QVERIFY(!page.polarityButton()->isOn());
    }

    void carButtonSelects()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        log.clear();
        QTest::mouseClick(page.m_carButtons[3], Qt::LeftButton);
        // The car buttons and the row buttons show one selection between them, so both sets are
        // checked for exactly one button on.
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(page.m_carButtons[i]->isOn(), i == 3);
            QCOMPARE(page.selectButton(i)->isOn(), i == 3);
        }
        QCOMPARE(page.selectedChannel(), 4);
        // Choosing a channel is a matter of the page alone and makes no record.
        QCOMPARE(log.size(), 0);
    }

    void openingHighlightsTheEditChannel()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        // Selects channel 3 while the page is still hidden; showing the page must keep that
        // selection and not fall back to row 1.
        page.sendChannelDelay(3, 1.0f);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.selectedChannel(), 3);
        QVERIFY(page.selectButton(2)->isOn());
        QVERIFY(!page.selectButton(0)->isOn());
    }

    void hiddenRowsKeepTheirValues()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        page.SetChannelDelay(8, 6.0f);
        // false leaves six rows and true leaves eight. isHidden() reads the widget's own flag, so
        // the page need not be shown.
        page.limitVisibleChannels(false);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(page.m_rowEdits[i]->isHidden(), i >= 6);
        // Hiding row 8 must not clear its delay.
        QCOMPARE(page.channelDelayMs(8), 6.0f);
        DialogDelay eight;
        eight.limitVisibleChannels(true);
        QVERIFY(!eight.m_carButtons[7]->isHidden());
        QVERIFY(eight.m_carButtons[8]->isHidden());
    }

    void settersIgnoreOutsideChannels()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        // Mute and solo take channel numbers from 1, while the name functions further down take
        // indexes from 0, so 10 is already outside for a name.
        page.setChannelMute(0, 1);
        page.setChannelMute(11, 1);
        page.setChannelSolo(11, 1);
        for (int i = 0; i < 10; ++i) {
            QVERIFY(!page.muteButton(i)->isOn());
            QVERIFY(!page.m_soloButtons[i]->isOn());
        }
        page.setChannelMute(2, 1);
        QVERIFY(page.muteButton(1)->isOn());
        // A value other than 0 or 1 leaves the channel muted.
        page.setChannelMute(2, 7);
        QVERIFY(page.muteButton(1)->isOn());
        page.setChannelName(10, "x");
        page.setChannelName(-1, "x");
        QCOMPARE(page.channelName(10), QString());
        // Markup in a name is kept and displayed literally, which the plain text format ensures.
        page.setChannelName(0, "<i>Tweeter</i>");
        QCOMPARE(page.channelName(0), QString("<i>Tweeter</i>"));
        QCOMPARE(page.m_channelNames[0]->textFormat(), Qt::PlainText);
        QCOMPARE(page.channelName(9), QString("Subwoofer 2"));
    }

    void texts()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, DELAY_UNIT_MS);
        // The argument is the language: 0 and 1 give English texts and 2 gives Russian.
        page.retranslate(1);
        QCOMPARE(page.m_groupLabel->text(), QString("Delay group"));
        QCOMPARE(page.polarityButton()->text(), QString(" Phase 0°"));
        page.retranslate(2);
        QCOMPARE(page.m_groupLabel->text(), QString::fromUtf8("Выбрать группу"));
        QCOMPARE(page.unitButton(DELAY_UNIT_CM)->text(), QString::fromUtf8(" c\u043C"));
        QCOMPARE(page.unitButton(DELAY_UNIT_INCH)->text(), QString::fromUtf8(" дюйм"));
        QCOMPARE(page.polarityButton()->text(), QString::fromUtf8(" Фаза 0°"));
        // The suffix of the values changes with the language as well, in the rows and in the car
        // read-outs.
        QCOMPARE(page.m_rowEdits[0]->text(), QString::fromUtf8("0.000 мс"));
        QCOMPARE(page.m_carEdits[0]->text(), QString::fromUtf8("0.000 мс"));
        openIn(page, DELAY_UNIT_INCH);
        QCOMPARE(page.m_rowEdits[0]->text(), QString::fromUtf8("0.00 дюйм"));
        page.retranslate(0);
        QCOMPARE(page.m_rowEdits[0]->text(), QString("0.00 in"));
        // The ms edit is not the visible one in inches, yet its suffix has to be translated too,
        // or it would show the former language after the next unit switch.
        QCOMPARE(page.m_editMs->text(), QString("0.000 ms"));
        QCOMPARE(page.unitButton(DELAY_UNIT_MS)->text(), QString(" ms"));
    }

    void olderConverters()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        openIn(page, DELAY_UNIT_MS);
        page.SetChannelDelay(1, 2.0f);
        page.SetChannelDelay(2, 0.5f);
        page.fillMsToCm();
        page.fillMsToInch();
        QCOMPARE(page.m_listCm.size(), 10);
        // These converters reckon 34 cm to the millisecond: 2 ms gives 68 cm, and 0.5 ms gives 17
        // cm, which is 17 / 2.54 = 6.6929 in.
        QVERIFY(near(page.m_listCm[0], 68.0f));
        QVERIFY(near(page.m_listInch[1], 6.6929f));
        page.writeCmListToRows();
        // The list is written to the rows with three decimals and no unit.
        QCOMPARE(page.m_rowEdits[0]->text(), QString("68.000"));
        page.fillCmToMs();
        QVERIFY(near(page.m_listMs[0], 2.0f));
        // Also the conversion through the step equivalence.
        page.switchUnitConverting(DELAY_UNIT_CM);
        QCOMPARE(page.unit(), int(DELAY_UNIT_CM));
        // By steps 0.5 ms gives 16.957 cm, where 34 cm to the millisecond gives 17. The tolerance
        // of 0.01 is tight enough to tell the two apart.
        QVERIFY(near(page.m_rowEdits[1]->value(), 0.5f / 0.023f * 0.78f, 0.01f));
        openIn(page, DELAY_UNIT_MS);
        // An ordinary unit switch empties the lists, so stale conversions are not carried over.
        QVERIFY(page.m_listMs.isEmpty());
        QVERIFY(page.m_listCm.isEmpty());
        QCOMPARE(log.size(), 0);
    }

    void resizeScalesOnceAndIgnoresNesting()
    {
        DialogDelay page;
        PageRequestLog log(&page);
        // Set by hand to act as a resize already in progress; an event that arrives meanwhile must
        // leave the geometry alone.
        page.m_resizing = true;
        const QRect before = page.selectButton(0)->geometry();
        QResizeEvent nested(QSize(2380, 1100), QSize(1190, 550));
        QCoreApplication::sendEvent(&page, &nested);
        QCOMPARE(page.selectButton(0)->geometry(), before);
        page.m_resizing = false;
        // 1785 / 1190 and 825 / 550 are both 1.5, so the 220 x 28 selector becomes 330 x 42.
        QResizeEvent real(QSize(1785, 825), QSize(1190, 550));
        QCoreApplication::sendEvent(&page, &real);
        QCOMPARE(page.m_scaleX, 1.5f);
        QCOMPARE(page.linkRow(0)->size(), QSize(330, 42));
        QVERIFY(wearsSheet(page.unitButton(0), StyleSheetMap["WidgetDelayCM_OFF"]));
        QVERIFY(wearsSheet(page.unitButton(1), StyleSheetMap["WidgetDelayCM_ON"]));
    }

    // The page in a window that goes wide and back: hidden through the
    // resizes, it is laid out as one shown through them, and its link-group
    // buttons stand where the selector's scale puts them.
    void hiddenThroughResizes_data()
    {
        // cycles counts the trips to wide and back before the last one, and width is the window's
        // final width.
        QTest::addColumn<int>("cycles");
        QTest::addColumn<int>("width");
        QTest::newRow("wide at once") << 0 << 1800;
        QTest::newRow("wide after 3 cycles") << 3 << 1800;
        QTest::newRow("narrow after 3 cycles") << 3 << 1200;
    }
    void hiddenThroughResizes()
    {
        QFETCH(int, cycles);
        QFETCH(int, width);
        Widget hiddenWindow;
        Widget shownWindow;
        QList<DialogDelay*> pages;
        // Builds two equal windows and waits for both to be exposed, so the pages start from the
        // same layout and differ in nothing but the hiding that follows.
        for (Widget* window : {&hiddenWindow, &shownWindow}) {
            window->resize(1200, 700);
            auto* page = new DialogDelay(window);
            page->move(5, 86);
            window->saveChildLayout();
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            pages << page;
        }
        pages[0]->hide();
        // Runs cycles + 1 times, so with 0 cycles there is still one pass. The last pass ends at
        // the final width, the others at 1200.
        for (int i = 0; i <= cycles; ++i) {
            const bool last = i == cycles;
            for (Widget* window : {&hiddenWindow, &shownWindow}) {
                window->resize(1800, 1050);
                // Lets the layout for this size finish before the next resize; otherwise the two
                // sizes could merge into one step.
                QCoreApplication::processEvents();
                // 7 / 12 keeps the proportions of 1200 x 700, so 1800 gets a height of 1050.
                window->resize(last ? width : 1200, (last ? width : 1200) * 7 / 12);
                QCoreApplication::processEvents();
            }
        }
        pages[0]->show();
        QCoreApplication::processEvents();
        const QList<QWidget*> hidden = pages[0]->findChildren<QWidget*>();
        const QList<QWidget*> shown = pages[1]->findChildren<QWidget*>();
        // The pages are built alike, so their children come in the same order and can be compared
        // by index. An unequal count would make that pairing wrong.
        QCOMPARE(hidden.size(), shown.size());
        for (int i = 0; i < hidden.size(); ++i)
            QCOMPARE(hidden[i]->geometry(), shown[i]->geometry());
        // At width 1800 the scale is 1.5: button 3 starts at int(105 x 1.5) = 157 and measures 45
        // x 42. The products are truncated, not rounded.
        const double scale = width / 1200.0;
        for (int i = 0; i < 6; ++i)
            QCOMPARE(pages[0]->linkRow(0)->button(i)->geometry(),
                     QRect(int(35 * i * scale), 0, int(30 * scale), int(28 * scale)));
    }

    void render_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("shot");
        QTest::newRow("English") << 0 << "delay_page_en";
        QTest::newRow("Russian") << 2 << "delay_page_ru";
    }

    void render()
    {
        QFETCH(int, language);
        QFETCH(QString, shot);
        QWidget window;
        // The selector names the window by its object name, so the dark ground does not spread to
        // the page's own widgets.
        window.setStyleSheet("QWidget#w{background-color:#0C101B;}");
        window.setObjectName("w");
        window.resize(1200, 560);
        auto* page = new DialogDelay(&window);
        page->move(5, 5);
        page->limitVisibleChannels(false);
        page->retranslate(language);
        openIn(*page, DELAY_UNIT_MS);
        // The values below give the picture delays, a link group, a mute, a solo and a turned
        // polarity, so that both states of the row controls are drawn.
        page->SetChannelDelay(1, 1.2f);
        page->SetChannelDelay(4, 0.345f);
        page->setChannelLinkGroup(0, 1);
        page->setChannelLinkGroup(1, 1);
        page->setChannelMute(3, 1);
        page->setChannelSolo(5, 1);
        page->setChannelPolarity(2, 1);
        window.show();
        // The page has to be laid out and polished before it is drawn, which happens by the time
        // the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DSP_COMPARE_SHOT(renderedPage(&window), shot);
    }
};

QTEST_MAIN(TestDialogDelay)
#include "test_dialog_delay.moc"
