// One EQ band row: its band write (codes as the amplifier reads them), its
// model writes, the on/off rule of the band switch and when nothing is sent.
#include "PageTestSupport.h"

#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
constexpr int kChannel = 3;
// Bands count from 1 and their modules lie one after another, so band n has the offset n - 1: band
// 5 is CH_EQ_BAND's id plus 4.
const int kModule = channelModuleId(kChannel, CH_EQ_BAND) + 4;  // band 5
}

// Each test drives a fresh row through its edits, slots or switch, then compares the places a
// value ends up: the row's widgets, the band in CurveDataManager and the records in sink.
// BulkLoadFlag and the manager are global and outlive a test, so init and cleanup put them in a
// known state.
class TestBandRow : public QObject {
    Q_OBJECT
    std::unique_ptr<Widget> host;
    // Created with host as its parent and not deleted here, so the pointer is good only from init
    // until cleanup resets host.
    WidgetCurveConfigItem* row = nullptr;
    RecordSink sink;

    // Puts the text in whole and then presses Return, which commits the value as a user would.
    void typeInto(LineEditNum* edit, const QString& text)
    {
        edit->setFocus();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

private slots:
    void initTestCase() { initPageEnvironment(); }
    void init()
    {
        // With the flag left true by another test, the row would model its changes but send
        // nothing, and the tests that count writes would fail.
        BulkLoadFlag = false;
        CurveDataManager::instance()->createChannelCurveData(kChannel);
        CurveDataManager::instance()->curveData(kChannel)->addBand(5, BAND_KIND_EQ);
        host = std::make_unique<Widget>();
        host->resize(100, 200);
        row = new WidgetCurveConfigItem(kModule, kChannel, host.get());
        // Connected before setup runs, so a write sent by setup would be recorded and
        // setupModelsTheBandAndSendsNothing would see it.
        connect(row, &Widget::evt_dataChanged, &sink, &RecordSink::take);
        // Band 5 at 50 Hz and Q 4.3, then x, y, width and height. No gain is passed; the band
        // starts at 0. Data rows further down expect these values for whatever their gesture
        // leaves alone.
        WidgetCurveConfigItem::setup(row, 5, 50, 4.3f, 43, 0, 34, 178);
        host->show();
    }
    void cleanup()
    {
        // The row goes before the sink is emptied, so a record that came while it is torn down
        // does not reach the next test.
        host.reset();
        sink.clear();
        BulkLoadFlag = false;
    }

    void setupModelsTheBandAndSendsNothing()
    {
        QCOMPARE(sink.count(), 0);
        const CurveInfo* info = CurveDataManager::instance()->bandInfo(kChannel, 5);
        QVERIFY(info);
        QCOMPARE(info->filterType, int(EQ_PEAK));
        QCOMPARE(info->q, 4.3f);
        QCOMPARE(info->gain, 0.f);
        QCOMPARE(info->freq, 50.f);
        QCOMPARE(int(info->enabled), 0);
        QCOMPARE(row->geometry(), QRect(43, 0, 34, 178));
        // host is already shown, so isHidden() is true here because the widget itself is hidden,
        // not because its parent has yet to appear.
        QVERIFY(row->qEdit()->isHidden());
        QVERIFY(row->bandSwitch()->isHidden());
    }

    // Every tenth of the gain range as typed; the code is what the amplifier reads.
    void gainCodeOfEveryTenth()
    {
        // Counts in whole tenths so that no rounding error adds up over the 241 steps. The code is
        // the gain in tenths plus 120: -12.0 gives 0, 0.0 gives 120 and 12.0 gives 240.
        for (int tenth = -120; tenth <= 120; ++tenth) {
            sink.clear();
            const QString text = QString::number(tenth / 10.0, 'f', 1);
            typeInto(row->gainEdit(), text);
            // The count comes before at(0): a failed check leaves the function, so an empty sink
            // is not indexed. The text tells which step failed.
            QVERIFY2(sink.count() == 1, qPrintable(text));
            QCOMPARE(sink.at(0).payloadType, int(PAYLOAD_EQ_BAND));
            QCOMPARE(sink.at(0).moduleId, kModule);
            QCOMPARE(int(sink.at(0).command), int(CMD_WRITE));
            QVERIFY2(int(sink.at(0).payload[4]) == tenth + 120, qPrintable(text));
        }
    }

    void bandWritePayload_data()
    {
        QTest::addColumn<QString>("freq");
        QTest::addColumn<float>("wireHz");
        QTest::addColumn<QString>("q");
        QTest::addColumn<int>("qCode");
        QTest::newRow("1000.5 Hz rounds up") << "1000.5" << 1001.f << "4.3" << 43;
        QTest::newRow("999.4 Hz rounds down") << "999.4" << 999.f << "0.4" << 4;
        QTest::newRow("limits") << "20000" << 20000.f << "15" << 150;
        // As floats, the Q values of this and the next rows lie just below their decimals. 4.1
        // times ten is about 40.999999 in double precision, so cutting off the fraction would give
        // 40; rounding gives the 41 expected.
        QTest::newRow("Q 0.7") << "63" << 63.f << "0.7" << 7;
        QTest::newRow("Q 2.3") << "125" << 125.f << "2.3" << 23;
        QTest::newRow("Q 4.1") << "125" << 125.f << "4.1" << 41;
        QTest::newRow("Q 8.2") << "125" << 125.f << "8.2" << 82;
        QTest::newRow("Q 14.9") << "125" << 125.f << "14.9" << 149;
    }

    // Whatever sets the band, between the amplifier's steps or not, the edit,
    // the model and the write carry the one number on them.
    void oneValueWhateverSetsIt_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<float>("given");
        QTest::addColumn<float>("gain");
        QTest::addColumn<float>("q");
        QTest::addColumn<float>("hz");
        QTest::newRow("fader between tenths") << "fader" << 3.37f << 3.4f << 4.3f << 50.f;
        // Rounding goes to the nearest tenth, also below zero: -5.36 becomes -5.4, and the code is
        // -54 + 120 = 66.
        QTest::newRow("fader below zero") << "fader" << -5.36f << -5.4f << 4.3f << 50.f;
        QTest::newRow("gain edit, hundredths") << "gain" << 3.14f << 3.1f << 4.3f << 50.f;
        QTest::newRow("panel Q between tenths") << "q" << 4.37f << 0.f << 4.4f << 50.f;
        QTest::newRow("panel Q 14.99") << "q" << 14.99f << 0.f << 15.f << 50.f;
        QTest::newRow("panel frequency, tenths") << "hz" << 1234.6f << 0.f << 4.3f << 1235.f;
        // Here the given 100 is a slider position, not a frequency; the row turns it into 135 Hz.
        QTest::newRow("panel frequency slider") << "index" << 100.f << 0.f << 4.3f << 135.f;
        QTest::newRow("marker between steps") << "marker" << 3.1567f << 3.2f << 4.3f << 50.f;
    }

    void oneValueWhateverSetsIt()
    {
        QFETCH(QString, gesture);
        QFETCH(float, given);
        QFETCH(float, gain);
        QFETCH(float, q);
        QFETCH(float, hz);
        // The spies start after setup, so they hold only what the gesture itself emits.
        QSignalSpy shownQ(row, &WidgetCurveConfigItem::evt_QvaleChanged);
        QSignalSpy shownHz(row, &WidgetCurveConfigItem::evt_FreqChanged);
        CurveDataManager* model = CurveDataManager::instance();
        if (gesture == "fader") {
            row->on_SliderChanged(given);
        } else if (gesture == "gain") {
            // QString::number writes six significant digits by default, so 3.14f is typed as
            // "3.14" without the extra digits it shows when widened to double.
            typeInto(row->gainEdit(), QString::number(double(given)));
        } else if (gesture == "q") {
            row->on_panelQChanged(given);
        } else if (gesture == "hz") {
            row->on_panelFreqChanged(given);
        } else if (gesture == "index") {
            row->on_panelFreqIndexChanged(given);
        } else {
            // Works on a copy, stores it with updateBand and then has the row take it over. The
            // model must end up with 3.2 as well, not the 3.1567 put in here.
            CurveInfo dragged = *model->bandInfo(kChannel, 5);
            dragged.gain = given;
            model->updateBand(kChannel, 5, dragged);
            row->on_CurveChanged(true);
        }
        const CurveInfo* info = model->bandInfo(kChannel, 5);
        // QCOMPARE allows floats a tiny relative difference, enough for representation error but
        // far too small to let 3.37 pass for 3.4.
        QCOMPARE(row->gainEdit()->value(), gain);
        QCOMPARE(row->gainSlider()->currentValue(), gain);
        QCOMPARE(info->gain, gain);
        QCOMPARE(row->qEdit()->value(), q);
        QCOMPARE(info->q, q);
        QCOMPARE(row->frequencyEdit()->value(), hz);
        QCOMPARE(info->freq, hz);
        // Edit and fader follow each other, yet one gesture must give one write; an echo between
        // them would show up as a second record.
        QCOMPARE(sink.count(), 1);
        QCOMPARE(int(sink.at(0).payload[4]), qRound(gain * 10) + 120);
        QCOMPARE(int(sink.at(0).payload[5]), qRound(q * 10));
        QCOMPARE(sink.payloadFloat(0), hz);
        // The panel's controls, shown what came to them, take the number kept.
        if (!shownQ.isEmpty())
            QCOMPARE(shownQ.last().at(0).toFloat(), q);
        if (!shownHz.isEmpty())
            QCOMPARE(shownHz.last().at(0).toFloat(), hz);
        // A value is announced only when the gesture sets it: Q for "q", frequency for "hz" and
        // "index". Gain gestures and the marker leave both as they were, so neither signal is due.
        QCOMPARE(shownQ.isEmpty(), gesture != "q");
        QCOMPARE(shownHz.isEmpty(), gesture != "hz" && gesture != "index");
    }

    void bandWritePayload()
    {
        QFETCH(QString, freq);
        QFETCH(float, wireHz);
        QFETCH(QString, q);
        QFETCH(int, qCode);
        // Each call sends a write of the whole band, so the second record carries both the new Q
        // and the new frequency. The first data row passes the Q that setup already gave, and that
        // still counts as a write.
        row->on_panelQChanged(q.toFloat());
        row->on_panelFreqChanged(freq.toFloat());
        QCOMPARE(sink.count(), 2);
        QCOMPARE(sink.payloadFloat(1), wireHz);
        // Gain was not touched, so its byte holds 120, the code for 0.0.
        QCOMPARE(int(sink.at(1).payload[4]), 120);
        QCOMPARE(int(sink.at(1).payload[5]), qCode);
        for (int i = 6; i < 14; ++i)
            QCOMPARE(int(sink.at(1).payload[i]), 0);
    }

    void switchFollowsGainRule_data()
    {
        QTest::addColumn<double>("gain");
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("rowOn");  // the row keeps the gain on its tenths
        // "on" is the answer of gainIsOn for the raw gain, whose limit lies above 0.0009 and no
        // higher than 0.001. "rowOn" is the switch after rounding: -0.001 counts as on by itself,
        // but the row keeps 0.0 and goes off.
        QTest::newRow("0.0009 is zero") << 0.0009 << 0 << 0;
        QTest::newRow("-0.001 is not, but is kept as 0.0") << -0.001 << 1 << 0;
        QTest::newRow("-0.05 is kept as -0.1") << -0.05 << 1 << 1;
        QTest::newRow("0") << 0.0 << 0 << 0;
        QTest::newRow("-12") << -12.0 << 1 << 1;
    }

    void switchFollowsGainRule()
    {
        QFETCH(double, gain);
        QFETCH(int, on);
        QFETCH(int, rowOn);
        // Turns the band on first, so that an expected 0 shows the switch going off rather than
        // never having moved.
        row->on_SliderChanged(1.0);
        row->on_LineEditGainChanged(gain);
        QCOMPARE(row->bandSwitchValue(), rowOn);
        QCOMPARE(WidgetCurveConfigItem::gainIsOn(gain), on == 1);
    }

    void gainSignalsInOrder()
    {
        QSignalSpy before(row, &WidgetCurveConfigItem::evt_deal_Gain_Before);
        QSignalSpy config(row, &WidgetCurveConfigItem::evt_ConfigChanged);
        typeInto(row->gainEdit(), "-3.5");
        QCOMPARE(before.count(), 1);
        QCOMPARE(before.at(0).at(0).toInt(), kChannel);
        QCOMPARE(before.at(0).at(1).toInt(), 5);
        QCOMPARE(before.at(0).at(2).toFloat(), -3.5f);
        QCOMPARE(config.count(), 1);
        QCOMPARE(row->gainSlider()->currentValue(), -3.5f);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 5)->gain, -3.5f);
        // A typed gain also becomes the saved gain, the one the band switch brings back later.
        QCOMPARE(row->savedGain(), -3.5);
        QCOMPARE(sink.count(), 1);
        // -3.5 is -35 tenths, and -35 + 120 = 85.
        QCOMPARE(int(sink.at(0).payload[4]), 85);
    }

    void bulkLoadModelsButSendsNothing()
    {
        // Set after init, which clears it. cleanup clears it again even when a check fails and the
        // test ends early.
        BulkLoadFlag = true;
        QSignalSpy config(row, &WidgetCurveConfigItem::evt_ConfigChanged);
        typeInto(row->gainEdit(), "6");
        row->on_panelFreqChanged(400);
        row->on_panelQChanged(1.5f);
        QCOMPARE(sink.count(), 0);
        // One evt_ConfigChanged for each of the three changes: the flag holds back the write, not
        // the signal or the model.
        QCOMPARE(config.count(), 3);
        const CurveInfo* info = CurveDataManager::instance()->bandInfo(kChannel, 5);
        QCOMPARE(info->gain, 6.f);
        QCOMPARE(info->freq, 400.f);
        QCOMPARE(info->q, 1.5f);
    }

    void curveChangeSendsOnlyWhenAsked()
    {
        CurveInfo info = *CurveDataManager::instance()->bandInfo(kChannel, 5);
        info.freq = 800;
        info.q = 2;
        info.gain = 4.5f;
        CurveDataManager::instance()->updateBand(kChannel, 5, info);
        QSignalSpy freq(row, &WidgetCurveConfigItem::evt_FreqChanged);
        QSignalSpy q(row, &WidgetCurveConfigItem::evt_QvaleChanged);
        // With false the row only takes the model's values into its widgets and announces the new
        // frequency and Q.
        row->on_CurveChanged(false);
        QCOMPARE(sink.count(), 0);
        QCOMPARE(freq.count(), 1);
        QCOMPARE(q.count(), 1);
        QCOMPARE(row->gainEdit()->value(), 4.5f);
        QCOMPARE(row->frequencyEdit()->value(), 800.f);
        QCOMPARE(row->bandSwitchValue(), 1);
        // With true the band is sent even though nothing changed since the last call. Gain 4.5
        // gives 45 + 120 = 165 and Q 2 gives 20.
        row->on_CurveChanged(true);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.payloadFloat(0), 800.f);
        QCOMPARE(int(sink.at(0).payload[4]), 165);
        QCOMPARE(int(sink.at(0).payload[5]), 20);
        QCOMPARE(freq.count(), 1);  // unchanged the second time
    }

    void switchClickWithZeroSavedGainStaysOff()
    {
        // Switching on means going back to the saved gain. With 0 saved there is nothing to go
        // back to, so the click changes neither switch nor model and emits nothing.
        row->setSavedGain(0);
        QSignalSpy config(row, &WidgetCurveConfigItem::evt_ConfigChanged);
        row->bandSwitch()->click();
        QCOMPARE(row->bandSwitchValue(), 0);
        QCOMPARE(config.count(), 0);
        QCOMPARE(sink.count(), 0);
    }

    void switchClickRestoresSavedGainWithoutSending()
    {
        typeInto(row->gainEdit(), "3");
        sink.clear();
        // Switching off sets the gain to 0 but leaves the saved 3 alone. If the 0 were saved too,
        // the next click could not turn the band on.
        row->bandSwitch()->click();  // off
        QCOMPARE(row->gainEdit()->value(), 0.f);
        QCOMPARE(int(CurveDataManager::instance()->bandInfo(kChannel, 5)->enabled), 0);
        row->bandSwitch()->click();  // on again
        QCOMPARE(row->gainEdit()->value(), 3.f);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 5)->gain, 3.f);
        QCOMPARE(sink.count(), 0);
    }

    void eqPassChangeShowsWithoutSending()
    {
        typeInto(row->gainEdit(), "2");
        sink.clear();
        // A 0 flattens the band but is not saved, so the typed 2 stays available; a gain other
        // than 0, like the -4.5 below, replaces the saved one.
        row->on_deal_EQPass_Change(0);
        QCOMPARE(row->gainEdit()->value(), 0.f);
        QCOMPARE(row->bandSwitchValue(), 0);
        QCOMPARE(row->savedGain(), 2.0);
        row->on_deal_EQPass_Change(-4.5f);
        QCOMPARE(row->savedGain(), -4.5);
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 5)->gain, -4.5f);
        QCOMPARE(sink.count(), 0);
    }

    // Every model write of the row tells the graph (marker and curve),
    // also those that send nothing.
    void modelWritesTellTheGraph_data()
    {
        // A small script of words split at spaces: "pass" takes the number after it, "switch" is
        // one click.
        QTest::addColumn<QString>("action");
        QTest::addColumn<float>("gain");
        QTest::newRow("EQ pass flattens") << "pass 0" << 0.f;
        QTest::newRow("EQ pass restores") << "pass -4.5" << -4.5f;
        QTest::newRow("switch off") << "switch" << 0.f;
        QTest::newRow("switch on again") << "switch switch" << 2.f;
    }

    void modelWritesTellTheGraph()
    {
        QFETCH(QString, action);
        QFETCH(float, gain);
        typeInto(row->gainEdit(), "2");
        sink.clear();
        QStringList order;
        connect(row, &WidgetCurveConfigItem::evt_ConfigChanged, this, [&order](int num) {
            order << QString("config %1").arg(num);
        });
        connect(row, &WidgetCurveConfigItem::evt_drawOnPainting, this, [&order]() { order << "draw"; });
        const QStringList steps = action.split(' ');
        int writes = 0;
        for (int i = 0; i < steps.size(); ++i) {
            if (steps[i] == "pass") {
                // The ++i uses up the number after "pass", so "pass 0" is two words but one model
                // write.
                row->on_deal_EQPass_Change(steps[++i].toFloat());
            } else {
                row->bandSwitch()->click();
            }
            ++writes;
            QCOMPARE(order.size(), 2 * writes);
            // Looks at the last two entries after each action, so every write must emit the
            // configuration change for band 5 first and the redraw second.
            QCOMPARE(order.mid(order.size() - 2), (QStringList{"config 5", "draw"}));
        }
        QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, 5)->gain, gain);
        QCOMPARE(sink.count(), 0);
        // Both lambdas refer to the local order list, so they are cut off from the row before the
        // list goes out of scope.
        disconnect(row, nullptr, this, nullptr);
    }

    void focusWidgetsInColumnOrder()
    {
        QList<QWidget*>* list = row->focusWidgets();
        // The Q edit is in the list although setup leaves it hidden.
        QCOMPARE(*list, (QList<QWidget*>{row->qEdit(), row->gainEdit(), row->frequencyEdit()}));
    }
};

QTEST_MAIN(TestBandRow)
#include "test_band_row.moc"
