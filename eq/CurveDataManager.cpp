/*
 * Keeps one curve model per channel and sorts linked channels into numbered groups. Calls for a
 * channel look up its model and forward to it; for an unknown channel they change nothing or
 * return null, 0, -1, false or an empty list. Membership is held twice, as a number in the model
 * and as an entry in that group's list, so the link methods here change both together. Number 0
 * stands for unlinked. An emptied group keeps its map entry, which is what firstEmptyGroup looks
 * for.
 */
#include "eq/CurveDataManager.h"

#include "eq/CurveData.h"

#include <QDebug>

CurveDataManager* CurveDataManager::instance()
{
    // Lives until the process ends.
    static CurveDataManager* manager = new CurveDataManager;
    return manager;
}

void CurveDataManager::createChannelCurveData(int channel)
{
    qDebug() << "第" << channel << "号界面创建数据缓存";
    if (CurveData* existing = m_channels.value(channel)) {
        // The graph, its markers and the read-out point into this model, so
        // a second creation resets it instead of replacing it; it leaves its
        // link group first so no group keeps a stale member.
        unlinkChannel(channel);
        existing->resetInPlace();
    } else {
        m_channels.insert(channel, new CurveData(channel, this));
    }
    // Makes the entry for the channel's own number if there is none yet, so that firstEmptyGroup
    // can offer it. Channels still filed under that number are unlinked before the list is
    // cleared, or they would keep the number of an empty group.
    QList<CurveData*>& own = m_linkGroups[channel];
    for (CurveData* member : qAsConst(own))
        member->setLinkGroup(0);
    own.clear();
}

CurveInfo* CurveDataManager::bandInfo(int channel, int key) const
{
    CurveData* cd = m_channels.value(channel);
    return cd ? cd->bandInfo(key) : nullptr;
}

void CurveDataManager::updateBand(int channel, int key, const CurveInfo& info)
{
    CurveData* cd = m_channels.value(channel);
    if (!cd)
        return;
    cd->setBand(key, info);
    const auto group = m_linkGroups.constFind(cd->linkGroup());
    if (group == m_linkGroups.constEnd())
        return;
    // The channel itself was written above, linked or not, and is skipped here. The members'
    // models are set directly rather than through updateBand, so the write does not cascade.
    for (CurveData* member : *group) {
        if (member->channel() != channel)
            member->setBand(key, info);
    }
}

// Reaches this channel's model alone; linked channels are not frozen with it, unlike a write
// through updateBand.
void CurveDataManager::freezeBand(int channel, int key)
{
    if (CurveData* cd = m_channels.value(channel))
        cd->freezeBand(key);
}

void CurveDataManager::unfreezeBand(int channel, int key)
{
    if (CurveData* cd = m_channels.value(channel))
        cd->unfreezeBand(key);
}

void CurveDataManager::drawGrid(QPaintDevice* device, int channel, const QColor& lineColor,
                                const QFont& labelFont, const QColor& labelColor) const
{
    if (CurveData* cd = m_channels.value(channel))
        cd->drawGrid(device, lineColor, labelFont, labelColor);
}

void CurveDataManager::drawCurve(QPaintDevice* device, int channel, const QColor& curveColor,
                                 const QColor& fillColor, bool fill, bool lightStroke) const
{
    if (CurveData* cd = m_channels.value(channel))
        cd->drawSumCurve(device, curveColor, fillColor, fill,
                         lightStroke ? CurveStroke::Light : CurveStroke::Wide);
}

void CurveDataManager::setFreqType(int channel, int type)
{
    if (CurveData* cd = m_channels.value(channel))
        cd->setFreqType(type);
}

// An unknown channel gives 0, which a caller cannot tell from a stored type 0.
int CurveDataManager::freqType(int channel) const
{
    CurveData* cd = m_channels.value(channel);
    return cd ? cd->freqType() : 0;
}

bool CurveDataManager::sameFreqType(int channel) const
{
    CurveData* cd = m_channels.value(channel);
    CurveData* current = m_channels.value(m_currentChannel);
    return cd && current && cd->freqType() == current->freqType();
}

int CurveDataManager::linkGroup(int channel) const
{
    CurveData* cd = m_channels.value(channel);
    return cd ? cd->linkGroup() : -1;
}

QList<int> CurveDataManager::groupChannels(int group) const
{
    QList<int> out;
    const auto it = m_linkGroups.constFind(group);
    if (it != m_linkGroups.constEnd()) {
        for (const CurveData* member : *it)
            out.append(member->channel());
    }
    return out;
}

// The channel asked about is not filtered out of the result, so a caller that wants just its
// partners has to skip it.
QList<int> CurveDataManager::linkedChannels(int channel) const
{
    CurveData* cd = m_channels.value(channel);
    if (!cd || cd->linkGroup() == 0)
        return {};
    return groupChannels(cd->linkGroup());
}

// The map runs in ascending key order, so the lowest empty number wins. Numbers without an entry
// do not count: with group 1 occupied and 2 and 3 empty the result is 2, and with no empty entry
// it is -1.
int CurveDataManager::firstEmptyGroup() const
{
    for (auto it = m_linkGroups.constBegin(); it != m_linkGroups.constEnd(); ++it) {
        if (it.value().isEmpty())
            return it.key();
    }
    return -1;
}

// Leaves the old group, then joins the new one; group 0 just leaves. Joining does not touch the
// other members, so a link takes one call per channel.
void CurveDataManager::setLinkGroup(int channel, int group)
{
    CurveData* cd = m_channels.value(channel);
    if (!cd)
        return;
    const int old = cd->linkGroup();
    auto it = m_linkGroups.find(old);
    if (old != 0 && it != m_linkGroups.end() && it->contains(cd)) {
        it->removeAll(cd);
        cd->setLinkGroup(0);
        // A group of one is no link, so the last member is released too. Two or more stay under
        // the old number, even if the channel that gave it has left; settleRemaining would
        // renumber them.
        if (it->size() == 1) {
            it->first()->setLinkGroup(0);
            it->clear();
        }
    }
    if (group != 0) {
        cd->setLinkGroup(group);
        m_linkGroups[group].append(cd);
    }
}

void CurveDataManager::settleRemaining(int g)
{
    QList<CurveData*>& rest = m_linkGroups[g];
    if (rest.size() >= 2) {
        const int k = rest.first()->channel();
        for (CurveData* member : qAsConst(rest))
            member->setLinkGroup(k);
        // The group moves to the number of its first remaining member. If channel 1 leaves group 1
        // holding 1, 2 and 3, then 2 and 3 move to group 2 and entry 1 stays behind empty.
        if (k != g) {
            const QList<CurveData*> moved = rest;
            rest.clear();
            m_linkGroups[k].append(moved);  // may reallocate the map: `rest` is not used after
        }
    } else if (rest.size() == 1) {
        rest.first()->setLinkGroup(0);
        rest.clear();
    }
}

// The channel must be out of the list before settleRemaining runs, since that counts who is left
// and may take the new group number from the first of them.
void CurveDataManager::unlinkChannel(int channel)
{
    CurveData* cd = m_channels.value(channel);
    if (!cd)
        return;
    const int g = cd->linkGroup();
    auto it = m_linkGroups.find(g);
    if (it == m_linkGroups.end())
        return;
    it->removeAll(cd);
    cd->setLinkGroup(0);
    settleRemaining(g);
}

void CurveDataManager::rekeyGroup(int channel)
{
    CurveData* cd = m_channels.value(channel);
    if (!cd)
        return;
    const int g = cd->linkGroup();
    if (g == channel || !m_linkGroups.contains(g))
        return;
    // The members are copied out before the old list is cleared. For example, rekeying group 1
    // with channels 1, 2 and 3 to channel 2 leaves group 1 empty and gives all three the number 2.
    const QList<CurveData*> members = m_linkGroups.value(g);
    m_linkGroups[g].clear();
    QList<CurveData*>& target = m_linkGroups[channel];
    for (CurveData* member : members) {
        member->setLinkGroup(channel);
        target.append(member);
    }
}

void CurveDataManager::unlinkPair(int a, int b)
{
    // When both channels share a group, the first pass takes out both, and the second reads the
    // number 0 that it left. When they are in different groups, each pass handles one. From a
    // group of 1, 2, 3 and 4, unlinking 1 and 2 leaves 3 and 4 together as group 3.
    for (int channel : {a, b}) {
        CurveData* cd = m_channels.value(channel);
        if (!cd)
            continue;
        const int g = cd->linkGroup();
        auto it = m_linkGroups.find(g);
        if (it == m_linkGroups.end())
            continue;
        QList<CurveData*> kept;
        for (CurveData* member : qAsConst(*it)) {
            if (member->channel() == a || member->channel() == b)
                member->setLinkGroup(0);
            else
                kept.append(member);
        }
        *it = kept;
        settleRemaining(g);
    }
}

void CurveDataManager::clearLinkGroups()
{
    for (auto it = m_linkGroups.begin(); it != m_linkGroups.end(); ++it) {
        for (CurveData* member : qAsConst(it.value()))
            member->setLinkGroup(0);
        it->clear();
    }
}

// Writes into the target's model directly, so channels linked with the target do not receive the
// bands.
void CurveDataManager::copyBands(int from, int to)
{
    CurveData* source = m_channels.value(from);
    CurveData* target = m_channels.value(to);
    if (!source || !target)
        return;
    QList<int> keys;
    // Numbered bands run from 1, and two of the count are left for the crossover bands, which have
    // keys of their own: a count of 12 gives keys 1 to 10, then the low-pass and high-pass keys.
    for (int k = 1; k <= source->bandCount() - 2; ++k)
        keys.append(k);
    keys << BAND_KEY_LPF << BAND_KEY_HPF;
    for (int key : keys) {
        if (const CurveInfo* info = source->bandInfo(key))
            target->setBand(key, *info);
    }
}
