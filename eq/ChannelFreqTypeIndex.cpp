/*
 * Starts all sixteen entries at full range; an entry left out here would be 0, which means high.
 */
#include "eq/ChannelFreqTypeIndex.h"

int ChannelFreqTypeIndex[kChannelFreqTypeCount] = {
    kFreqTypeIndexFull, kFreqTypeIndexFull, kFreqTypeIndexFull, kFreqTypeIndexFull,
    kFreqTypeIndexFull, kFreqTypeIndexFull, kFreqTypeIndexFull, kFreqTypeIndexFull,
    kFreqTypeIndexFull, kFreqTypeIndexFull, kFreqTypeIndexFull, kFreqTypeIndexFull,
    kFreqTypeIndexFull, kFreqTypeIndexFull, kFreqTypeIndexFull, kFreqTypeIndexFull,
};
