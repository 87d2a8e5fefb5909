#include "widgets/FrequencyIndex.h"

#include "widgets/TruncateToInt.h"

#include <cmath>

double FrequencyIndex::exactIndex(float hz)
{
    // The 0.05 Hz added here makes index(frequency(i)) == i on the whole grid.
    return std::log10((0.05 + hz) / static_cast<double>(kBase)) / kStep;
}

int FrequencyIndex::index(float hz)
{
    return truncToInt(exactIndex(hz));
}

float FrequencyIndex::frequency(float index)
{
    return static_cast<float>(static_cast<double>(kBase) * std::pow(10.0, index * kStep));
}
