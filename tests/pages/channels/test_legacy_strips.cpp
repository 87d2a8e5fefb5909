// The legacy seven-strip set: gain by pair and whole-car links, the three
// reference lists, the EQ-pass copy, selection and the strips' own writes.
#include "config/UIGlobalConfig.h"
#include "eq/CurveDataManager.h"
#include "eq/EqPassPanel.h"
#include "pages/channels/WidgetChannel.h"
#include "pages/channels/WidgetChannelItem.h"
#include "tests/pages/channels/SentRequests.h"
#include "widgets/Combobox.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

// Stands in for a channel's EQ panel: owns the EQ-pass switch and counts
// the writes the strip set asks it for.
class FakeEqPanel : public QWidget, public EqPassPanel {
public:
    // The switch is created as a child of the panel, so deleting the panel deletes it too. Code
    // that kept the switch's pointer must not use it after that.
    explicit FakeEqPanel(QWidget* parent = nullptr) : QWidget(parent), passSwitch(new PushButtonSwitch(this))
    {
        PushButtonSwitch::setup(passSwitch, QString(), 0, 0, 10, 10, QString(), QString(), 1, 0, SwitchInit{});
    }
    PushButtonSwitch* passSwitch;
    QList<int> sent;

    // The value goes into the switch first and is logged by reading it back, so sent holds what
    // the switch accepted and not the raw argument.
    bool writeEqPass(int value) override
    {
        passSwitch->setValue(uint8_t(value));
        sent << passSwitch->value();
        return true;
    }
};

// The tests share two singletons, the UI config and the curve data, so init() resets both before
// each test and each data row. The panels have no parent and belong to this object.
class TestLegacyStrips : public QObject {
    Q_OBJECT

    QList<FakeEqPanel*> panels;

    // Strips count from 1 and the list from 0, so strip n gets panels[n - 1]. Old panels are
    // deleted first, so a set that was given them must not be used after a second call.
    void givePanels(WidgetChannel& set)
    {
        qDeleteAll(panels);
        panels.clear();
        for (int n = 1; n <= WidgetChannel::kStripCount; ++n) {
            panels << new FakeEqPanel;
            set.strip(n)->setEqPassSwitch(panels.last()->passSwitch);
        }
    }

private slots:
    // With the UI not ready, a change in a reference list does nothing. Tests that exercise the
    // lists must switch it on themselves.
    void init()
    {
        resetCurveChannels(1);
        UIGlobalConfig::instance()->setUiReady(false);
        UIGlobalConfig::instance()->setLinkMode(0);
    }
    void cleanup()
    {
        // The strip set is a local of the test function and is already gone here, so the panels
        // outlive the set that was given their switches. This also runs after a failed check,
        // which returns early.
        qDeleteAll(panels);
        panels.clear();
        UIGlobalConfig::instance()->setUiReady(false);
        UIGlobalConfig::instance()->setLinkMode(0);
    }

    void frontReferenceLinksThePair()
    {
        WidgetChannel set(nullptr);
        givePanels(set);
        UIGlobalConfig::instance()->setUiReady(true);
        set.setChannelGain(1, -4.0f);
        panels[0]->passSwitch->setOn();
        // The recorder is attached after the set-up, so it holds only what the list change causes.
        SentRequests out(&set);
        QSignalSpy selected(&set, &WidgetChannel::evt_channelChecked);
        set.frontBox()->setCurrentIndex(1);
        CurveDataManager* m = CurveDataManager::instance();
        QCOMPARE(m->linkGroup(1), 1);
        QCOMPARE(m->linkGroup(2), 1);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toInt(), 1);
        QCOMPARE(set.currentStrip(), set.strip(1));
        // The order matters: the reference channel's gain goes out on 74 before the chosen index
        // on 29. Strip 2 then takes -4.0 from strip 1, and its pass switch the value 1.
        QCOMPARE(out.modules(), (QList<int>{74, 29}));
        QCOMPARE(out.floatAt(0), -4.0f);
        QCOMPARE(int(quint8(out.sent[1].payload.at(0))), 1);
        QCOMPARE(set.channelGain(2), -4.0f);
        QCOMPARE(panels[1]->sent, QList<int>{1});
        QCOMPARE(set.frontState(), 5);

        // Switches already equal: no copy.
        out.clear();
        // Index 2 makes channel 2 the reference, so a copy would go to strip 1. The first change
        // left both switches on, so panels[0] gets nothing, while the pair still moves from group
        // 1 to group 2.
        set.frontBox()->setCurrentIndex(2);
        QCOMPARE(panels[0]->sent, QList<int>{});
        QCOMPARE(set.frontState(), 6);
        QCOMPARE(m->linkGroup(1), 2);
    }

    void wholeCarOwnsTheFrontPairButNotTheBass()
    {
        WidgetChannel set(nullptr);
        UIGlobalConfig::instance()->setUiReady(true);
        UIGlobalConfig::instance()->setLinkMode(2);
        SentRequests out(&set);
        set.frontBox()->setCurrentIndex(1);
        // Under a whole-car link the front choice is still written, but the pair is not regrouped:
        // channel 1 stays in group 0 and no gain is sent.
        QCOMPARE(out.bytes(), (QList<QPair<int, int>>{{29, 1}}));
        QCOMPARE(CurveDataManager::instance()->linkGroup(1), 0);
        set.bassBox()->setCurrentIndex(2);
        // Group numbers continue from pair to pair: front indexes 1 and 2 give groups 1 and 2,
        // rear ones 3 and 4, and bass index 2 gives 6.
        QCOMPARE(CurveDataManager::instance()->linkGroup(5), 6);
        QCOMPARE(out.modules().last(), 31);
    }

    void referencesWaitForTheUi()
    {
        WidgetChannel set(nullptr);
        SentRequests out(&set);
        set.rearBox()->setCurrentIndex(1);
        // init() left the UI not ready, so the change is dropped whole: no write goes out and the
        // state stays 0.
        QVERIFY(out.sent.isEmpty());
        QCOMPARE(set.rearState(), 0);
    }

    void rearOffUnlinksAndSelectsThree()
    {
        WidgetChannel set(nullptr);
        set.setRearReference(2);
        QCOMPARE(CurveDataManager::instance()->linkGroup(3), 4);
        UIGlobalConfig::instance()->setUiReady(true);
        // The list is moved off 0 first, so that choosing 0 below is a real change.
        set.rearBox()->setIndex(1);
        SentRequests out(&set);
        set.rearBox()->setCurrentIndex(0);
        QCOMPARE(out.bytes(), (QList<QPair<int, int>>{{30, 0}}));
        QCOMPARE(CurveDataManager::instance()->linkGroup(3), 0);
        QCOMPARE(CurveDataManager::instance()->linkGroup(4), 0);
        QCOMPARE(set.currentStrip(), set.strip(3));
    }

    // Gain ids step by 43 per channel, 74 + 43 * (n - 1), so channel 6 has 74 + 215 = 289. A
    // linked strip writes to its reference channel only: moving strip 2 under "F1" writes 74, not
    // 117.
    void gainFollowsTheLinks_data()
    {
        QTest::addColumn<QString>("links");  // F<type>, R<type>, B<type>, L<whole car>
        QTest::addColumn<int>("strip");
        QTest::addColumn<QList<int>>("written");
        QTest::addColumn<QList<int>>("showing");
        QTest::newRow("front on CH1, from strip 2") << "F1" << 2 << QList<int>{74} << QList<int>{1, 2};
        QTest::newRow("bass on CH6, from strip 6") << "B2" << 6 << QList<int>{289} << QList<int>{5, 6};
        QTest::newRow("strip 7") << "F1" << 7 << QList<int>{332} << QList<int>{7};
        QTest::newRow("unlinked strip 3") << "" << 3 << QList<int>{160} << QList<int>{3};
        QTest::newRow("whole car on CH2, from strip 4") << "L2" << 4 << QList<int>{117} << QList<int>{1, 2, 3, 4};
        // The four strips still follow each other on screen although no gain is sent.
        QTest::newRow("whole car 5 writes nothing") << "L5" << 1 << QList<int>{} << QList<int>{1, 2, 3, 4};
    }

    void gainFollowsTheLinks()
    {
        QFETCH(QString, links);
        QFETCH(int, strip);
        QFETCH(QList<int>, written);
        QFETCH(QList<int>, showing);
        WidgetChannel set(nullptr);
        // Skipping empty parts lets the row with "" run with no link at all.
        for (const QString& l : links.split(' ', Qt::SkipEmptyParts)) {
            const int v = l.mid(1).toInt();
            if (l[0] == 'F')
                set.setFrontReference(v);
            else if (l[0] == 'R')
                set.setRearReference(v);
            else if (l[0] == 'B')
                set.setBassReference(v);
            else
                UIGlobalConfig::instance()->setLinkMode(v);
        }
        SentRequests out(&set);
        // The edit's signal is emitted directly, which stands for a user's change without typing.
        emit set.strip(strip)->gainEdit()->evt_valueChanged(-9.0f);
        QCOMPARE(out.modules(), written);
        // Slider positions are hundredths, so -9.0 shows as -900. Going through all seven strips
        // also proves that those outside the group did not move.
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(set.strip(n)->gainSlider()->position() == -900, showing.contains(n));
    }

    void wholeCarOffRestoresThePairs()
    {
        WidgetChannel set(nullptr);
        set.setFrontReference(2);
        set.setRearReference(1);
        givePanels(set);
        // Both pairs must come back from their stored references: front 2 gives group 2, rear 1
        // gives group 3. Unlike a list change, this copies the EQ pass even though both switches
        // hold the same value.
        set.on_linkWholeChanged(LINK_WHOLE_OFF);
        CurveDataManager* m = CurveDataManager::instance();
        QCOMPARE(m->linkGroup(1), 2);
        QCOMPARE(m->linkGroup(2), 2);
        QCOMPARE(m->linkGroup(3), 3);
        QCOMPARE(m->linkGroup(4), 3);
        QCOMPARE(set.currentStrip(), set.strip(3));
        // The EQ pass of the current channel goes to the other member, 40 ms apart.
        QCOMPARE(panels[3]->sent, QList<int>{0});
    }

    void wholeCarOnGroupsFour()
    {
        WidgetChannel set(nullptr);
        set.setChannelGain(3, -2.0f);
        UIGlobalConfig::instance()->setLinkMode(3);
        SentRequests out(&set);
        // One gain write, to channel 3's id 160, stands for all four channels. Strip 1 takes the
        // -2.0 on screen without a write of its own.
        set.on_linkWholeChanged(LINK_WHOLE_CH3);
        QCOMPARE(CurveDataManager::instance()->groupChannels(3).size(), 4);
        QCOMPARE(set.currentStrip(), set.strip(3));
        QCOMPARE(out.modules(), QList<int>{160});
        QCOMPARE(set.channelGain(1), -2.0f);
    }

    void selection()
    {
        WidgetChannel set(nullptr);
        QSignalSpy selected(&set, &WidgetChannel::evt_channelChecked);
        // 0 and 8 lie outside the seven strips, and 1 causes no signal on a fresh set either. The
        // two signals counted below come from strip 5 and the click on strip 2.
        for (int n : {0, 8, 1})
            set.on_carChecked(n);
        QCOMPARE(selected.count(), 0);
        set.on_carChecked(5);
        QCOMPARE(set.currentStrip(), set.strip(5));
        set.strip(2)->nameButton()->click();
        QCOMPARE(set.currentStrip(), set.strip(2));
        QCOMPARE(selected.count(), 2);
        QVERIFY(set.strip(2)->nameButton()->isCheckedLook());
    }

    void stripsWriteWithTheirChannelsIds()
    {
        WidgetChannel set(nullptr);
        SentRequests out(&set);
        set.strip(3)->muteSwitch()->click();
        set.strip(3)->phaseSwitch()->click();
        set.strip(4)->on_ComboboxIndexChanged(2);
        // Strip 3 writes just below its gain id 160: mute on 158, phase on 159. Strip 4's list
        // uses 200, three below its gain id of 203.
        QCOMPARE(out.bytes(), (QList<QPair<int, int>>{{158, 1}, {159, 1}, {200, 2}}));
        for (const SentRequests::Sent& s : out.sent)
            QCOMPARE(s.payloadType, 2);
        QCOMPARE(set.strip(3)->number(), 3);
    }

    void gettersSettersAndResets()
    {
        WidgetChannel set(nullptr);
        SentRequests out(&set);
        // NaN marks a strip that does not exist, so it cannot be mistaken for a real gain.
        QVERIFY(std::isnan(set.channelGain(8)));
        set.sendChannelGain(0, 1.0f);
        set.sendChannelGain(8, 1.0f);
        set.setChannelMute(2, 1);
        set.setChannelPhase(2, 1);
        set.setChannelGain(2, -5.0f);
        set.on_allEnable(true);
        set.setFrontLinkIndex(2);
        QVERIFY(out.sent.isEmpty());
        QCOMPARE(int(set.channelMute(7)), 1);
        QCOMPARE(int(set.channelPhase(2)), 1);
        QCOMPARE(set.channelGain(2), -5.0f);
        QCOMPARE(set.frontBox()->currentIndex(), 2);
        set.resetLinkReferences();
        // The reset writes although the UI is not ready, so that flag does not hold it back. It
        // clears 32 as well as the three list ids 29 to 31.
        QCOMPARE(out.bytes(), (QList<QPair<int, int>>{{29, 0}, {30, 0}, {31, 0}, {32, 0}}));
        QList<QWidget*> edits;
        set.appendGainEdits(edits);
        QCOMPARE(edits.size(), 7);
    }
};

QTEST_MAIN(TestLegacyStrips)
#include "test_legacy_strips.moc"
