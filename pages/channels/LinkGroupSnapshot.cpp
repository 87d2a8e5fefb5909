/*
 * Copies the curve engine's link groups into a map and writes them back later. take() and
 * restore() both go through the CurveDataManager singleton.
 */
#include "pages/channels/LinkGroupSnapshot.h"

#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"

LinkGroupSnapshot LinkGroupSnapshot::take()
{
    CurveDataManager* m = CurveDataManager::instance();
    LinkGroupSnapshot s;
    for (int c = 1; c <= kChannelCount; ++c) {
        const int g = m->linkGroup(c);
        // Stores a group once, at its lowest channel; a key of 0 or less counts as no group.
        if (g > 0 && !s.groups.contains(g))
            s.groups.insert(g, m->groupChannels(g));
    }
    return s;
}

void LinkGroupSnapshot::restore() const
{
    CurveDataManager* m = CurveDataManager::instance();
    // Cleared first, or channels grouped since the snapshot would keep their newer group.
    m->clearLinkGroups();
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        for (int member : it.value())
            m->setLinkGroup(member, it.key());
}
