#pragma once
// One band of a channel's response curve, as the pages, the graph and the
// curve model pass it around by value (nine 32-bit words).
#include <QMetaType>
#include <cstdint>

enum BandKind : int32_t {
    BAND_KIND_EQ = 0,
    BAND_KIND_LPF = 1,
    BAND_KIND_HPF = 2,
};

enum BandKey : int {
    BAND_KEY_LPF = 2049,  // marker "L"
    BAND_KEY_HPF = 2050,  // marker "H"
};

enum EqFilterType : int32_t {
    EQ_PEAK = 0,
    EQ_LOW_SHELF = 1,
    EQ_HIGH_SHELF = 2,
    EQ_LPF_12 = 3,
    EQ_HPF_12 = 4,
    EQ_LPF_24 = 5,
    EQ_HPF_24 = 6,
    EQ_HPF_6 = 7,
    EQ_LPF_6 = 8,
    EQ_HPF_18 = 9,
    EQ_LPF_18 = 10,
    EQ_HPF_30 = 11,
    EQ_LPF_30 = 12,
    EQ_HPF_36 = 13,
    EQ_LPF_36 = 14,
    EQ_HPF_42 = 15,
    EQ_LPF_42 = 16,
    EQ_HPF_48 = 17,
    EQ_LPF_48 = 18,
};

enum CrossoverType : int32_t {
    CROSSOVER_LINKWITZ = 0,
    CROSSOVER_BESSEL = 1,
    CROSSOVER_BUTTERWORTH = 2,
};

struct CurveInfo {
    int32_t kind = BAND_KIND_EQ;      // set when the band is created, kept by updates
    int32_t filterType = EQ_PEAK;
    float q = 0;                      // shelf slope S for the shelves
    float gain = 0;                   // dB
    float freq = 0;                   // Hz
    float spare = 0;
    int32_t crossoverType = 0;
    int32_t crossoverSlope = 0;
    uint8_t enabled = 0;              // the band row's on/off switch
    uint8_t enabledPad[3] = {0, 0, 0};
};
static_assert(sizeof(CurveInfo) == 36, "nine 32-bit words");

Q_DECLARE_METATYPE(CurveInfo)

inline bool isLowPassFilter(int type)
{
    return type == EQ_LPF_12 || type == EQ_LPF_24 || type == EQ_LPF_6 || type == EQ_LPF_18
        || type == EQ_LPF_30 || type == EQ_LPF_36 || type == EQ_LPF_42 || type == EQ_LPF_48;
}

inline bool isHighPassFilter(int type)
{
    return type == EQ_HPF_12 || type == EQ_HPF_24 || type == EQ_HPF_6 || type == EQ_HPF_18
        || type == EQ_HPF_30 || type == EQ_HPF_36 || type == EQ_HPF_42 || type == EQ_HPF_48;
}

inline bool isCrossoverKey(int key) { return key == BAND_KEY_LPF || key == BAND_KEY_HPF; }
