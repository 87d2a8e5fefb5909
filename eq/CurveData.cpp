#include "eq/CurveData.h"

#include "eq/EQPointInfo.h"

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
    if (EQPointInfo* band = m_bands.value(key)) {
        band->setBandAndRecompute(info);
        ++m_revision;
    }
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
