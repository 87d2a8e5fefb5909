// Channel links and bridging: the link toggle rules, the link and bridge
// tables byte for byte, loading tables, the L/R and pair links of the bar.
#include "app/GlobalFlags.h"
#include "eq/CurveDataManager.h"
#include "pages/channels/BridgeFlags.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "tests/pages/channels/SentRequests.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonSwitch.h"

#include <QSignalSpy>
#include <algorithm>
#include <QtTest>

namespace {
// The table of unlinked channels: each entry holds just the bit of its own channel, so ownBits(4)
// gives 0x0001, 0x0002, 0x0004, 0x0008. A count above 16 would lose bits in the cast.
QList<quint16> ownBits(int count)
{
    QList<quint16> out;
    for (int i = 0; i < count; ++i)
        out << quint16(1u << i);
    return out;
}

// Lays the masks out as two bytes each, low byte first: 0x0103 becomes 03 01. The result has 32
// bytes whatever the count, so at most 16 masks fit and the unused entries stay zero.
QByteArray table16(const QList<quint16>& masks)
{
    QByteArray out(32, 0);
    for (int i = 0; i < masks.size(); ++i) {
        out[2 * i] = char(masks[i] & 0xFF);
        out[2 * i + 1] = char(masks[i] >> 8);
    }
    return out;
}

// The wider layout, three bytes per entry and low byte first, with room for 24 entries. The bit of
// channel 17, 1 << 16, becomes 00 00 01.
QByteArray table24(const QList<quint32>& masks)
{
    QByteArray out(72, 0);
    for (int i = 0; i < masks.size(); ++i) {
        out[3 * i] = char(masks[i] & 0xFF);
        out[3 * i + 1] = char((masks[i] >> 8) & 0xFF);
        out[3 * i + 2] = char((masks[i] >> 16) & 0xFF);
    }
    return out;
}

// A group's members in channel order (a group lists them in joining order).
QList<int> sorted(QList<int> channels)
{
    std::sort(channels.begin(), channels.end());
    return channels;
}

// Goes through the name button as a user would. The link switches work relative to the selected
// channel, so this decides what a later link click joins.
void select(WidgetChannel_2& set, int channel)
{
    set.strip(channel)->nameButton()->click();
}
}  // namespace

// The tests click switches or load tables, then compare up to three views of the same state: the
// groups in CurveDataManager, the recorded requests and the switches on the strips. The model is a
// single instance and the view and bridge flags are globals, so each test depends on init for a
// known start.
class TestChannelLinks : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        InputViewFlag = false;
        g_bridgeFlags = BridgeFlags{};
        // The tests that select nothing themselves count on channel 1 being the selected one and
        // on no groups being left over.
        resetCurveChannels(1);
    }
    // Runs after a failed test too, so a view or bridge flag set halfway through does not reach
    // the next one.
    void cleanup()
    {
        InputViewFlag = false;
        g_bridgeFlags = BridgeFlags{};
    }

    void linkTablePerView_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<int>("moduleId");
        QTest::addColumn<QByteArray>("payload");
        QList<quint16> out = ownBits(12);
        // Bits 0 and 2, channels 1 and 3. Only the entry of the selected channel carries the
        // group; the entry of channel 3 keeps its own bit, 0x0004.
        out[0] = 0x0005;
        QList<quint32> in;
        // Seventeen input channels need bit 16, which a 16-bit entry cannot hold, hence the
        // three-byte table for this view.
        for (int i = 0; i < 17; ++i)
            in << (1u << i);
        in[0] = 0x000005;
        QTest::newRow("output") << false << 33 << table16(out);
        QTest::newRow("input") << true << 34 << table24(in);
    }

    void linkTablePerView()
    {
        QFETCH(bool, inputView);
        QFETCH(int, moduleId);
        QFETCH(QByteArray, payload);
        InputViewFlag = inputView;
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        set.strip(3)->linkSwitch()->click();
        QCOMPARE(sent.modules(), QList<int>{moduleId});
        QCOMPARE(sent.sent.first().payloadType, 7);
        // The padding counts as well: 32 bytes for 12 output entries, 72 for 17 input entries.
        QCOMPARE(sent.sent.first().rawLength, payload.size());
        QCOMPARE(sent.sent.first().payload.toHex(' '), payload.toHex(' '));
        QCOMPARE(CurveDataManager::instance()->linkedChannels(1), (QList<int>{1, 3}));
        for (int c = 1; c <= 6; ++c)
            QCOMPARE(set.strip(c)->linkSwitch()->value(), c == 1 || c == 3 ? 1 : 0);
    }

    void linkAcrossSixAndSevenIsRefused()
    {
        WidgetChannel_2 set(nullptr);
        select(set, 2);
        SentRequests sent(&set);
        // Channels 2 and 7 lie on different sides of the limit. A refusal has to leave all three
        // untouched: no request, the switch off and no group in the model.
        set.strip(7)->linkSwitch()->click();
        QVERIFY(sent.sent.isEmpty());
        QCOMPARE(set.strip(7)->linkSwitch()->value(), 0);
        QCOMPARE(CurveDataManager::instance()->linkGroup(7), 0);
    }

    void joiningCopiesTheSelectedGain()
    {
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        // Set before the link, because it is the act of joining that copies the gain to channel 4.
        set.setChannelGain(1, -7.5f);
        set.strip(4)->linkSwitch()->click();
        QCOMPARE(set.channelGain(4), -7.5f);
    }

    void unlinking_data()
    {
        QTest::addColumn<int>("toggled");
        QTest::addColumn<QList<int>>("groupOfOne");
        QTest::addColumn<quint16>("entry0");
        // Both rows start from the group 1, 3, 4. An unlinked channel reports an empty list, not a
        // list with itself.
        QTest::newRow("the selected channel dissolves the group") << 1 << QList<int>{} << quint16(0x0001);
        // Without channel 3, bits 0 and 3 remain, which is 0x0009.
        QTest::newRow("a member leaves") << 3 << QList<int>{1, 4} << quint16(0x0009);
    }

    void unlinking()
    {
        QFETCH(int, toggled);
        QFETCH(QList<int>, groupOfOne);
        QFETCH(quint16, entry0);
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        set.strip(3)->linkSwitch()->click();
        set.strip(4)->linkSwitch()->click();
        QCOMPARE(CurveDataManager::instance()->linkedChannels(1), (QList<int>{1, 3, 4}));
        // Drops the tables sent while linking, so the single request expected below is the one
        // from unlinking.
        sent.clear();
        // The selected strip shows its switch on, a member's too: one click turns it off.
        set.strip(toggled)->linkSwitch()->click();
        QCOMPARE(CurveDataManager::instance()->linkedChannels(1), groupOfOne);
        QCOMPARE(sent.modules(), QList<int>{33});
        QList<quint16> expected = ownBits(12);
        expected[0] = entry0;
        QCOMPARE(sent.sent.first().payload.toHex(' '), table16(expected).toHex(' '));
    }

    void loadingMasksGroupsChannelsOneToEight()
    {
        WidgetChannel_2 set(nullptr);
        LinkMaskTable t;
        // Bits 0, 1 and 8: channels 1, 2 and 9. Channel 9 is above the range grouped from this
        // table and must stay without a group.
        t.setEntry(0, 0x0103);
        t.setEntry(1, 0x0002);
        SentRequests sent(&set);
        set.setLinkMasks(t);
        // Unlike a click on a link switch, loading a table sends nothing.
        QVERIFY(sent.sent.isEmpty());
        CurveDataManager* m = CurveDataManager::instance();
        QCOMPARE(m->linkGroup(1), 1);
        QCOMPARE(m->groupChannels(1).size(), 2);
        QVERIFY(m->groupChannels(1).contains(2));
        QCOMPARE(m->linkGroup(9), 0);
        // The table is kept as loaded, so the bit of channel 9 is still there although it formed
        // no group.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(set.linkMasks().bytes), 32),
                 QByteArray(reinterpret_cast<const char*>(t.bytes), 32));
        QCOMPARE(set.strip(2)->linkSwitch()->value(), 1);
    }

    void loadingAnInputRecordGroupsAllSeventeen()
    {
        InputViewFlag = true;
        WidgetChannel_2 set(nullptr);
        InputFreeLinkData d;
        // Entry 8 belongs to channel 9, and its bits 8 and 16 name channels 9 and 17. The group
        // takes the number of the entry's channel, 9.
        d.setEntry(8, (1u << 8) | (1u << 16));
        set.setInputFreeLinkData(d);
        QCOMPARE(CurveDataManager::instance()->linkGroup(9), 9);
        QCOMPARE(CurveDataManager::instance()->linkGroup(17), 9);
    }

    // The window keeps every group across a selection with a snapshot; the
    // 32-byte output table would lose the input channels above 8.
    void snapshotKeepsInputGroups()
    {
        InputViewFlag = true;
        WidgetChannel_2 set(nullptr);
        CurveDataManager* m = CurveDataManager::instance();
        for (int c : {9, 12, 17})
            m->setLinkGroup(c, 9);
        m->setLinkGroup(2, 2);
        m->setLinkGroup(5, 2);
        const LinkGroupSnapshot before = set.linkGroupSnapshot();
        set.setLinkMasks(set.linkMasks());
        // Proves that the trip through the output table really lost the group; otherwise the
        // restore below could pass without doing anything.
        QCOMPARE(m->linkGroup(17), 0);
        set.restoreLinkGroups(before);
        QCOMPARE(m->groupChannels(9), (QList<int>{9, 12, 17}));
        QCOMPARE(m->groupChannels(2), (QList<int>{2, 5}));
        QVERIFY(set.linkGroupSnapshot() == before);
    }

    void bridgingSendsLinksThenBridges_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<int>("linkModule");
        QTest::newRow("output") << false << 33;
        QTest::newRow("input") << true << 34;
    }

    void bridgingSendsLinksThenBridges()
    {
        QFETCH(bool, inputView);
        QFETCH(int, linkModule);
        InputViewFlag = inputView;
        WidgetChannel_2 set(nullptr);
        SentRequests sent(&set);
        // Links channel 3 with channel 1 and solos channel 5, so that bridging has a link and a
        // solo to undo.
        set.strip(3)->linkSwitch()->click();
        set.strip(5)->soloSwitch()->setOn();
        sent.clear();
        // Pair index p covers channels 2p + 1 and 2p + 2, so index 1 is channels 3 and 4.
        g_bridgeFlags.pairs[1] = 1;
        set.on_bridgeChanged();
        // The order matters here: the link table, already without channel 3, goes out before the
        // bridge table.
        QCOMPARE(sent.modules(), (QList<int>{linkModule, 40}));
        if (!inputView)
            QCOMPARE(sent.sent[0].payload.toHex(' '), table16(ownBits(12)).toHex(' '));
        QList<quint16> bridge = ownBits(12);
        // Bits 2 and 3 in the entry of the pair's first channel; the entry of channel 4 keeps its
        // own bit. This table has 16-bit entries in both views.
        bridge[2] = 0x000C;
        QCOMPARE(sent.sent[1].payload.toHex(' '), table16(bridge).toHex(' '));
        QVERIFY(!set.strip(4)->isEnabled());
        QVERIFY(set.strip(3)->isEnabled());
        QCOMPARE(CurveDataManager::instance()->linkGroup(3), 0);
        // Bridging clears the solo of every channel, including channel 5 outside the pair.
        for (int c = 1; c <= 17; ++c)
            QCOMPARE(int(set.channelSolo(c)), 0);

        g_bridgeFlags = BridgeFlags{};
        set.on_bridgeChanged();
        QVERIFY(set.strip(4)->isEnabled());
    }

    void loadingABridgeTable()
    {
        WidgetChannel_2 set(nullptr);
        BridgeMaskTable t;
        BridgeFlags f;
        // Pair index 3 is channels 7 and 8: entry 6 holds bits 6 and 7, 0x00C0.
        f.pairs[3] = 1;
        t.build(f);
        QCOMPARE(t.masks.entry(6), quint16(0x00C0));
        SentRequests sent(&set);
        set.setBridgeMasks(t);
        QVERIFY(sent.sent.isEmpty());
        // Loading writes the result into the global flags and disables the second strip of the
        // pair, again without a request.
        QCOMPARE(g_bridgeFlags.pairs[3], 1);
        QCOMPARE(g_bridgeFlags.pairs[0], 0);
        QVERIFY(!set.strip(8)->isEnabled());
    }

    // The L/R link sends the pair table; the EQ model's groups are then
    // exactly its pairs, whatever links and tables came before.
    void lrLinkSendsThePairTable_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("fresh") << "";
        QTest::newRow("links forgotten") << "clear";
        QTest::newRow("bridge change") << "bridge";
        QTest::newRow("CH7 linked with CH10") << "link7-10";
        QTest::newRow("table without own bits") << "table";
    }

    void lrLinkSendsThePairTable()
    {
        QFETCH(QString, before);
        WidgetBottom_2 bar(nullptr);
        WidgetChannel_2* set = bar.channels();
        CurveDataManager* m = CurveDataManager::instance();
        SentRequests sent(&bar);
        if (before == "clear") {
            set->clearLinks();
        } else if (before == "bridge") {
            set->on_bridgeChanged();
        } else if (before == "link7-10") {
            // Channel 7 has to be selected first, as the click on strip 10 links it with the
            // selected channel.
            select(*set, 7);
            set->strip(10)->linkSwitch()->click();
            QCOMPARE(sorted(m->linkedChannels(7)), (QList<int>{7, 10}));
        } else if (before == "table") {
            LinkMaskTable t;
            t.setEntry(8, 0x0800);  // CH9 with CH12, no own bits anywhere
            set->setLinkMasks(t);
        }
        sent.clear();
        bar.lrLinkSwitch()->click();
        // The second click does not send an unlinked table: both requests must carry the same
        // bytes.
        bar.lrLinkSwitch()->click();
        // Read low byte first, the odd channels 1, 3, 5 and 7 hold 0x0003, 0x000C, 0x0030 and
        // 0x00C0. The even ones and channels 9 to 12 hold only their own bits, and four empty
        // entries fill up the 32 bytes.
        const QByteArray expected = QByteArray::fromHex("03 00 02 00 0C 00 08 00 30 00 20 00 C0 00 80 00 "
                                                        "00 01 00 02 00 04 00 08")
                                    + QByteArray(8, 0);
        QCOMPARE(sent.modules(), (QList<int>{33, 33}));
        QCOMPARE(sent.sent[0].payload.toHex(' '), expected.toHex(' '));
        QCOMPARE(sent.sent[1].payload, sent.sent[0].payload);
        for (int p = 1; p <= 4; ++p) {
            // For p = 3 this asks for channels 5 and 6, once through the odd channel and once
            // through the even one.
            QCOMPARE(sorted(m->groupChannels(2 * p - 1)), (QList<int>{2 * p - 1, 2 * p}));
            QCOMPARE(sorted(m->linkedChannels(2 * p)), (QList<int>{2 * p - 1, 2 * p}));
        }
        // Matters for the rows that had linked channel 10 or loaded a link for 9 and 12: those
        // groups must be gone.
        for (int c = 9; c <= 12; ++c)
            QCOMPARE(m->linkGroup(c), 0);
        // Rebuilt from the model, the table of the strips is the one sent.
        sent.clear();
        set->sendLinkTable();
        QCOMPARE(sent.sent[0].payload.toHex(' '), expected.toHex(' '));
    }

    // A table entry that names other channels groups its own channel with
    // them, own bit or not.
    void loadedTableGroupsTheEntryChannel_data()
    {
        QTest::addColumn<quint16>("entry0");
        QTest::addColumn<quint16>("entry1");
        QTest::addColumn<QList<int>>("group");
        QTest::newRow("own bits, CH9 ignored") << quint16(0x0103) << quint16(0x0002) << QList<int>{1, 2};
        QTest::newRow("no own bit") << quint16(0x0002) << quint16(0x0000) << QList<int>{1, 2};
        // Bits 1 and 2 name channels 2 and 3, and channel 1 joins them because the entry is its
        // own.
        QTest::newRow("no own bit, three") << quint16(0x0006) << quint16(0x0000) << QList<int>{1, 2, 3};
        QTest::newRow("own bit only") << quint16(0x0001) << quint16(0x0002) << QList<int>{};
    }

    void loadedTableGroupsTheEntryChannel()
    {
        QFETCH(quint16, entry0);
        QFETCH(quint16, entry1);
        QFETCH(QList<int>, group);
        WidgetChannel_2 set(nullptr);
        LinkMaskTable t;
        t.setEntry(0, entry0);
        t.setEntry(1, entry1);
        set.setLinkMasks(t);
        // Asked from channel 1 and from channel 2, since both must report the same group, or both
        // an empty list.
        QCOMPARE(sorted(CurveDataManager::instance()->linkedChannels(1)), group);
        QCOMPARE(sorted(CurveDataManager::instance()->linkedChannels(2)), group);
        SentRequests sent(&set);
        set.sendLinkTable();
        // The rebuilt table has the own bits even where the loaded one lacked them. Group 1, 2, 3
        // gives 0x0007 in entry 0, and an empty group leaves 0x0001.
        quint16 first = 0x0001;
        for (int c : group)
            first |= quint16(1u << (c - 1));
        QList<quint16> masks = ownBits(12);
        masks[0] = first;
        QCOMPARE(sent.sent[0].payload.toHex(' '), table16(masks).toHex(' '));
    }

    void pairLinkFromAStripName()
    {
        WidgetBottom_2 bar(nullptr);
        SentRequests sent(&bar);
        WidgetChannel_2* set = bar.channels();
        // The slot learns the strip from its sender, so it has to be reached through a real click.
        // Connected last, it also runs last, which is why the last request is checked.
        connect(set->strip(4)->nameButton(), &QPushButton::clicked, &bar, &WidgetBottom_2::on_deal_Link_ChanelNum);
        set->strip(4)->nameButton()->click();
        // This table fills channels 1 to 10 only; the entries of 11 and 12 stay zero. Strip 4
        // pairs with strip 3, so entry 2 becomes 0x000C.
        QList<quint16> expected = ownBits(10);
        expected[2] = 0x000C;
        QCOMPARE(sent.sent.last().moduleId, 33);
        QCOMPARE(sent.sent.last().payload.toHex(' '), table16(expected).toHex(' '));
        QVERIFY(set->strip(3)->nameButton()->isCheckedLook());
        QVERIFY(set->strip(4)->nameButton()->isCheckedLook());

        sent.clear();
        bar.on_deal_Link_ChanelNum(false);  // no sender: own bits of 1..10
        QCOMPARE(sent.sent.first().payload.toHex(' '), table16(ownBits(10)).toHex(' '));
    }
};

QTEST_MAIN(TestChannelLinks)
#include "test_channel_links.moc"
