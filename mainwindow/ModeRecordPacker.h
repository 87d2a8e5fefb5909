#pragma once
// The codes and records the window writes into mode images and mode files.
// Codes are clamped into what the amplifier accepts before they are packed.
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/OutputChannelRecord.h"
#include <QByteArray>
#include <QString>

class ModeRecordPacker {
public:
    static constexpr int kMinGainCode = 0;    // -12 dB
    static constexpr int kMaxGainCode = 240;  // +12 dB
    static constexpr int kMinQCode = 4;       // Q 0.4
    static constexpr int kMaxQCode = 150;     // Q 15
    static constexpr float kMinFrequency = 20.0f;
    static constexpr float kMaxFrequency = 20000.0f;
    static constexpr float kMaxDelayMs = 20.0f;

    // Gain in dB to its code, rounded away from zero at the 0.001 dB step
    // (1.5 dB gives 135, -1.5 gives 105, 2.35 gives 143); not a number: 120.
    static quint8 gainCode(float db);
    // Q to its code (4.3 gives 43); not a number: the smallest Q.
    static quint8 qCode(float q);
    // Frequency limited to 20 .. 20000 Hz for an output record.
    static float outputFrequency(float hz);
    static EqBandEntry band(float hz, float db, float q, bool outputRecord);

    static QByteArray toBytes(const OutputChannelRecord& record);
    static QByteArray toBytes(const InputChannelRecord& record);

    // A name in the amplifier's encoding, at most 20 bytes, never cut inside
    // a character.
    static QByteArray deviceName(const QString& name);
};
