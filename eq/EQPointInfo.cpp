/*
 * Keeps one band's record and turns it into a dB value at each of its curve points. Points are
 * added first, with their frequencies filled in by the caller; a new record then passes through
 * recompute(), which finds the centre point and writes the response into the points. Freezing
 * blocks record changes and recomputation until unfreeze() or reset().
 */
#include "eq/EQPointInfo.h"

#include "eq/BandResponse.h"

#include <algorithm>
#include <cmath>
#include <cstring>

EQPointInfo::EQPointInfo(int key, int kind, QObject* parent)
    : QObject(parent), m_key(key)
{
    m_info.kind = kind;
}

EQPointInfo::~EQPointInfo()
{
    deletePoints();
}

void EQPointInfo::addPoint(CurvePoint* p)
{
    m_points.append(p);
    m_singles.append(p);
    m_pointsCreated = 1;
    m_computedValid = false;
}

CurvePoint* EQPointInfo::addPoints(int n)
{
    if (n <= 0)
        return nullptr;
    // Growing m_blocks moves only the owning pointers, so point addresses already handed out stay
    // valid.
    m_blocks.emplace_back(new CurvePoint[size_t(n)]);
    CurvePoint* first = m_blocks.back().get();
    m_points.reserve(m_points.size() + n);
    for (int i = 0; i < n; ++i)
        m_points.append(first + i);
    m_pointsCreated = 1;
    m_computedValid = false;
    return first;
}

void EQPointInfo::deletePoints()
{
    // Only singly added points are deleted one by one; the rest go with their blocks.
    qDeleteAll(m_singles);
    m_singles.clear();
    m_blocks.clear();
    m_points.clear();
    m_computedValid = false;
}

int EQPointInfo::nearestPointIndex(double f) const
{
    const int n = m_points.size();
    if (n < 2)
        return -1;
    for (int i = 1; i < n; ++i) {
        const double lo = m_points.at(i - 1)->freq;
        const double hi = m_points.at(i)->freq;
        // Half-open, so a shared bound belongs to one interval; a tie goes to the lower point (25
        // between 20 and 30 gives 20). A NaN bound fails the test.
        if (lo <= f && f < hi)
            return (f - lo <= hi - f) ? i - 1 : i;
    }
    return -1;
}

int EQPointInfo::centreIndex(double f) const
{
    const int nearest = nearestPointIndex(f);
    if (nearest >= 0)
        return nearest;
    for (int i = m_points.size() - 1; i >= 0; --i) {
        const double last = m_points.at(i)->freq;
        if (std::isnan(last))
            continue;
        // Reached when f lies outside all intervals: at or above the last real frequency gives
        // that point, below the grid gives 0.
        return f >= last ? i : 0;
    }
    return 0;
}

void EQPointInfo::setBandAndRecompute(const CurveInfo& info)
{
    if (m_frozen)
        return;
    // Word 0 (the kind) and the upper bytes of the on/off word stay.
    const int32_t kind = m_info.kind;
    uint8_t pad[3] = {m_info.enabledPad[0], m_info.enabledPad[1], m_info.enabledPad[2]};
    m_info = info;
    m_info.kind = kind;
    std::copy(pad, pad + 3, m_info.enabledPad);
    recompute();
}

void EQPointInfo::recomputeBand()
{
    if (m_frozen)
        return;
    recompute();
}

void EQPointInfo::recompute()
{
    if (m_points.isEmpty())
        return;
    // The point count is part of the key, and five 4-byte fields leave no padding to upset memcmp.
    const Inputs in{m_info.filterType, m_info.freq, m_info.gain, m_info.q, int(m_points.size())};
    // A record that is not all finite is computed (and warned about) each time.
    if (m_computedValid && std::memcmp(&in, &m_computed, sizeof in) == 0 && std::isfinite(in.freq)
        && std::isfinite(in.gain) && std::isfinite(in.q))
        return;
    m_computed = in;
    m_computedValid = true;
    float out[kCurvePointCount];
    computeBandResponse(m_info.filterType, m_info.freq, m_info.gain, m_info.q, out,
                        centreIndex(m_info.freq));
    const int n = std::min(int(m_points.size()), kCurvePointCount);
    for (int i = 0; i < n; ++i)
        m_points.at(i)->dB = out[i];
}

void EQPointInfo::reset(int kind)
{
    m_info = CurveInfo();
    m_info.kind = kind;
    m_frozen = false;
    // The dB values are zeroed below, so even an identical record must be computed again.
    m_computedValid = false;
    for (CurvePoint* p : qAsConst(m_points))
        p->dB = 0;
}
