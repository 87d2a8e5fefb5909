#pragma once
// The karaoke effect values the amplifier was last given or reported.
// Written in the device thread, read by the karaoke dialog: every access locks.
#include "device/protocol/KgbEchoBlock.h"
#include "device/protocol/KgbReverbBlock.h"
#include <QByteArray>

class KaraokeState {
public:
    static KgbEchoBlock echo();
    static KgbReverbBlock reverb();
    static float directVolume();

    // Stores the value written to a karaoke id (814..825), taken from the
    // start of the request payload; false for any other id.
    static bool recordWrite(int moduleId, const unsigned char* payload);
    // Stores a block reported with channel code 0xC0, 0xC1 or 0xC2; false when
    // the code is another one, the block is short or its float is not a number.
    static bool recordBlock(int channelCode, const QByteArray& bytes);

    static void reset();  // back to the start values; for tests
};
