#pragma once

#include "tests/support/AmplifierFrame.h"

#include <QByteArray>
#include <QHash>
#include <QVector>

// What the simulated amplifier remembers, in its wire layouts:
//   system record      149 bytes (channel code 0)
//   output records     216 bytes each, channels 1..12 (codes 0x01..0x0C)
//   input records      212 bytes each, channels 1..17 (codes 0x81..0x91)
//   karaoke blocks     echo 8, reverb 11, direct volume 4 (codes C0, C1, C2)
//   name block         200 bytes: eight output names of 20 bytes (read at 00 65)
//   mode-name block    200 bytes (00 5E), band masks 64 (00 37) / 96 (00 38)
//   device information (00 F0): name length, name, 44 limit bytes
// Writes change the fields they address (and are all kept by address in
// lastWrite); reads are answered from here. Multi-byte values little-endian.
struct AmplifierState {
    static constexpr int SYSTEM_SIZE = 149;
    static constexpr int OUTPUT_SIZE = 216;
    static constexpr int INPUT_SIZE = 212;
    static constexpr int OUTPUT_CHANNELS = 12;
    static constexpr int INPUT_CHANNELS = 17;

    AmplifierState();

    QByteArray system;
    QVector<QByteArray> outputs;  // index 1..12 (0 unused)
    QVector<QByteArray> inputs;   // index 1..17 (0 unused)
    QByteArray echo;
    QByteArray reverb;
    QByteArray directVolume;
    QByteArray channelNames;
    QByteArray modeNames;
    QByteArray outputBandMasks;
    QByteArray inputBandMasks;
    QByteArray deviceInfo;
    QByteArray auxVersion;        // 00 30
    QByteArray firmwareVersion;   // 00 09, also the system record's version text
    quint8 sourceState = 0;       // heartbeat reply bytes 8 and 9
    quint8 highPrioritySource = 0;
    bool linkOpen = false;        // connect command 0x11 seen, 0xAA not since
    QHash<quint16, QByteArray> lastWrite;  // address (hi << 8 | lo) -> payload

    static quint16 key(quint8 hi, quint8 lo) { return quint16(hi << 8 | lo); }
    float masterVolume() const;
    void setMasterVolume(float dB);
    void setFirmwareVersion(const QByteArray& text);

    // Applies a write; false if the amplifier would refuse it.
    bool applyWrite(const AmplifierFrame& frame);
    // Data for a read; channelCode is set (>= 0) for a channel-data reply.
    QByteArray readData(const AmplifierFrame& frame, int* channelCode) const;

private:
    bool applyChannelWrite(int channel, bool input, quint8 function,
                           const QByteArray& payload);
    QByteArray channelBlock(int code, bool* known) const;
};
