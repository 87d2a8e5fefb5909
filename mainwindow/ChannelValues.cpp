/*
 * Copies the two channel record layouts into one ChannelValues, so its users need not know which
 * record a channel came from. Fields that a layout does not supply keep their defaults: freqType
 * for outputs, routeMask and delayLink for inputs.
 */
#include "mainwindow/ChannelValues.h"
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/OutputChannelRecord.h"
#include <algorithm>

ChannelValues ChannelValues::fromOutput(const OutputChannelRecord& r)
{
    ChannelValues v;
    v.output = true;
    v.routeMask = r.routeMask;
    v.mute = r.Channel_Mute;
    v.phase = r.Channel_Phase;
    v.delayLink = r.Delay_Link;
    v.gain = r.gain;
    v.delay = r.Channel_Delay;
    v.crossover[0] = r.hpf;
    v.crossover[1] = r.lpf;
    v.eqPass = r.eqOn;
    // The source array sets the number of entries copied, so it must not exceed the 31 in
    // ChannelValues.
    std::copy(std::begin(r.bands), std::end(r.bands), std::begin(v.bands));
    return v;
}

ChannelValues ChannelValues::fromInput(const InputChannelRecord& r)
{
    ChannelValues v;
    v.output = false;
    v.mute = r.mute;
    v.phase = r.phase;
    v.gain = r.gain;
    v.delay = r.delay;
    v.crossover[0] = r.hpf;
    v.crossover[1] = r.lpf;
    v.eqPass = r.eqOn;
    v.freqType = r.FreqType;
    std::copy(std::begin(r.bands), std::end(r.bands), std::begin(v.bands));
    return v;
}
