#pragma once
// The channel strip's frequency-type index of channels 1..16 (entry n - 1):
// 0 high, 1 mid, 2 low, 3 mid-high, 4 mid-low, 5 full range. Written by the
// channel strips; the crossover markers of the EQ graph read it.
constexpr int kChannelFreqTypeCount = 16;
constexpr int kFreqTypeIndexHigh = 0;
constexpr int kFreqTypeIndexFull = 5;

extern int ChannelFreqTypeIndex[kChannelFreqTypeCount];
