// Channel links and bridging of the strip set.
#include "pages/channels/WidgetChannel_2.h"

#include "app/GlobalFlags.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "pages/channels/ChannelRequests.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "widgets/PushButtonSwitch.h"

#include <QDebug>
#include <QSet>

void WidgetChannel_2::highlightLinkGroup(int channel, WidgetChannelItem_2* selected)
{
    // Each strip takes its look once: a strip restyled to another look and
    // back has its name button and link switch polished twice for nothing.
    QSet<WidgetChannelItem_2*> linked;
    for (int m : CurveDataManager::instance()->linkedChannels(channel))
        if (WidgetChannelItem_2* s = m_strips.value(m))
            linked.insert(s);
    for (WidgetChannelItem_2* s : qAsConst(m_stripList)) {
        // The selected test comes before the linked one because the selected strip may belong to
        // the group as well; the other way round it would look merely linked.
        if (s == selected)
            s->showSelected();
        else if (linked.contains(s))
            s->showLinked();
        else
            s->showUnselected();
    }
}

void WidgetChannel_2::refreshLinkHighlight()
{
    if (!m_current)
        return;
    highlightLinkGroup(m_current->channel(), m_current);
}

// Relies on sender() to tell which strip was switched. A direct call, a sender outside this row or
// a missing selection leaves the groups alone and just sends the table as it stands.
void WidgetChannel_2::on_linkChanged(int value)
{
    auto* s = qobject_cast<WidgetChannelItem_2*>(sender());
    if (!s || !m_stripList.contains(s) || !m_current) {
        sendLinkTable();
        return;
    }
    CurveDataManager* m = CurveDataManager::instance();
    const int b = s->channel();
    const int cur = m_current->channel();
    if (value != 0) {
        // A group may not span the step from channel 6 to channel 7. With channel 6 selected and 7
        // switched on, the two tests differ, so the switch is put back and no table is sent; 2
        // with 5, or 8 with 11, pass.
        if (b == cur) {
            m->unlinkChannel(cur);
        } else if ((b > 6) != (cur > 6)) {
            s->linkSwitch()->setOff();
            return;
        } else {
            // Group 0 means unlinked, so the selected channel first founds a group under its own
            // number. Selected 3 and clicked 5 gives both group 3; if 3 were already in group 2,
            // channel 5 would get 2 instead.
            if (m->linkGroup(cur) == 0)
                m->setLinkGroup(cur, cur);
            m->setLinkGroup(b, m->linkGroup(cur));
            refreshLinkHighlight();
            // The new member takes over the selected channel's gain, so the group starts from one
            // common level.
            s->on_updateUi(m_current->gain());
            sendLinkTable();
            return;
        }
    } else if (b == cur) {
        // The whole group of the selected channel dissolves, whichever
        // channel keys it.
        for (int member : m->linkedChannels(cur))
            m->setLinkGroup(member, 0);
    } else {
        // Another strip switched off leaves by itself; the remaining members keep their group
        // number.
        m->setLinkGroup(b, 0);
    }
    refreshLinkHighlight();
    sendLinkTable();
}

// Rebuilds the mask table from the curve engine's groups and writes it whole, so call it after the
// groups have changed. InputViewFlag picks the table: seventeen channels in input view, twelve
// otherwise. The result stays in m_inputLinks or m_linkMasks, where the getters read it.
void WidgetChannel_2::sendLinkTable()
{
    CurveDataManager* m = CurveDataManager::instance();
    if (InputViewFlag) {
        m_inputLinks.clear();
        for (int k = 1; k <= kStripCount; ++k) {
            qDebug() << "联调基准通道" << k;
            for (int member : m->groupChannels(k)) {
                if (member < 1 || member > kStripCount)
                    continue;
                // Entry k - 1 collects one bit per member: channels 1 and 3 in group 1 give 1 | 4
                // = 5 in entry 0. The range check above keeps the shift count from going negative
                // or past the last channel.
                m_inputLinks.orEntry(k - 1, 1u << (member - 1));
                if (member <= 6)
                    qDebug() << "被联调" << member;
            }
        }
        // Own bits are added after the groups, so a channel without a link still names itself in
        // its entry.
        m_inputLinks.setOwnBits();
        emit evt_dataChanged(ChannelRequests::rawWrite(MODULE_INPUT_FREE_LINK, m_inputLinks.bytes,
                                                       InputFreeLinkData::kBytes));
        qDebug() << "on_linkChanged" << m_inputLinks.bytes[0];
        return;
    }
    m_linkMasks.clear();
    for (int k = 1; k <= LinkMaskTable::kEntries; ++k) {
        qDebug() << "联调基准通道" << k;
        for (int member : m->groupChannels(k)) {
            if (member < 1 || member > 12)
                continue;
            // Twelve channels need bits 0 to 11, which is why the cast to 16 bits loses nothing.
            m_linkMasks.orEntry(k - 1, quint16(1u << (member - 1)));
            if (member <= 6)
                qDebug() << "被联调" << member;
        }
    }
    m_linkMasks.setOwnBits(12);
    emit evt_dataChanged(ChannelRequests::rawWrite(MODULE_LINK_TABLE, m_linkMasks.bytes, LinkMaskTable::kBytes));
    qDebug() << "on_linkChanged" << m_linkMasks.bytes[0];
}

// Entry numbers count from 0 and channels from 1, so entry 0 stands for channel 1. Mask 5 in entry
// 0 puts channels 3 and 1 into group 1, while mask 1 changes nothing. When several entries name
// the same channel, the one handled last decides its group.
void WidgetChannel_2::regroupEntry(int entry, quint32 mask, int bits)
{
    CurveDataManager* m = CurveDataManager::instance();
    // An entry that names other channels links its own channel with them,
    // whether or not it carries its own bit (a cleared table does not).
    bool others = false;
    for (int k = 1; k <= bits; ++k) {
        if (!(mask & (1u << (k - 1))) || k == entry + 1)
            continue;
        others = true;
        m->setLinkGroup(k, entry + 1);
    }
    if (others)
        m->setLinkGroup(entry + 1, entry + 1);
}

void WidgetChannel_2::setLinkMasks(const LinkMaskTable& table)
{
    m_linkMasks = table;
    // Old groups have to go first: regroupEntry assigns groups but removes none, so a channel that
    // the new table leaves unlinked would otherwise stay in its former group.
    CurveDataManager::instance()->clearLinkGroups();
    for (int e = 0; e < 8; ++e)
        regroupEntry(e, m_linkMasks.entry(e), 8);
    refreshLinkHighlight();
}

void WidgetChannel_2::linkPairs(int)
{
    // The table the L/R link sends replaces every link on the amplifier:
    // the groups become its pairs, CH1/CH2 .. CH7/CH8.
    LinkMaskTable pairs;
    pairs.setOwnBits(12);
    // Entry 0 gains bit 1, entry 2 bit 3 and so on, giving 3 and 12 for the first two pairs
    // together with their own bits. The odd entries keep just their own bit, which regroupEntry
    // ignores, so the pairs stay keyed by channels 1, 3, 5 and 7.
    for (int e : {0, 2, 4, 6})
        pairs.orEntry(e, quint16(1u << (e + 1)));
    setLinkMasks(pairs);
}

// Clears both tables, the groups and the solo lamps on the screen side without sending a link
// table; a caller that wants the amplifier to follow sends it afterwards, as on_bridgeChanged
// does.
void WidgetChannel_2::clearLinks()
{
    m_linkMasks.clear();
    m_inputLinks.clear();
    CurveDataManager::instance()->clearLinkGroups();
    refreshLinkHighlight();
    for (WidgetChannelItem_2* s : qAsConst(m_stripList))
        s->soloSwitch()->setOff();
    // With every solo lamp off no solo is left to cancel.
    endSoloQuietly();
}

void WidgetChannel_2::restoreLinkGroups(const LinkGroupSnapshot& snapshot)
{
    snapshot.restore();
    // The groups live in the curve engine and the strips merely show them, so the looks must be
    // redrawn after the restore.
    refreshLinkHighlight();
}

void WidgetChannel_2::on_bridgeChanged()
{
    qDebug() << "on_bridgeChanged" << g_bridgeFlags.pairs[0] << g_bridgeFlags.pairs[1] << g_bridgeFlags.pairs[2]
             << g_bridgeFlags.pairs[3];
    // Links are dropped before the bridges are applied, and the link table goes out ahead of the
    // bridge table, so the amplifier receives the cleared links first.
    clearLinks();
    applyBridge(g_bridgeFlags);
    sendLinkTable();
    sendBridgeTable(g_bridgeFlags);
    refreshLinkHighlight();
}

// Updates strips and groups but sends nothing, so it serves both a user change and a table that
// arrives through setBridgeMasks. The strips of every pair must already exist, as the pointers are
// used unchecked.
void WidgetChannel_2::applyBridge(const BridgeFlags& flags)
{
    for (int p = 1; p <= kBridgePairCount; ++p) {
        // Pairs count from 1 here and flags from 0: p = 3 gives channels 5 and 6 and reads flag 2.
        const int a = 2 * p - 1;
        const int b = 2 * p;
        WidgetChannelItem_2* first = m_strips.value(a);
        WidgetChannelItem_2* second = m_strips.value(b);
        if (flags.bridged(p - 1)) {
            first->setBridged(true, true);
            second->setBridged(true, false);
            CurveDataManager::instance()->unlinkPair(a, b);
        } else {
            first->setBridged(false, false);
            second->setBridged(false, false);
        }
    }
}

void WidgetChannel_2::sendBridgeTable(const BridgeFlags& flags)
{
    m_bridgeMasks.build(flags);
    emit evt_dataChanged(ChannelRequests::rawWrite(MODULE_BRIDGE, m_bridgeMasks.masks.bytes, LinkMaskTable::kBytes));
    qDebug() << "on_bridgeChanged" << m_bridgeMasks.masks.bytes[0];
}

void WidgetChannel_2::setInputFreeLinkData(const InputFreeLinkData& data)
{
    qDebug() << "==============sizeof (InputFreeLinkData)===111111========" << InputFreeLinkData::kBytes;
    m_inputLinks = data;
    for (int e = 0; e < InputFreeLinkData::kUsedEntries; ++e) {
        qDebug() << "===========currentValue" << m_inputLinks.entry(e);
        // Input masks are examined over seventeen bits, whereas setLinkMasks looks at eight.
        regroupEntry(e, m_inputLinks.entry(e), kStripCount);
    }
    refreshLinkHighlight();
}

void WidgetChannel_2::setBridgeMasks(const BridgeMaskTable& table)
{
    m_bridgeMasks = table;
    const BridgeFlags found = table.flags();
    static const char* const logs[kBridgePairCount] = {"CH12处于桥接状态", "CH34处于桥接状态", "CH56处于桥接状态",
                                                       "CH78处于桥接状态"};
    for (int p = 0; p < kBridgePairCount; ++p)
        if (found.bridged(p))
            qDebug() << logs[p];
    // The global flags take over the table's state, because on_bridgeChanged works from them the
    // next time a bridge is switched.
    g_bridgeFlags = found;
    applyBridge(g_bridgeFlags);
    refreshLinkHighlight();
}
