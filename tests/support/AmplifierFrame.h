#pragma once

#include <QByteArray>

// A request frame as the amplifier reads it off the wire:
//   E0 A2 | length (u16 LE, = payload + 4) | command | address 1 | address 2 |
//   payload | checksum = low byte of (E0 + command + both addresses + payload)
// The header's second byte and the length word are not summed.
// Also builds the amplifier's replies (see SimulatedAmplifier.h).
struct AmplifierFrame {
    bool valid = false;       // header and length word make sense
    bool checksumOk = false;
    quint8 command = 0;
    quint8 addressHi = 0;
    quint8 addressLo = 0;
    QByteArray payload;
    QByteArray raw;           // the frame's bytes (length word + 4), or what was there

    // Parses the frame at the start of data (an output report without its id).
    static AmplifierFrame parse(const QByteArray& data);
    static quint8 checksum(quint8 command, quint8 addressHi, quint8 addressLo,
                           const QByteArray& payload);
    // A whole frame, built the way the amplifier expects it.
    static QByteArray build(quint8 command, quint8 addressHi, quint8 addressLo,
                            const QByteArray& payload);

    // Reply to a write: EE BB (accepted) or EE 55 (refused), then the
    // length word 4, the command, both address bytes and a checksum.
    static QByteArray ackReply(const AmplifierFrame& request, bool accepted);
    // Data reply: a frame of the same shape as the request (E0 A2, length,
    // command B0, address bytes) with the data from byte 7. channelCode, when
    // not negative, replaces address byte 1 (byte 5): the channel-data reply.
    static QByteArray dataReply(const AmplifierFrame& request, const QByteArray& data,
                                int channelCode = -1);
};
