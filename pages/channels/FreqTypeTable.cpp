/*
 * Keeps the speaker band table and supplies the band names, both indexed by type minus one.
 */
#include "pages/channels/FreqTypeTable.h"

void storeFreqType(int channel, int type)
{
    // Type 4 for channel 2 stores 3 in entry 1.
    if (channel >= 1 && channel <= kChannelFreqTypeCount && isFreqType(type))
        FreqTypeTable[channel - 1] = type - 1;
}

QStringList freqTypeSourceTexts()
{
    return {QStringLiteral(" 高频"), QStringLiteral(" 中频"), QStringLiteral(" 低频"),
            QStringLiteral(" 中高频"), QStringLiteral(" 中低频"), QStringLiteral(" 全频")};
}
