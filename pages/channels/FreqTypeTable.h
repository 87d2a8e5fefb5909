#pragma once
// Speaker band of a channel (one byte on the wire, channel function
// CH_FREQ_TYPE) and the process-wide table of it for channels 1..16.
#include "eq/ChannelFreqTypeIndex.h"

#include <QStringList>

enum FreqType : int {
    FREQ_TYPE_HIGH = 1,
    FREQ_TYPE_MID = 2,
    FREQ_TYPE_LOW = 3,
    FREQ_TYPE_MID_HIGH = 4,
    FREQ_TYPE_MID_LOW = 5,
    FREQ_TYPE_FULL = 6,
};

constexpr int kFreqTypeCount = 6;

constexpr bool isFreqType(int type)
{
    return type >= FREQ_TYPE_HIGH && type <= FREQ_TYPE_FULL;
}

// Entry n - 1 holds channel n's type as a list index (FreqType - 1); channel
// 17 has none. The same storage the EQ graph reads, under the strips' name.
inline int (&FreqTypeTable)[kChannelFreqTypeCount] = ChannelFreqTypeIndex;

// Stores type - 1 for channels 1..16; other channels and types are dropped.
void storeFreqType(int channel, int type);

// The six source texts (with their leading blank), in list order.
QStringList freqTypeSourceTexts();
