// The window's relays end to end: the real window wired to the real device
// link as start-up wires it, the simulated amplifier behind it. Each case sets
// a view and a link state, drives one control as a user would, and reads the
// writes off the wire, what the pages then show, and what a mode file saved
// right after holds. The window is built and connected once; every case
// starts from the same amplifier state, read into the pages afresh.
#include "communication/records/RequestData.h"
#include "device/VirtualDeviceManager.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "mainwindow/WidgetTitle_2.h"
#include "mainwindow/dialogs/DialogNoiseThreshold.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/delayroute/DelayDisplayUnit.h"
#include "pages/delayroute/DelayUnit.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/delayroute/Link_Delay.h"
#include "pages/delayroute/TimeAlignment.h"
#include "pages/delayroute/WidgetCar.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "tests/mainwindow/WindowRelaysFixture.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/textedit.h"
#include <QScopeGuard>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <limits>

class TestWindowRelays : public WindowRelaysFixture {
    Q_OBJECT
private slots:
    void relays_data();
    void relays();
    void valuesAgree_data();
    void valuesAgree();
    void noiseThresholdSetAsShown_data();
    void noiseThresholdSetAsShown();
    void masterVolumeKeptOverHeartbeats_data();
    void masterVolumeKeptOverHeartbeats();
    void masterVolumeSetOnTheAmplifierShows();
};

void TestWindowRelays::relays_data()
{
    QTest::addColumn<RelayCase>("relay");
    using T = WindowRelaysFixture;

    {
        RelayCase c;
        c.channel = 4;
        c.control = [](T& t) { type(t.pass(4)->delayEdit(), "3.5"); };
        // The crossover page keeps the amplifier's 23 us grid.
        c.writes = {channelWrite(4, false, CH_DELAY, f32(3.496f))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelDelayMs(4), 3.496f);
            QCOMPARE(t.delayPage()->channelDelayMs(1), kOutputDelay[1]);
            QCOMPARE(t.delayPage()->selectedChannel(), 4);
        };
        c.saved = {{4, 11, f32(3.496f)}, {1, 11, f32(kOutputDelay[1])}};
        QTest::newRow("delay on a crossover page") << c;
    }
    {
        RelayCase c;
        c.channel = 4;
        c.delayGroups = {{4, 3}, {5, 3}};
        c.control = [](T& t) { type(t.pass(4)->delayEdit(), "3.5"); };
        // Out of the group, the delay, back into it: channel 5 keeps its delay.
        c.writes = {channelWrite(4, false, CH_DELAY_LINK, u16(0)), channelWrite(4, false, CH_DELAY, f32(3.496f)),
                    channelWrite(4, false, CH_DELAY_LINK, u16(3))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelDelayMs(4), 3.496f);
            QCOMPARE(t.delayPage()->channelDelayMs(5), kOutputDelay[5]);
            QCOMPARE(t.delayPage()->channelLinkGroup(4), 3);
            QCOMPARE(t.delayPage()->channelDelayMs(1), kOutputDelay[1]);
        };
        c.saved = {{4, 11, f32(3.496f)}, {4, 6, u8(3)}, {5, 11, f32(kOutputDelay[5])}};
        QTest::newRow("delay on a crossover page, delay group") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 2;
        c.control = [](T& t) {
            // The delay page holds the input channels' delays in this view.
            QCOMPARE(t.delayPage()->channelDelayMs(2), kInputDelay[2]);
            QCOMPARE(t.delayPage()->channelDelayMs(1), kInputDelay[1]);
            type(t.pass(2)->delayEdit(), "3.5");
        };
        c.writes = {channelWrite(2, true, CH_DELAY, f32(3.496f))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelDelayMs(2), 3.496f);
            QCOMPARE(t.delayPage()->channelDelayMs(1), kInputDelay[1]);
        };
        // A mode file holds the outputs: untouched by the input channel's edit.
        c.saved = {{2, 11, f32(kOutputDelay[2])}};
        QTest::newRow("delay on a crossover page, input view") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 4;
        c.afterOtherView = true;
        c.delayGroups = {{4, 3}, {5, 3}};
        c.control = [](T& t) { type(t.pass(4)->delayEdit(), "3.5"); };
        // The outputs' groups are not the input channels': no group writes.
        c.writes = {channelWrite(4, true, CH_DELAY, f32(3.496f))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelDelayMs(4), 3.496f);
            QCOMPARE(t.delayPage()->channelLinkGroup(4), 0);
            QCOMPARE(t.delayPage()->channelLinkGroup(5), 0);
        };
        // The outputs keep their groups for a mode file.
        c.saved = {{4, 6, u8(3)}, {5, 6, u8(3)}};
        QTest::newRow("delay on a crossover page, input view, outputs grouped") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 2;
        c.afterOtherView = true;
        c.delayGroups = {{2, 1}, {4, 1}};
        c.control = [](T& t) {
            t.delayPage()->linkRow(1)->button(2)->click();
            t.delayPage()->linkRow(2)->button(2)->click();
        };
        c.writes = {channelWrite(2, true, CH_DELAY_LINK, u16(2)), channelWrite(3, true, CH_DELAY_LINK, u16(2))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelLinkGroup(2), 2);
            QCOMPARE(t.delayPage()->channelLinkGroup(3), 2);
            QCOMPARE(t.delayPage()->channelLinkGroup(4), 0);
        };
        c.saved = {{2, 6, u8(1)}, {3, 6, u8(0)}, {4, 6, u8(1)}};
        QTest::newRow("delay groups on the delay page, input view") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.linked = {2};
        c.control = [](T& t) {
            type(t.pass(1)->gainEdit(), "-12.5");
            // The 3-second tick, at once.
            t.w()->on_WriteAllChannelGain_Timer();
        };
        QByteArray gains;
        for (int ch = 1; ch <= 10; ++ch)
            gains += f32(ch == 1 ? -12.5f : ch == 2 ? -22.5f : ch <= 6 ? kOutputGain[ch] : 0.0f);
        c.writes = {channelWrite(1, false, CH_GAIN, f32(-12.5f)), {0x00, 0xA0, gains}};
        c.shows = [](T& t) {
            QCOMPARE(t.w()->channelGain(2), -22.5f);
            QCOMPARE(t.w()->gainDisplays()[1]->value(), -22.5f);
            QCOMPARE(t.pass(2)->gainValue(), -22.5f);
            QCOMPARE(t.w()->channelGain(3), kOutputGain[3]);
        };
        c.saved = {{1, 7, f32(-12.5f)}, {2, 7, f32(-22.5f)}, {3, 7, f32(kOutputGain[3])}};
        QTest::newRow("gain, linked, output view") << c;
        // Outputs 7..10 are never read: the input view's gains of channels
        // 7..10 must not go out as theirs.
        c.afterOtherView = true;
        QTest::newRow("gain, linked, output view after the input view") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 1;
        c.linked = {2};
        c.control = [](T& t) {
            type(t.pass(1)->gainEdit(), "-6");
            t.w()->on_WriteAllChannelGain_Timer();
        };
        // Each input channel its own write; the outputs' all-gains write never.
        c.writes = {channelWrite(1, true, CH_GAIN, f32(-6.0f)), channelWrite(2, true, CH_GAIN, f32(-26.0f))};
        c.shows = [](T& t) {
            QCOMPARE(t.w()->channelGain(2), -26.0f);
            QCOMPARE(t.w()->gainDisplays()[1]->value(), -26.0f);
            QCOMPARE(t.pass(2)->gainValue(), -26.0f);
        };
        c.saved = {{1, 7, f32(kOutputGain[1])}, {2, 7, f32(kOutputGain[2])}};
        QTest::newRow("gain, linked, input view") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.linked = {2};
        c.control = [](T& t) {
            t.bands(1)->eqPassSwitch()->click();
            QCOMPARE(band(1, 5)->gain, 0.0f);
            QCOMPARE(band(2, 7)->gain, 0.0f);
            QVERIFY(!t.bands(2)->row(7)->gainEdit()->isEnabled());
            t.bands(1)->eqPassSwitch()->click();
        };
        c.writes = {channelWrite(1, false, CH_EQ_BYPASS, u8(1)), channelWrite(2, false, CH_EQ_BYPASS, u8(1)),
                    channelWrite(1, false, CH_EQ_BYPASS, u8(0)), channelWrite(2, false, CH_EQ_BYPASS, u8(0))};
        c.shows = [](T& t) {
            // Each channel gets its own gains back.
            QCOMPARE(band(1, 5)->gain, 3.0f);
            QCOMPARE(band(1, 7)->gain, 0.0f);
            QCOMPARE(band(2, 7)->gain, -4.0f);
            QCOMPARE(band(2, 5)->gain, 0.0f);
            QVERIFY(t.bands(2)->row(7)->gainEdit()->isEnabled());
        };
        c.saved = {{1, 29, u8(0)}, {2, 29, u8(0)}, {1, 30 + 6 * 4 + 4, u8(150)}, {2, 30 + 6 * 6 + 4, u8(80)}};
        QTest::newRow("EQ pass on and off, linked") << c;
    }
    {
        RelayCase c;
        c.channel = 2;
        c.control = [](T& t) {
            // The bottom bar's EQ pass, pressed twice while on.
            emit t.w()->bottomBar()->evt_PEQPASSChanged(2, 1);
            emit t.w()->bottomBar()->evt_PEQPASSChanged(2, 1);
        };
        c.writes = {channelWrite(2, false, CH_EQ_BYPASS, u8(1)), channelWrite(2, false, CH_EQ_BYPASS, u8(1))};
        c.shows = [](T& t) { QVERIFY(t.w()->page(2)->curve()->paintingWidget()->eqPassShown()); };
        QTest::newRow("EQ pass from the bottom bar") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.linked = {2};
        c.control = [](T& t) {
            pressInNextModal("bypassOk");
            t.pass(1)->highBypassSwitch()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!t.pass(1)->requestPending(), 5000);
        };
        RV278ModeFilePFInfo hpf{hpfHz(1), 4, 1, 1};
        c.writes = {channelWrite(1, false, CH_HPF, QByteArray(reinterpret_cast<const char*>(&hpf), 7))};
        c.shows = [](T& t) {
            QCOMPARE(t.pass(2)->highBypassSwitch()->value(), 1);
            QCOMPARE(t.pass(2)->highInactive(), 1);
            // Shown, the linked page keeps the frequency it was given, not the parked one.
            t.select(2);
            QCOMPARE(t.pass(2)->highHz(), hpfHz(1));
            QCOMPARE(t.pass(2)->hpfInfo().frequency, hpfHz(1));
        };
        RV278ModeFilePFInfo linked{hpfHz(1), 4, 1, 1};
        c.saved = {{2, 15, QByteArray(reinterpret_cast<const char*>(&linked), 7)}};
        QTest::newRow("crossover bypass to a linked panel") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.control = [](T& t) {
            emit t.w()->bottomBar()->delaysButton()->clicked(false);
            QCOMPARE(t.w()->pageMode(), 2);
            t.delayPage()->m_soloButtons[1]->click();
        };
        // The strips' solo logic: every other output muted, channel 2 not.
        for (int ch = 1; ch <= 8; ++ch)
            c.writes.append(channelWrite(ch, false, CH_MUTE, u8(ch == 2 ? 0 : 1)));
        c.shows = [](T& t) {
            QVERIFY(t.delayPage()->muteButton(0)->isOn());
            QVERIFY(!t.delayPage()->muteButton(1)->isOn());
            QCOMPARE(t.strips()->channelMute(3), uint8_t(1));
            QCOMPARE(t.strips()->channelSolo(2), uint8_t(1));
        };
        c.saved = {{1, 4, u8(1)}, {2, 4, u8(0)}, {6, 4, u8(1)}};
        QTest::newRow("solo on the delay page") << c;
    }
    {
        RelayCase c;
        c.control = [](T& t) { t.w()->titleBar()->sourceButtons().at(2)->click(); };
        c.writes = {{0x00, 0x84, u8(1)}};
        c.shows = [](T& t) {
            QCOMPARE(t.w()->routePage()->sourceSwitch(4), 1);  // source type 4: optical
            QVERIFY(t.w()->titleBar()->sourceButtons().at(2)->isOn());
        };
        c.saved = {{0, ModeFile::switchOffset(4), u8(1)}};
        QTest::newRow("source on the title bar") << c;
    }
    {
        RelayCase c;
        c.control = [](T& t) { t.w()->routePage()->sourceSwitchButton(4)->click(); };
        c.writes = {{0x00, 0x86, u8(1)}};
        c.shows = [](T& t) {
            QVERIFY(t.w()->titleBar()->sourceButtons().at(4)->isOn());
            QCOMPARE(t.w()->routePage()->sourceSwitch(5), 1);  // source type 5: USB
        };
        c.saved = {{0, ModeFile::switchOffset(5), u8(1)}};
        QTest::newRow("source on the routing page") << c;
    }
    {
        RelayCase c;
        c.channel = 3;
        c.control = [](T& t) {
            // Nothing in the product emits it (only the band rows' text slots,
            // which nothing connects): the band panel's signal, as they would.
            emit t.bands(3)->evt_Hz_Q_valueChanged("140", "4.3");
        };
        c.writes = {};
        c.shows = [](T& t) {
            QCOMPARE(t.w()->bottomBar()->hzEdit()->value(), 140.0f);
            QCOMPARE(t.w()->bottomBar()->qEdit()->value(), 4.3f);
            QCOMPARE(t.w()->bottomBar()->hzSlider()->deviceValue(), 140.0f);
        };
        c.saved = {{3, 30 + 6 * 8, f32(kIsoBands[8])}};
        QTest::newRow("band frequency to the bottom bar") << c;
    }
    {
        RelayCase c;
        c.control = [](T& t) {
            QTest::mouseClick(t.w()->namePens()[2], Qt::LeftButton);
            t.w()->nameEdits()[2]->setText("Door");
            emit t.w()->nameEdits()[2]->evt_returnPressed();
        };
        c.writes = {channelWrite(3, false, CH_NAME, QByteArray("Door").append(QByteArray(16, '\0')))};
        c.shows = [](T& t) {
            QCOMPARE(t.delayPage()->channelName(2), QString("Door"));
            QVERIFY(!t.w()->nameEdits()[2]->isEnabled());
        };
        c.saved = {{0, ModeFile::nameOffset(3), QByteArray("Door").append(QByteArray(16, '\0'))}};
        QTest::newRow("renaming an output") << c;
    }
    {
        RelayCase c;
        c.channel = 3;
        c.amplifier = [](AmplifierState& s) {
            for (int ch : {3, 6})
                patch<OutputChannelRecord>(s.outputs[ch], [](OutputChannelRecord& r) {
                    r.hpf = {5000.0f, 4, 1, 0};
                    r.lpf = {1000.0f, 4, 1, 0};
                });
        };
        c.control = [](T& t) {
            // Output 6's page is not built: its record is kept as a page would keep it.
            QVERIFY(!t.w()->pageBuilt(6));
            focusInAndOut(t.pass(3)->highHzGroup()->edit());
            focusInAndOut(t.pass(3)->lowHzGroup()->edit());
            QTRY_VERIFY_WITH_TIMEOUT(!t.pass(3)->requestPending(), 5000);
        };
        // The low-pass cannot stand below the high-pass: it is shown, kept
        // and saved at it, and nothing is sent for what nobody typed.
        c.writes = {};
        c.shows = [](T& t) {
            boxesShowWhatIsKept(t.pass(3));
            QCOMPARE(t.pass(3)->highHz(), 5000.0f);
            QCOMPARE(t.pass(3)->lowHz(), 5000.0f);
            QCOMPARE(band(3, BAND_KEY_LPF)->freq, 5000.0f);
        };
        c.saved = {{3, 15, filter(5000, 4, 1, 0)}, {3, 22, filter(5000, 4, 1, 0)},
                   {6, 15, filter(5000, 4, 1, 0)}, {6, 22, filter(5000, 4, 1, 0)}};
        QTest::newRow("crossed crossover records") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 3;
        c.amplifier = [](AmplifierState& s) {
            patch<InputChannelRecord>(s.inputs[3], [](InputChannelRecord& r) {
                r.FreqType = 1;  // tweeter: the high-pass goes no lower than 1000 Hz
                r.hpf = {500.0f, 4, 1, 0};
            });
        };
        c.control = [](T& t) {
            // The speaker band came with the record: a second read meets it.
            t.reread();
            boxesShowWhatIsKept(t.pass(3));
            QCOMPARE(t.pass(3)->highHz(), 1000.0f);
            QCOMPARE(band(3, BAND_KEY_HPF)->freq, 1000.0f);
            t.pass(3)->highTypeSlider()->setValue(CROSSOVER_BUTTERWORTH);
            QTRY_VERIFY_WITH_TIMEOUT(!t.pass(3)->requestPending(), 5000);
        };
        c.writes = {channelWrite(3, true, CH_HPF, filter(1000, 4, 2, 0))};
        c.shows = [](T& t) {
            boxesShowWhatIsKept(t.pass(3));
            QCOMPARE(t.pass(3)->highHz(), 1000.0f);
            QCOMPARE(band(3, BAND_KEY_HPF)->freq, 1000.0f);
        };
        QTest::newRow("tweeter record below the high-pass limit") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.linked = {2};
        c.control = [](T& t) {
            WidgetPass_2* p = t.pass(1);
            p->highTypeSlider()->setValue(CROSSOVER_LINKWITZ);
            QTRY_VERIFY_WITH_TIMEOUT(!p->requestPending(), 5000);
            QSlider* s = p->highSlopeSlider();
            s->setSliderDown(true);
            for (int at : {5, 6, 7})
                s->setSliderPosition(at);
            QTRY_VERIFY_WITH_TIMEOUT(!p->requestPending(), 5000);
            // Held on 7, the linked panel follows what was sent.
            QCOMPARE(t.pass(2)->highSlopeText()->text(), QString("36 dB/oct"));
            QCOMPARE(int(t.pass(2)->hpfInfo().slope), 6);
            QCOMPARE(int(p->hpfInfo().slope), 6);
            s->setSliderDown(false);
            QTRY_VERIFY_WITH_TIMEOUT(!p->requestPending(), 5000);
        };
        c.writes = {channelWrite(1, false, CH_HPF, filter(hpfHz(1), 4, 0, 0)),
                    channelWrite(1, false, CH_HPF, filter(hpfHz(1), 6, 0, 0))};
        c.shows = [](T& t) {
            QCOMPARE(t.pass(1)->highSlopeText()->text(), QString("36 dB/oct"));
            QCOMPARE(int(t.pass(2)->hpfInfo().slope), 6);
        };
        c.saved = {{1, 15, filter(hpfHz(1), 6, 0, 0)}, {2, 15, filter(hpfHz(1), 6, 0, 0)}};
        QTest::newRow("Linkwitz slope held on an odd position, linked") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.control = [](T& t) {
            emit t.w()->bottomBar()->delaysButton()->clicked(false);
            // A car read-out key selects channel 3 on the delay page.
            QTest::keyClick(t.delayPage()->m_carEdits[2], Qt::Key_Up);
            QCOMPARE(t.delayPage()->selectedChannel(), 3);
            // Its polarity turned on elsewhere, then off with one click here.
            t.pass(3)->phaseButton()->click();
            QVERIFY(t.delayPage()->polarityButton()->isOn());
            t.delayPage()->polarityButton()->click();
        };
        c.writes = {channelWrite(3, false, CH_DELAY, f32(0.023f)), channelWrite(3, false, CH_PHASE, u8(1)),
                    channelWrite(3, false, CH_PHASE, u8(0))};
        c.shows = [](T& t) {
            QVERIFY(!t.delayPage()->polarityButton()->isOn());
            QCOMPARE(t.delayPage()->channelPolarity(3), 0);
            QCOMPARE(t.pass(3)->phaseState(), uint8_t(0));
        };
        c.saved = {{3, 5, u8(0)}};
        QTest::newRow("big polarity button after a car read-out key") << c;
    }
    {
        RelayCase c;
        c.channel = 1;
        c.control = [](T& t) { type(t.w()->bottomBar()->car()->delayEdit(3), "20"); };
        // The edit shows 20.000: 20 ms leave, not the 870 steps' 20.01.
        c.writes = {channelWrite(3, false, CH_DELAY, f32(20.0f))};
        c.shows = [](T& t) {
            QCOMPARE(t.w()->bottomBar()->car()->delayEdit(3)->text(), QString("20.000"));
            QCOMPARE(t.w()->bottomBar()->car()->storedDelay(3), 20.0f);
        };
        QTest::newRow("car delay page at its longest") << c;
    }
    {
        RelayCase c;
        c.channel = 2;
        c.control = [](T& t) {
            // The focus on the high-pass box: the graph's focused band is
            // the filter's key, no band row; the bottom bar moves band 1.
            focusInAndOut(t.pass(2)->highHzGroup()->edit());
            QVERIFY(t.w()->page(2)->curve()->focusedBand() > 31);
            // The bar's hidden frequency controls are wired to nothing: its
            // signal, as they would emit it.
            emit t.w()->bottomBar()->evt_moveFreq(2, 300.0f);
        };
        QByteArray bandWrite = f32(300.0f);
        bandWrite += u8(120);
        bandWrite += u8(43);
        bandWrite += QByteArray(8, '\0');
        c.writes = {channelWrite(2, false, CH_EQ_BAND, bandWrite)};
        c.shows = [](T& t) {
            LineEditNum* f = t.bands(2)->row(1)->frequencyEdit();
            QCOMPARE(f->value(), 300.0f);
            QCOMPARE(f->text(), QString("300"));
            QCOMPARE(band(2, 1)->freq, 300.0f);
            QCOMPARE(t.bands(2)->row(2)->frequencyEdit()->value(), kIsoBands[1]);
        };
        c.saved = {{2, 30, f32(300.0f)}};
        QTest::newRow("bottom bar frequency, focus off the bands") << c;
    }
    {
        RelayCase c;
        c.inputView = true;
        c.channel = 1;
        c.amplifier = [](AmplifierState& s) {
            patch<InputChannelRecord>(s.inputs[3], [](InputChannelRecord& r) {
                r.mute = 1;
                r.phase = 1;
            });
        };
        c.control = [](T& t) {
            emit t.w()->bottomBar()->delaysButton()->clicked(false);
            // The input channels' mute and polarity, not the outputs'.
            QVERIFY(t.delayPage()->muteButton(2)->isOn());
            QCOMPARE(t.delayPage()->channelPolarity(3), 1);
            QVERIFY(!t.delayPage()->muteButton(1)->isOn());
            t.delayPage()->muteButton(1)->click();
            t.delayPage()->phaseButton(1)->click();
        };
        c.writes = {channelWrite(2, true, CH_MUTE, u8(1)), channelWrite(2, true, CH_PHASE, u8(1))};
        c.shows = [](T& t) {
            QCOMPARE(t.strips()->channelMute(2), uint8_t(1));
            QCOMPARE(t.delayPage()->channelPolarity(2), 1);
            QCOMPARE(t.delayPage()->channelPolarity(3), 1);
        };
        // A mode file holds the outputs: untouched.
        c.saved = {{2, 4, u8(0)}, {2, 5, u8(0)}, {3, 4, u8(0)}, {3, 5, u8(0)}};
        QTest::newRow("delay page mute and polarity, input view") << c;
    }
    {
        RelayCase c;
        c.amplifier = [](AmplifierState& s) { s.system[25] = char(UNIT_IN); };
        c.control = [](T& t) {
            QCOMPARE(t.w()->bottomBar()->car()->delayUnit(), int(UNIT_IN));
            {
                QMutexLocker lock(&t.amp().lock());
                t.amp().state().system[25] = 7;  // a power-on delay, no unit
            }
            t.reread();
        };
        c.writes = {};
        c.shows = [](T& t) { QCOMPARE(t.w()->bottomBar()->car()->delayUnit(), int(UNIT_IN)); };
        QTest::newRow("system byte 25 as the delay unit") << c;
    }
    {
        RelayCase c;
        c.amplifier = [](AmplifierState& s) {
            patch<OutputChannelRecord>(s.outputs[3], [](OutputChannelRecord& r) {
                r.gain = std::numeric_limits<float>::quiet_NaN();
                r.hpf.frequency = 3000.0f;
            });
        };
        c.control = [](T& t) {
            // A record of channel 4 cut short, as no amplifier sends it.
            auto r = recordOf<OutputChannelRecord>(outputRecord(4, 0));
            r.hpf.frequency = 3000.0f;
            auto* reply = new RequestData;
            reply->moduleId = MODULE_CHANNEL_DATA;
            reply->payload[0] = 4;
            reply->setRecord(&r, OutputChannelRecord::kSize - 40);
            t.w()->on_updateUi(reply);
        };
        c.writes = {};
        c.shows = [](T& t) {
            QVERIFY(t.pass(3)->highHz() != 3000.0f);
            QVERIFY(std::isfinite(t.strips()->channelGain(3)));
            QVERIFY(std::isfinite(t.pass(3)->gainValue()));
            QCOMPARE(t.pass(4)->highHz(), hpfHz(4));
            QCOMPARE(t.pass(2)->highHz(), hpfHz(2));
        };
        c.saved = {{4, 15, filter(hpfHz(4), 4, 1, 0)}};
        QTest::newRow("record not numbers or cut short") << c;
    }
}

void TestWindowRelays::relays()
{
    QFETCH(RelayCase, relay);
    prepare(relay);
    if (QTest::currentTestFailed())
        return;
    relay.control(*this);
    if (QTest::currentTestFailed())
        return;
    const QList<Wire> sent = writesSent(relay.writes.size());
    QVERIFY2(sent == relay.writes,
             qPrintable(QString("sent:\n  %1\nexpected:\n  %2").arg(show(sent), show(relay.writes))));
    relay.shows(*this);
    if (QTest::currentTestFailed() || relay.saved.isEmpty())
        return;
    const QByteArray image = saveModeFile();
    QCOMPARE(image.size(), ModeFile::kSize);
    for (const Saved& s : relay.saved) {
        const int at = (s.ch == 0 ? 0 : ModeFile::recordOffset(s.ch)) + s.offset;
        QVERIFY2(image.mid(at, s.bytes.size()) == s.bytes,
                 qPrintable(QString("record %1 offset %2: %3, expected %4")
                                .arg(s.ch)
                                .arg(s.offset)
                                .arg(QString::fromLatin1(image.mid(at, s.bytes.size()).toHex(' ')),
                                     QString::fromLatin1(s.bytes.toHex(' ')))));
    }
}

// Every numeric control of the bars and the delay and routing pages, by every
// gesture it takes and at both window sizes: the read-out, the write on the
// wire, a mode file saved next and the read-out after a full read hold one
// number, on the control's grid.
void TestWindowRelays::valuesAgree_data()
{
    QTest::addColumn<ValueControl>("control");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QSize>("size");
    using T = WindowRelaysFixture;
    QList<QPair<QString, ValueControl>> controls;
    {
        ValueControl c;
        c.slider = [](T& t) { return t.w()->mainVolume()->volumeSlider(); };
        c.edit = [](T& t) { return t.w()->mainVolume()->volumeEdit(); };
        c.moduleId = MODULE_MASTER_VOLUME;
        c.fileOffset = ModeFile::volumeOffset(1);
        c.typed = "-12.34";
        c.start = "-9.6";
        controls.append({"master volume", c});
    }
    {
        ValueControl c;
        // They work hidden; shown, as the strip places them, they take the mouse.
        c.open = [](T& t) {
            t.select(2);
            t.strips()->strip(2)->gainSlider()->show();
            t.strips()->strip(2)->gainEdit()->show();
        };
        c.close = [](T& t) {
            t.strips()->strip(2)->gainSlider()->hide();
            t.strips()->strip(2)->gainEdit()->hide();
        };
        c.slider = [](T& t) { return t.strips()->strip(2)->gainSlider(); };
        c.edit = [](T& t) { return t.strips()->strip(2)->gainEdit(); };
        c.moduleId = channelModuleId(2, CH_GAIN);
        c.fileOffset = ModeFile::recordOffset(2) + 7;
        c.typed = "-12.34";
        c.start = "-6.3";
        controls.append({"strip gain", c});
    }
    // The delay page's top slider and edit of a unit, on output 2.
    auto delay = [](int unit, Slider* DialogDelay::*slider, LineEditNum* DialogDelay::*edit, int quantum,
                    const char* typed, const char* start) {
        ValueControl c;
        c.open = [unit](T& t) {
            emit t.w()->bottomBar()->delaysButton()->clicked(false);
            t.delayPage()->selectChannel(2);
            t.delayPage()->switchUnit(unit);
        };
        c.slider = [slider](T& t) { return t.delayPage()->*slider; };
        c.edit = [edit](T& t) { return t.delayPage()->*edit; };
        const bool ms = unit == DELAY_UNIT_MS;
        c.moduleId = channelModuleId(2, ms ? CH_DELAY : CH_DISTANCE);
        c.quantum = quantum;
        c.inchOnWire = unit == DELAY_UNIT_INCH;
        // Distances go out as such: no record or file holds one.
        c.fileOffset = ms ? ModeFile::recordOffset(2) + 11 : -1;
        c.reread = ms;
        c.typed = typed;
        c.start = start;
        return c;
    };
    controls.append({"delay in ms", delay(DELAY_UNIT_MS, &DialogDelay::m_sliderMs, &DialogDelay::m_editMs, 23, "3.5", "1.012")});
    controls.append({"delay in cm", delay(DELAY_UNIT_CM, &DialogDelay::m_sliderCm, &DialogDelay::m_editCm, 78, "100", "39")});
    controls.append({"delay in inches",
                     delay(DELAY_UNIT_INCH, &DialogDelay::m_sliderInch, &DialogDelay::m_editInch, 31, "40", "15.5")});
    {
        ValueControl c;
        c.open = [](T& t) { emit t.w()->bottomBar()->routeButton()->clicked(false); };
        c.slider = [](T& t) { return t.w()->routePage()->m_volumeSlider; };
        c.edit = [](T& t) { return t.w()->routePage()->m_volumeEdit; };
        c.moduleId = MODULE_SOURCE_VOLUME_HIGH;
        c.fileOffset = ModeFile::volumeOffset(2);
        c.typed = "-12.34";
        c.start = "-9.6";
        controls.append({"source volume", c});
    }
    const QList<QPair<const char*, Gesture>> gestures = {
        {"typed", Gesture::Type},        {"dragged", Gesture::Drag},          {"pressed beside", Gesture::PressBeside},
        {"wheel", Gesture::Wheel},       {"wheel on edit", Gesture::WheelOnEdit}, {"Up", Gesture::Up},
        {"Down", Gesture::Down}};
    for (const QSize size : {QSize(1200, 700), QSize(1800, 1050)})
        for (const auto& c : controls)
            for (const auto& g : gestures)
                QTest::addRow("%s, %s, %d", qPrintable(c.first), g.first, size.width()) << c.second << g.second << size;
}

void TestWindowRelays::valuesAgree()
{
    QFETCH(ValueControl, control);
    QFETCH(Gesture, gesture);
    QFETCH(QSize, size);
    resizeTo(size);
    RelayCase c;
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    if (control.open)
        control.open(*this);
    const auto closeAfter = qScopeGuard([&]() {
        if (control.close)
            control.close(*this);
    });
    Slider* slider = control.slider(*this);
    LineEditNum* edit = control.edit(*this);
    QVERIFY(slider && edit);
    if (gesture != Gesture::Type) {
        type(edit, control.start);
        sync();
        settleAfterWrites();
        m_amp->clearLog();
    }
    switch (gesture) {
    case Gesture::Type: type(edit, control.typed); break;
    case Gesture::Drag: dragHandle(slider, 7); break;
    case Gesture::PressBeside: pressBesideHandle(slider); break;
    case Gesture::Wheel:
    case Gesture::WheelOnEdit:
        for (int i = 0; i < 3; ++i)
            turnWheel(gesture == Gesture::Wheel ? static_cast<QWidget*>(slider) : edit, i == 1 ? -120 : 120);
        break;
    case Gesture::Up:
    case Gesture::Down:
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(edit, gesture == Gesture::Up ? Qt::Key_Up : Qt::Key_Down);
        break;
    }
    sync();
    settleAfterWrites();
    const QList<float> written = floatsWritten(control.moduleId);
    QVERIFY2(!written.isEmpty(), "nothing written");
    const ModuleAddress to = ModuleAddressTable::at(control.moduleId);
    for (const AmplifierFrame& f : m_amp->frames())
        QVERIFY2(f.command != CMD_WRITE || (f.addressHi == to.hi && f.addressLo == to.lo),
                 qPrintable(QString("also wrote %1 %2").arg(f.addressHi).arg(f.addressLo)));
    const QString text = edit->text().remove(edit->unit());
    const float shown = text.toFloat();
    // Each value written is on the grid; the last is the one shown.
    for (float v : written) {
        const float unit = control.inchOnWire ? TimeAlignment::cmToInch(v) : v;
        const double digits = std::pow(10.0, edit->decimals()) * double(unit);
        QVERIFY2(std::abs(digits - std::round(digits)) < 1e-3 && qRound64(digits) % control.quantum == 0,
                 qPrintable(QString("wrote %1, off its grid").arg(double(v), 0, 'g', 9)));
    }
    // Each press moves the value its way (the link may merge writes close
    // together, never reorder them).
    if (gesture == Gesture::Up || gesture == Gesture::Down) {
        for (int i = 1; i < written.size(); ++i)
            QVERIFY2(gesture == Gesture::Up ? written[i] > written[i - 1] : written[i] < written[i - 1],
                     qPrintable(QString("wrote %1 after %2").arg(double(written[i])).arg(double(written[i - 1]))));
        QVERIFY(gesture == Gesture::Up ? shown > control.start.toFloat() : shown < control.start.toFloat());
    }
    const float sent = written.last();
    if (control.inchOnWire)
        QCOMPARE(QString::number(double(TimeAlignment::cmToInch(sent)), 'f', edit->decimals()), text);
    else
        QVERIFY2(sent == shown, qPrintable(QString("shows %1, wrote %2").arg(text).arg(double(sent), 0, 'g', 9)));
    if (control.fileOffset >= 0) {
        const QByteArray image = saveModeFile();
        QCOMPARE(image.size(), ModeFile::kSize);
        QCOMPARE(qFromLittleEndian<float>(image.constData() + control.fileOffset), sent);
    }
    if (control.reread) {
        reread();
        if (control.open)
            control.open(*this);
        QCOMPARE(edit->text().remove(edit->unit()), text);
    }
}

void TestWindowRelays::noiseThresholdSetAsShown_data()
{
    QTest::addColumn<float>("held");
    QTest::addColumn<QSize>("size");
    for (const QSize size : {QSize(1200, 700), QSize(1800, 1050)}) {
        QTest::addRow("-61.55, %d", size.width()) << -61.55f << size;
        QTest::addRow("-72.349, %d", size.width()) << -72.349f << size;
        QTest::addRow("-40, %d", size.width()) << -40.0f << size;  // above what the dialog shows
    }
}

// The noise-gate threshold is read, not typed: what the dialog shows of the
// amplifier's is what Set writes, and what it shows when read again.
void TestWindowRelays::noiseThresholdSetAsShown()
{
    QFETCH(float, held);
    QFETCH(QSize, size);
    resizeTo(size);
    RelayCase c;
    c.amplifier = [](AmplifierState& s) {
        s.system[103] = 3;  // the gate on
        s.sourceState = 1;  // a high-level source playing: the threshold can be measured
    };
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    WidgetTitle_2* bar = w()->titleBar();
    QTRY_COMPARE_WITH_TIMEOUT(bar->sourceActive(), 1, 5000);
    // What the amplifier holds: a threshold it measured.
    emit w()->evt_dataChanged(DialogRequests::noiseThresholdWrite(held));
    sync();
    auto readAndMaybeSet = [&](bool set) {
        // The dialog is the test's to answer: the closer, firing while it is
        // waited on, would reject it under the test's hands.
        m_closer.stop();
        const auto resume = qScopeGuard([this]() { m_closer.start(); });
        QString shown;
        inNextModal([this, &shown, set](QDialog* d) {
            auto* dialog = qobject_cast<DialogNoiseThreshold*>(d);
            if (!dialog) {
                m_closer.start();  // another box: the noise dialog is then the closer's again
                return d->reject();
            }
            dialog->getButton()->click();
            if (QTest::qWaitFor([dialog]() { return dialog->setButton()->isEnabled(); }, 10000)) {
                shown = dialog->thresholdEdit()->text().remove(dialog->thresholdEdit()->unit());
                if (set)
                    dialog->setButton()->click();
            }
            dialog->reject();
        });
        bar->on_action_11();
        return shown;
    };
    m_amp->clearLog();
    const QString shown = readAndMaybeSet(true);
    QVERIFY(!shown.isEmpty());
    sync();
    const QList<float> written = floatsWritten(MODULE_NOISE_THRESHOLD);
    QCOMPARE(written.size(), 1);
    QVERIFY2(written.first() == shown.toFloat(),
             qPrintable(QString("shows %1, wrote %2").arg(shown).arg(double(written.first()), 0, 'g', 9)));
    QCOMPARE(readAndMaybeSet(false), shown);
}

void TestWindowRelays::masterVolumeKeptOverHeartbeats_data()
{
    QTest::addColumn<bool>("atReply");
    QTest::addColumn<int>("steps");
    QTest::newRow("Up as a heartbeat read goes out") << false << 1;
    QTest::newRow("Up as a heartbeat reply comes back") << true << 1;
    QTest::newRow("dragged over three heartbeat reads") << false << 3;
    QTest::newRow("dragged over three heartbeat replies") << true << 3;
}

// The master volume set while heartbeats come and go: a heartbeat asked for
// before the latest write carries the volume before it. Each step of the
// gesture comes as a heartbeat read reaches the amplifier (its reply late),
// or as a heartbeat reply is on its way from the device link to the window.
// The read-out never goes back, and ends on the value set.
void TestWindowRelays::masterVolumeKeptOverHeartbeats()
{
    QFETCH(bool, atReply);
    QFETCH(int, steps);
    RelayCase c;
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    WidgetMainValume_2* volume = w()->mainVolume();
    Slider* slider = volume->volumeSlider();
    LineEditNum* edit = volume->volumeEdit();
    const float before = volume->volume();
    // Every value the read-out shows.
    auto readOutValue = [edit](const QString& text) { return QString(text).remove(edit->unit()).toFloat(); };
    QList<float> shown{readOutValue(edit->text())};
    const QMetaObject::Connection readOut =
        connect(edit, &QLineEdit::textChanged, this, [&shown, readOutValue](const QString& text) {
            if (readOutValue(text) != shown.last())
                shown << readOutValue(text);
        });
    // Step 0 takes the handle; each further one moves it up (a drag) or
    // presses Up once.
    const QPoint handle = slider->handleRect().center();
    int done = 0;
    auto step = [&]() {
        if (done > steps)
            return;
        if (steps == 1) {
            if (done == 1)
                QTest::keyClick(edit, Qt::Key_Up);
        } else if (done == 0) {
            mouseAt(slider, QEvent::MouseButtonPress, handle, Qt::LeftButton);
        } else {
            mouseAt(slider, QEvent::MouseMove, handle - QPoint(0, 6 * done), Qt::LeftButton);
            if (done == steps)
                mouseAt(slider, QEvent::MouseButtonRelease, handle - QPoint(0, 6 * done), Qt::NoButton);
        }
        ++done;
    };
    step();
    auto beatsRead = [this]() {
        const QList<AmplifierFrame> frames = m_amp->frames();
        return int(std::count_if(frames.begin(), frames.end(), &isHeartbeatRead));
    };
    QMetaObject::Connection replies;
    QTimer reads;
    int beatsSeen = beatsRead();
    if (atReply) {
        replies = connect(VirtualDeviceManager::instance(), &VirtualDeviceManager::evt_updateUi, this,
                          [&step](RequestData* d) {
                              if ((d->moduleId & 0xFFFF) == MODULE_HEARTBEAT)
                                  step();
                          },
                          Qt::DirectConnection);
    } else {
        m_amp->setReplyDelayMs(300);
        connect(&reads, &QTimer::timeout, this, [&]() {
            const int n = beatsRead();
            if (n > beatsSeen)
                step();
            beatsSeen = n;
        });
        reads.start(1);
    }
    const auto restore = qScopeGuard([&]() {
        disconnect(readOut);
        disconnect(replies);
        reads.stop();
        m_amp->setReplyDelayMs(0);
        if (done > 0 && done <= steps && steps > 1)
            mouseAt(slider, QEvent::MouseButtonRelease, handle, Qt::NoButton);
    });
    QTRY_VERIFY_WITH_TIMEOUT(done > steps, 15000);
    disconnect(replies);
    reads.stop();
    m_amp->setReplyDelayMs(0);
    sync();
    settleAfterWrites();
    const QList<float> written = floatsWritten(MODULE_MASTER_VOLUME);
    QVERIFY2(!written.isEmpty(), "nothing written");
    QStringList seen;
    for (float v : shown)
        seen << QString::number(double(v));
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY2(shown[i] > shown[i - 1], qPrintable(QString("showed %1").arg(seen.join(", "))));
    QVERIFY(shown.last() > before);
    QCOMPARE(shown.last(), written.last());
    QCOMPARE(volume->volume(), written.last());
    QMutexLocker lock(&m_amp->lock());
    QCOMPARE(m_amp->state().masterVolume(), written.last());
}

// A volume changed on the amplifier itself shows once a heartbeat read after
// the change is answered, also after the user has set one and a heartbeat
// has come back since.
void TestWindowRelays::masterVolumeSetOnTheAmplifierShows()
{
    RelayCase c;
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    WidgetMainValume_2* volume = w()->mainVolume();
    QTest::keyClick(volume->volumeEdit(), Qt::Key_Down);
    sync();
    settleAfterWrites();
    const float set = volume->volume();
    QCOMPARE(floatsWritten(MODULE_MASTER_VOLUME), QList<float>{set});
    QVERIFY(set != -33.5f);
    auto beatAfter = [this](int frames) {
        const QList<AmplifierFrame> all = m_amp->frames();
        return std::any_of(all.begin() + qMin(frames, all.size()), all.end(), &isHeartbeatRead);
    };
    int frames = 0;
    {
        QMutexLocker lock(&m_amp->lock());
        m_amp->state().setMasterVolume(-33.5f);
        frames = m_amp->frames().size();
    }
    QTRY_VERIFY_WITH_TIMEOUT(beatAfter(frames), 10000);
    sync();
    QCOMPARE(volume->volume(), -33.5f);
    QCOMPARE(volume->volumeEdit()->value(), -33.5f);
}

QTEST_MAIN(TestWindowRelays)
#include "test_window_relays.moc"
