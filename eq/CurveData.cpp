#include "eq/CurveData.h"

#include "eq/EQPointInfo.h"

#include <cmath>

CurveData::CurveData(int channel, QObject* parent) : QObject(parent), m_channel(channel) {}

CurveData::~CurveData()
{
    clearGrid();
    qDeleteAll(m_bands);
}

void CurveData::on_dataChanged(int, int, CurveInfo) {}

void CurveData::addBand(int key, int kind)
{
    // A band added again is reset, not replaced: its marker and the read-out
    // keep pointing at it.
    ++m_revision;
    if (EQPointInfo* band = m_bands.value(key)) {
        band->reset(kind);
        return;
    }
    m_bands.insert(key, new EQPointInfo(key, kind));
}

EQPointInfo* CurveData::bandPoint(int key) const
{
    return m_bands.value(key);
}

CurveInfo* CurveData::bandInfo(int key) const
{
    EQPointInfo* band = m_bands.value(key);
    return band ? band->curveInfo() : nullptr;
}

void CurveData::setBand(int key, const CurveInfo& info)
{
    EQPointInfo* band = m_bands.value(key);
    if (!band)
        return;
    // Now and then the sum is rebuilt from the bands, so that rounding
    // does not add up over a long drag.
    constexpr int kMaxIncrementalUpdates = 256;
    const bool incremental = m_sumRevision == m_revision && band->pointCount() == kCurvePointCount
        && m_sumUpdates < kMaxIncrementalUpdates;
    float before[kCurvePointCount];
    if (incremental)
        for (int i = 0; i < kCurvePointCount; ++i)
            before[i] = band->point(i)->dB;
    band->setBandAndRecompute(info);
    ++m_revision;
    if (!incremental)
        return;
    for (int i = 0; i < kCurvePointCount; ++i) {
        const float delta = band->point(i)->dB - before[i];
        if (!std::isfinite(delta))
            return;  // stays stale: the next use sums the bands again
        m_sumDb[i] += delta;
    }
    m_sumRevision = m_revision;
    ++m_sumUpdates;
}

void CurveData::freezeBand(int key)
{
    if (EQPointInfo* band = m_bands.value(key))
        band->freeze();
}

void CurveData::unfreezeBand(int key)
{
    if (EQPointInfo* band = m_bands.value(key))
        band->unfreeze();
}

void CurveData::resetInPlace()
{
    ++m_revision;
    m_linkGroup = 0;
    m_freqType = kDefaultFreqType;
    for (EQPointInfo* band : qAsConst(m_bands))
        band->reset(band->curveInfo()->kind);
}
