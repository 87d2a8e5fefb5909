// The channel strip and the strip set: the strip's own writes, selection,
// gain per link group, the solo logic with the remembered mutes, layouts.
#include "app/GlobalFlags.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "pages/channels/FreqTypeTable.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "tests/pages/channels/SentRequests.h"
#include "widgets/Combobox.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

namespace {
// "1:1 2:0" -> [(module of CH_MUTE of 1, 1), (module of 2, 0)]
QList<QPair<int, int>> muteWrites(const QString& text)
{
    // A text of pairs keeps the data rows readable, and the list has the same shape as
    // SentRequests::bytes(), so both compare in one step. "10:1" becomes (459, 1). Empty parts are
    // skipped, so a trailing space does no harm.
    QList<QPair<int, int>> out;
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(':');
        out << qMakePair(channelModuleId(parts[0].toInt(), CH_MUTE), parts[1].toInt());
    }
    return out;
}

// Channels come in rising order: allMuted(1, 3, 2) is "1:1 2:0 3:1". An except of 0 matches no
// channel, so all of them come out muted.
QString allMuted(int from, int to, int except)
{
    QStringList out;
    for (int c = from; c <= to; ++c)
        out << QString("%1:%2").arg(c).arg(c == except ? 0 : 1);
    return out.join(' ');
}
}  // namespace

class TestChannelStrips : public QObject {
    Q_OBJECT

private slots:
    // The view flag and the type table are global and outlive a test, so each test starts again
    // from the output view with full range in all table entries.
    void init()
    {
        InputViewFlag = false;
        std::fill(std::begin(FreqTypeTable), std::end(FreqTypeTable), kFreqTypeIndexFull);
        resetCurveChannels(1);
    }
    void cleanup() { InputViewFlag = false; }

    void stripWrites_data()
    {
        // The ids rise by 43 per channel. Band is 110 + 43 x (channel - 1), so 196 for channel 3
        // and 798 for 17; mute starts at 72, so channel 10 has 459; polarity starts at 73, so
        // channel 2 has 116. The byte sent for a band is the box index plus one, while the table
        // holds the index itself, hence 5 beside 4.
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("moduleId");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("tableEntry");  // FreqTypeTable[channel - 1] afterwards, -1: not checked
        QTest::newRow("band of channel 3") << 3 << "band" << 196 << 5 << 4;
        QTest::newRow("band of channel 17 has no table entry") << 17 << "band" << 798 << 5 << -1;
        QTest::newRow("mute of channel 10") << 10 << "mute" << 459 << 1 << -1;
        QTest::newRow("polarity of channel 2") << 2 << "phase" << 116 << 1 << -1;
    }

    void stripWrites()
    {
        QFETCH(int, channel);
        QFETCH(QString, action);
        QFETCH(int, moduleId);
        QFETCH(int, byte);
        QFETCH(int, tableEntry);
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        WidgetChannelItem_2* strip = set.strip(channel);
        QSignalSpy band(strip, &WidgetChannelItem_2::evt_freqTypeChanged);
        QList<int> muteSignalAt;  // requests sent when evt_SynChMute came
        // A QCOMPARE that fails in here returns from the lambda and not from the test, but the
        // failure is still recorded.
        connect(strip, &WidgetChannelItem_2::evt_SynChMute, this, [&](int num, int value) {
            QCOMPARE(num, channel);
            QCOMPARE(value, byte);
            muteSignalAt << sent.sent.size();
        });
        // The copy is taken before the action, so the loop below can show that one entry changed
        // and its neighbours did not.
        int table[kChannelFreqTypeCount];
        std::copy(std::begin(FreqTypeTable), std::end(FreqTypeTable), table);

        if (action == "band")
            strip->freqTypeBox()->setCurrentIndex(4);
        else if (action == "mute")
            strip->muteSwitch()->click();
        else
            strip->phaseToggle()->click();

        // Comparing the whole list also proves that one action makes one request; a doubled write
        // would fail here.
        QCOMPARE(sent.bytes(), (QList<QPair<int, int>>{{moduleId, byte}}));
        QCOMPARE(sent.sent.first().command, 0xB7);
        QCOMPARE(sent.sent.first().payloadType, 2);
        if (action == "band") {
            QCOMPARE(band.count(), 1);
            QCOMPARE(band.first(), (QList<QVariant>{channel, 5}));
            QCOMPARE(CurveDataManager::instance()->freqType(channel), 5);
            // Channel 17 has -1, so the copy stays as it was and the loop then proves that its
            // band change left the table alone.
            if (tableEntry >= 0)
                table[channel - 1] = tableEntry;
            for (int i = 0; i < kChannelFreqTypeCount; ++i)
                QCOMPARE(FreqTypeTable[i], table[i]);
        }
        // A single entry of 1 means that evt_SynChMute came once, and that the strip's own write
        // was already out by then.
        if (action == "mute")
            QCOMPARE(muteSignalAt, QList<int>{1});
    }

    void settersNeitherSendNorSignal()
    {
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        WidgetChannelItem_2* strip = set.strip(4);
        QSignalSpy mute(strip, &WidgetChannelItem_2::evt_SynChMute);
        QSignalSpy gain(strip, &WidgetChannelItem_2::evt_valueChanged);
        QSignalSpy band(strip, &WidgetChannelItem_2::evt_freqTypeChanged);
        // The setters take values reported by the amplifier. If they sent or signalled, a report
        // would go straight back as a write, so the getters and controls must change while the
        // recorder and the spies stay empty.
        set.setChannelGain(4, -12.5f);
        set.setChannelMute(4, 1);
        set.setChannelPhase(4, 1);
        set.setChannelFreqType(4, 3);
        QVERIFY(sent.sent.isEmpty());
        QCOMPARE(mute.count() + gain.count() + band.count(), 0);
        QCOMPARE(set.channelGain(4), -12.5f);
        QCOMPARE(strip->gainEdit()->value(), -12.5f);
        QCOMPARE(int(set.channelMute(4)), 1);
        QCOMPARE(int(set.channelPhase(4)), 1);
        QCOMPARE(strip->phaseToggle()->text(), QStringLiteral("反相"));
        QCOMPARE(set.channelFreqType(4), 3);
        // Type 3 of channel 4 is stored as 2 at index 3: the entry and its index both count from
        // zero.
        QCOMPARE(FreqTypeTable[3], 2);
        // Channels end at 17, and the getter answers NaN past that. NaN is not equal to itself, so
        // it takes isnan to test for it.
        QVERIFY(std::isnan(set.channelGain(18)));
    }

    // A gain typed on a strip or reported by the amplifier reads back as it
    // was (what a mode file saves), also with a decimal binary cannot hold.
    void gainReadsBackAsSet_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<float>("dB");
        QTest::addColumn<int>("position");
        // The slider counts hundredths of a dB, so -50.1 must land on -5010. As a float it is
        // about -50.0999985; times 100 with the fraction cut off, that would be -5009, so the
        // conversion has to round.
        for (bool typed : {true, false}) {
            const char* how = typed ? "typed" : "reported";
            QTest::newRow(qPrintable(QString("%1 -0.7").arg(how))) << typed << -0.7f << -70;
            QTest::newRow(qPrintable(QString("%1 -50.1").arg(how))) << typed << -50.1f << -5010;
            QTest::newRow(qPrintable(QString("%1 -12.3").arg(how))) << typed << -12.3f << -1230;
            QTest::newRow(qPrintable(QString("%1 -59.9").arg(how))) << typed << -59.9f << -5990;
        }
    }
    void gainReadsBackAsSet()
    {
        QFETCH(bool, typed);
        QFETCH(float, dB);
        QFETCH(int, position);
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        if (typed) {
            set.strip(3)->gainEdit()->setText(QString::number(double(dB), 'f', 1));
            QTest::keyClick(set.strip(3)->gainEdit(), Qt::Key_Return);
        } else {
            set.setChannelGain(3, dB);
        }
        QCOMPARE(set.strip(3)->gainSlider()->position(), position);
        // QCOMPARE on floats allows a relative difference of about 1 in 100000. A gain one slider
        // step off, -50.09 for -50.1, differs by about 1 in 5000 and would still fail.
        QCOMPARE(set.channelGain(3), dB);
    }

    void bandOutsideOneToSixIsIgnored_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("0") << 0;
        QTest::newRow("7") << 7;
        QTest::newRow("-1") << -1;
    }

    void bandOutsideOneToSixIsIgnored()
    {
        QFETCH(int, type);
        WidgetChannel_2 set(nullptr);
        // A valid type goes in first, so that a refused one shows as the old value kept in three
        // places: 2 in the strip and the curve manager, 1 in the table.
        set.setChannelFreqType(3, 2);
        set.setChannelFreqType(3, type);
        QCOMPARE(set.channelFreqType(3), 2);
        QCOMPARE(FreqTypeTable[2], 1);
        QCOMPARE(CurveDataManager::instance()->freqType(3), 2);
    }

    void linkRefusedWhenTypesDiffer()
    {
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        set.setChannelFreqType(2, 1);  // channel 1, the selected one, stays full range
        QSignalSpy link(set.strip(2), &WidgetChannelItem_2::evt_linkChanged);
        // A refusal has to leave the switch off as well, not just skip the link: after the click
        // it reads 0, with no signal, no request and no group set.
        set.strip(2)->linkSwitch()->click();
        QCOMPARE(link.count(), 0);
        QCOMPARE(set.strip(2)->linkSwitch()->value(), 0);
        QVERIFY(sent.sent.isEmpty());
        QCOMPARE(CurveDataManager::instance()->linkGroup(2), 0);
    }

    void namesFollowTheView()
    {
        WidgetChannel_2 set(nullptr);
        // A new strip has three leading spaces in its name; they are gone after a call of
        // setInputAndOutput(false).
        QCOMPARE(set.strip(5)->nameButton()->text(), QStringLiteral("   CH5"));
        set.setInputAndOutput(false);
        QCOMPARE(set.strip(5)->nameButton()->text(), QStringLiteral("CH5"));
        // The flag goes first, so that code reading it during the call already sees the new view.
        InputViewFlag = true;
        set.setInputAndOutput(true);
        QCOMPARE(set.strip(5)->nameButton()->text(), QStringLiteral("Hi-5"));
        // Channel 7 is Low-1: in this view the number on the button is not the channel number.
        QCOMPARE(set.strip(7)->nameButton()->text(), QStringLiteral("Low-1"));
        QCOMPARE(set.strip(17)->nameButton()->text(), QStringLiteral("COAX"));
    }

    void selectionRekeysTheGroupAndTellsTheEngine()
    {
        WidgetChannel_2 set(nullptr);
        CurveDataManager* m = CurveDataManager::instance();
        // A group goes by the number of one of its members. Channels 2 and 5 start as group 2;
        // selecting 5 must rename the group, so that linkGroup(2) then gives 5.
        m->setLinkGroup(2, 2);
        m->setLinkGroup(5, 2);
        QSignalSpy selected(&set, &WidgetChannel_2::evt_channelChecked);
        set.strip(5)->nameButton()->click();
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toInt(), 5);
        QCOMPARE(set.currentChannel(), 5);
        QCOMPARE(m->currentChannel(), 5);
        QCOMPARE(m->linkGroup(2), 5);
        QVERIFY(set.strip(5)->nameButton()->isCheckedLook());
        // The link switches show who shares a group with the selected channel: 2 does, 1 does not.
        QCOMPARE(set.strip(2)->linkSwitch()->value(), 1);
        QCOMPARE(set.strip(1)->linkSwitch()->value(), 0);
        // The selected strip again: nothing.
        set.strip(5)->nameButton()->click();
        QCOMPARE(selected.count(), 1);
    }

    void gainIsWrittenOncePerLinkGroup()
    {
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        CurveDataManager* m = CurveDataManager::instance();
        // The group has the number of channel 2, so the one write goes to that channel's gain, 74
        // + 43 = 117, although the edit belongs to strip 5. The strips of all three members must
        // still take the new value.
        for (int c : {2, 5, 6})
            m->setLinkGroup(c, 2);
        // Emitting the edit's signal directly starts the path at the point where a typed value has
        // already been accepted.
        emit set.strip(5)->gainEdit()->evt_valueChanged(-6.0f);
        QCOMPARE(sent.modules(), QList<int>{117});
        QCOMPARE(sent.floatAt(0), -6.0f);
        QCOMPARE(sent.sent.first().payloadType, 3);
        for (int c : {2, 5, 6})
            QCOMPARE(set.channelGain(c), -6.0f);
        QCOMPARE(set.channelGain(3), 0.0f);

        sent.clear();
        // Channel 3 is in no group and writes to its own module, 74 + 2 x 43 = 160.
        emit set.strip(3)->gainEdit()->evt_valueChanged(-3.5f);
        QCOMPARE(sent.modules(), QList<int>{160});
    }

    void sendChannelDB_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QList<int>>("modules");
        // Gain ids follow 74 + 43 x (channel - 1), so 17 gives 762. The rows 0 and 18 lie just
        // outside the range and must send nothing, rather than reach some other module.
        QTest::newRow("17") << 17 << QList<int>{762};
        QTest::newRow("1") << 1 << QList<int>{74};
        QTest::newRow("0") << 0 << QList<int>{};
        QTest::newRow("18") << 18 << QList<int>{};
    }

    void sendChannelDB()
    {
        QFETCH(int, channel);
        QFETCH(QList<int>, modules);
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        set.sendChannelDB(channel, -1.0f);
        QCOMPARE(sent.modules(), modules);
    }

    void soloMutesTheOthers_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("writes");
        // In the output view a solo writes to channels 1 to 8 alone. Soloing 9 or 10 therefore
        // opens none of them, which is what except = 0 stands for: eight mutes and no write for
        // the soloed channel itself.
        QTest::newRow("output, solo 3") << false << 3 << allMuted(1, 8, 3);
        QTest::newRow("output, solo 9 mutes 1..8 only") << false << 9 << allMuted(1, 8, 0);
        QTest::newRow("output, solo 10") << false << 10 << allMuted(1, 8, 0);
        QTest::newRow("input, solo 3 walks all 17") << true << 3 << allMuted(1, 17, 3);
        QTest::newRow("input, solo 17") << true << 17 << allMuted(1, 17, 17);
    }

    void soloMutesTheOthers()
    {
        QFETCH(bool, inputView);
        QFETCH(int, channel);
        QFETCH(QString, writes);
        InputViewFlag = inputView;
        WidgetChannel_2 set(nullptr);
        set.setChannelMute(channel, 1);  // a soloed channel 9 or 10 keeps its own mute
        SentRequests sent(&set);
        set.clickSolo(channel, true);
        QCOMPARE(sent.bytes(), muteWrites(writes));
        // While a solo is on the set does not remember mutes; otherwise those made by the solo
        // would replace the ones to be restored.
        QVERIFY(!set.isMuteTracking());
        QCOMPARE(int(set.channelSolo(channel)), 1);
        // The mute and solo switches of all strips are locked right after the solo, those of the
        // soloed strip included.
        for (int c = 1; c <= 17; ++c) {
            QVERIFY(!set.strip(c)->muteSwitch()->isEnabled());
            QVERIFY(!set.strip(c)->soloSwitch()->isEnabled());
            if (c != channel)
                QCOMPARE(int(set.channelSolo(c)), 0);
        }
        // Where the solo does write to its own channel, it replaces the preset mute with 0, so
        // this check is limited to the channels above 8 in the output view.
        if (!inputView && channel > 8)
            QCOMPARE(int(set.channelMute(channel)), 1);
        // The switches are freed later, from the event loop, which this macro keeps running. It
        // waits for the last strip, and by then the others must be free as well.
        QTRY_VERIFY_WITH_TIMEOUT(set.strip(17)->soloSwitch()->isEnabled(), 10000);
        for (int c = 1; c <= 17; ++c)
            QVERIFY(set.strip(c)->soloSwitch()->isEnabled());
    }

    void secondSoloMovesTheSolo()
    {
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        set.clickSolo(3, true);
        sent.clear();
        // Calling clickSolo directly works although the first solo has just locked the switches.
        set.clickSolo(5, true);
        // The solo moves without a restore in between: there are eight writes, in which 3 is muted
        // and 5 opened. A restore would add writes for all 17 channels.
        QCOMPARE(sent.bytes(), muteWrites(allMuted(1, 8, 5)));
        QCOMPARE(int(set.channelSolo(3)), 0);
        QCOMPARE(int(set.channelSolo(5)), 1);
    }

    // The mutes before a solo come back on cancel, for all 17 channels; a mute
    // reported while the solo is on is not taken for one.
    void cancellingRestoresTheSavedMutes()
    {
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        // Mutes 2 and 14 arrive as reports and 6 as a click, and both routes must feed the saved
        // mutes. Channel 14 also lies outside the eight channels that a solo writes to in this
        // view.
        set.setChannelMute(2, 1);
        set.setChannelMute(14, 1);
        set.strip(6)->muteSwitch()->click();  // a user's mute is remembered too
        set.clickSolo(3, true);
        set.setChannelMute(5, 1);
        QCOMPARE(set.savedMute(5), 0);
        // Drops the writes of the click and of the solo, so that the cancel is measured alone.
        sent.clear();
        set.clickSolo(3, false);
        QString expected;
        // The restore runs from 1 to 17 in order, including 9 to 17, which the solo did not write
        // to. Channels 2, 6 and 14 go back to 1 and the rest to 0, channel 5 among them despite
        // its report.
        for (int c = 1; c <= 17; ++c)
            expected += QString("%1:%2 ").arg(c).arg(c == 2 || c == 14 || c == 6 ? 1 : 0);
        QCOMPARE(sent.bytes(), muteWrites(expected));
        QVERIFY(set.isMuteTracking());
        for (int c = 1; c <= 17; ++c) {
            QCOMPARE(int(set.channelSolo(c)), 0);
            QVERIFY(set.strip(c)->muteSwitch()->isEnabled());
        }
    }

    void clearingLinksDuringASoloEndsItQuietly()
    {
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        set.clickSolo(3, true);
        sent.clear();
        // Unlike a cancel, this sends no restoring writes: the solo marks go, the switches are
        // freed and tracking resumes, all on this side alone.
        set.clearLinks();
        QVERIFY(sent.sent.isEmpty());
        QVERIFY(set.isMuteTracking());
        for (int c = 1; c <= 17; ++c) {
            QCOMPARE(int(set.channelSolo(c)), 0);
            QVERIFY(set.strip(c)->muteSwitch()->isEnabled());
        }
        // Tracking again: the amplifier's mutes are remembered.
        set.setChannelMute(4, 0);
        // The solo had muted channel 4, so a 0 is reported first for a known start; the 1 after it
        // must then show up in the saved mutes.
        QCOMPARE(set.savedMute(4), 0);
        set.setChannelMute(4, 1);
        QCOMPARE(set.savedMute(4), 1);
    }

    void layoutPerView_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QList<int>>("xs");
        QTest::addColumn<QList<int>>("inside");  // inside the set at 1200 x 240
        QList<int> outShown, outX, inShown, inX;
        // Output strips stand 198 apart: channel 6 is at 1012 and channel 7 at 1210, already past
        // the width of 1200.
        for (int i = 1; i <= 12; ++i) {
            outShown << i;
            outX << 22 + (i - 1) * 198;
        }
        for (int i = 1; i <= 8; ++i) {
            inShown << i;
            inX << 22 + (i - 1) * 118;
        }
        // Channels 9 to 12 are left out of the input view, so 13 takes the place after 8: 22 + 8 x
        // 118 = 966, next to 848. Channel 14 is at 1084 and 15 at 1202, which is why the inside
        // list ends with 14.
        for (int i = 13; i <= 16; ++i) {
            inShown << i;
            inX << 22 + (i - 5) * 118;
        }
        QTest::newRow("output") << false << outShown << outX << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("input") << true << inShown << inX << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 13, 14};
    }

    void layoutPerView()
    {
        QFETCH(bool, inputView);
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, xs);
        QFETCH(QList<int>, inside);
        InputViewFlag = inputView;
        WidgetChannel_2 set(nullptr);
        set.setInputAndOutput(inputView);
        const QRect area(0, 0, 1200, 240);
        for (int c = 1; c <= 17; ++c) {
            WidgetChannelItem_2* s = set.strip(c);
            const int at = shown.indexOf(c);
            // The set itself is not shown, so isVisible would be false for all strips. isVisibleTo
            // asks whether a strip would appear if the set did.
            QCOMPARE(s->isVisibleTo(&set), at >= 0);
            if (at < 0)
                continue;
            QCOMPARE(s->pos(), QPoint(xs.at(at), 6));
            // The point tested is the strip's top edge, one name button's width from its left. A
            // strip can thus count as inside although a wider part of it is cut off.
            QCOMPARE(area.contains(s->geometry().topLeft() + QPoint(s->nameButton()->width(), 0)),
                     inside.contains(c));
        }
        if (inputView)
            QVERIFY(!set.strip(13)->delayReadout()->isVisibleTo(&set));
    }

    void viewSwitchSelectsChannelOne()
    {
        WidgetChannel_2 set(nullptr);
        set.strip(4)->nameButton()->click();
        QCOMPARE(set.currentChannel(), 4);
        // Created after the click on strip 4, the spy counts just the signal that comes from the
        // view switch.
        QSignalSpy selected(&set, &WidgetChannel_2::evt_channelChecked);
        InputViewFlag = true;
        set.setInputAndOutput(true);
        QCOMPARE(set.currentChannel(), 1);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toInt(), 1);
        QCOMPARE(CurveDataManager::instance()->currentChannel(), 1);
    }

    void delayReadoutShowsTwoDecimals()
    {
        WidgetChannel_2 set(nullptr);
        QSignalSpy opened(&set, &WidgetChannel_2::evt_channelChecked1);
        // This index counts from zero, so 2 means strip 3, while evt_channelChecked1 reports the
        // channel counted from one. Index 40 has no strip and must be ignored.
        set.on_valueChanged1(2, 1.2345f);
        set.on_valueChanged1(40, 1.0f);
        QCOMPARE(set.strip(3)->delayReadout()->text(), QStringLiteral("1.23"));
        set.strip(3)->delayReadout()->click();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toInt(), 3);
    }

    // The never-shown controls are built when first asked for, and then show
    // what they would have shown had they been there from the start.
    void offScreenControlsBuiltWhenFirstAsked_data()
    {
        QTest::addColumn<QSize>("stripSize");  // the strip's size when they are asked for
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QRect>("readout");
        // The first row is the base for the second: 46 x 1.5 = 69 comes out even, while the box
        // width, 75 x 1.5 = 112.5, is rounded up to 113.
        QTest::newRow("design size") << QSize(150, 234) << false << QRect(2, 26, 75, 24) << QRect(46, 100, 32, 22);
        // As the strip's own resize places its children: round(size x fraction).
        QTest::newRow("scaled by 1.5, controls off") << QSize(225, 351) << true << QRect(3, 39, 113, 36)
                                                     << QRect(69, 150, 48, 33);
    }

    void offScreenControlsBuiltWhenFirstAsked()
    {
        QFETCH(QSize, stripSize);
        QFETCH(bool, disabled);
        QFETCH(QRect, box);
        QFETCH(QRect, readout);
        WidgetChannel_2 set(nullptr);
        set.saveChildLayout();
        WidgetChannelItem_2* strip = set.strip(3);
        strip->resize(stripSize);
        // Phase, type, delay, language and enabled state are all given before the controls exist.
        // The strip has to keep them and hand them over when a control is built.
        set.setChannelPhase(3, 1);
        set.setChannelFreqType(3, 4);
        set.on_valueChanged1(2, 2.5f);
        set.retranslate(0);
        strip->setControlsDisabled(disabled);
        // The calls above must not have built a control, and the strip must be able to tell its
        // phase and type without one.
        QVERIFY(strip->findChildren<Combobox*>().isEmpty());
        QVERIFY(strip->findChildren<PushButtonSwitchText*>().isEmpty());
        QCOMPARE(int(strip->phase()), 1);
        QCOMPARE(strip->freqType(), 4);

        // Recording starts before the first control is built: filling the box and setting its
        // index must not pass for a user's choice and send a request.
        SentRequests sent(&set);
        Combobox* typeBox = strip->freqTypeBox();
        // Type 4 is index 3, as the box counts from zero.
        QCOMPARE(typeBox->currentIndex(), 3);
        QCOMPARE(typeBox->count(), freqTypeSourceTexts().size());
        QCOMPARE(typeBox->geometry(), box);
        QCOMPARE(typeBox->isEnabled(), !disabled);
        QVERIFY(typeBox->isHidden());
        QCOMPARE(strip->phaseToggle()->text(), QStringLiteral("反相"));
        QCOMPARE(strip->phaseToggle()->value(), 1);
        // The label did not exist when retranslate(0) ran, so it has to pick up the language on
        // being built.
        QCOMPARE(strip->delayLabel()->text(), QStringLiteral("Delay"));
        QCOMPARE(strip->delayReadout()->text(), QStringLiteral("2.50"));
        QCOMPARE(strip->delayReadout()->geometry(), readout);
        QCOMPARE(strip->delayReadout()->isEnabled(), !disabled);
        QVERIFY(strip->delayReadout()->isHidden());
        QVERIFY(sent.sent.isEmpty());
        // Built once: asking again gives the same control.
        QCOMPARE(strip->freqTypeBox(), typeBox);
        // The same pointer alone would not show a second box built and left behind, so the
        // children are counted too.
        QCOMPARE(strip->findChildren<Combobox*>().size(), 1);
        // Once built, values reach the control itself.
        set.setChannelPhase(3, 0);
        QCOMPARE(strip->phaseToggle()->text(), QStringLiteral("正相"));
        set.on_valueChanged1(2, 0.5f);
        QCOMPARE(strip->delayReadout()->text(), QStringLiteral("0.50"));
    }
};

QTEST_MAIN(TestChannelStrips)
#include "test_channel_strips.moc"
