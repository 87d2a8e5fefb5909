#pragma once
// Channel models filled the way the channel pages fill them: the crossover
// bands first, then bands 1..31 at the panel's starting frequencies with
// 0 dB and Q 4.3, the crossovers at 20 Hz and 20 kHz.
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"

inline const float kPanelStartHz[31] = {20, 25, 31.5f, 40, 50, 63, 80, 100, 125, 160, 200,
                                        250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000,
                                        2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

inline CurveInfo peakBand(float freq, float gain, float q = 4.3f)
{
    CurveInfo info;
    info.filterType = EQ_PEAK;
    info.freq = freq;
    info.gain = gain;
    info.q = q;
    info.enabled = 1;
    return info;
}

inline CurveInfo crossoverBand(int type, float freq, float q = 0.707f)
{
    CurveInfo info;
    info.filterType = type;
    info.freq = freq;
    info.q = q;
    info.crossoverType = CROSSOVER_BUTTERWORTH;
    return info;
}

inline void createDefaultChannel(int channel)
{
    CurveDataManager* m = CurveDataManager::instance();
    m->createChannelCurveData(channel);
    CurveData* cd = m->curveData(channel);
    cd->addBand(BAND_KEY_LPF, BAND_KIND_LPF);
    cd->addBand(BAND_KEY_HPF, BAND_KIND_HPF);
    for (int k = 1; k <= 31; ++k)
        cd->addBand(k, BAND_KIND_EQ);
    m->updateBand(channel, BAND_KEY_HPF, crossoverBand(EQ_HPF_12, 20));
    m->updateBand(channel, BAND_KEY_LPF, crossoverBand(EQ_LPF_12, 20000));
    for (int k = 1; k <= 31; ++k)
        m->updateBand(channel, k, peakBand(kPanelStartHz[k - 1], 0));
}
