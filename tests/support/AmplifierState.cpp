/*
 * Keeps the amplifier's memory as byte blocks. applyWrite() files the payload under its address,
 * then picks a channel record, a karaoke block or a system field by address byte 1, and put()
 * copies the bytes to a fixed offset. readData() hands out whole blocks, so a changed field shows
 * in the next read of its block; an address without a block of its own is answered with the last
 * payload written there.
 */
#include "tests/support/AmplifierState.h"

#include <cstring>

namespace {

// Copies at most width bytes; a shorter payload leaves the rest of the field as it was. The range
// check uses the full width, so a field that starts before the block or runs past its end is
// skipped without an error.
void put(QByteArray& block, int offset, const QByteArray& bytes, int width)
{
    const int n = qMin(width, bytes.size());
    if (offset < 0 || offset + width > block.size())
        return;
    std::memcpy(block.data() + offset, bytes.constData(), size_t(n));
}

int sourceIndexOf(quint8 lo)
{
    // 80/90 Bluetooth, 82/92 high level, 83/93 low level, 84/94 optical, 86/96 USB
    switch (lo & 0x0F) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 6: return 5;
    default: return -1;
    }
}

}

AmplifierState::AmplifierState()
    : system(SYSTEM_SIZE, '\0'),
      outputs(OUTPUT_CHANNELS + 1, QByteArray(OUTPUT_SIZE, '\0')),
      inputs(INPUT_CHANNELS + 1, QByteArray(INPUT_SIZE, '\0')),
      echo(8, '\0'),
      reverb(11, '\0'),
      directVolume(4, '\0'),
      channelNames(200, '\0'),
      modeNames(200, '\0'),
      outputBandMasks(64, '\0'),
      inputBandMasks(96, '\0'),
      deviceInfo(45, '\0'),
      auxVersion("AUX-1.0")
{
    setFirmwareVersion("V1.00");
    system[6] = 1;  // preset slot 1
}

float AmplifierState::masterVolume() const
{
    float v = 0;
    // Copied rather than cast, as offset 26 is not aligned for a float. The bytes are taken in
    // host order, which matches the wire on a little-endian host.
    std::memcpy(&v, system.constData() + 26, 4);
    return v;
}

void AmplifierState::setMasterVolume(float dB)
{
    std::memcpy(system.data() + 26, &dB, 4);
}

void AmplifierState::setFirmwareVersion(const QByteArray& text)
{
    firmwareVersion = text;
    QByteArray padded = text.left(18);
    padded.resize(18);
    // resize() leaves added bytes uninitialised, so the tail is cleared by hand. "V1.00" fills
    // system bytes 7 to 11 and zeros follow up to byte 24, just before the field at 25.
    std::memset(padded.data() + qMin(text.size(), 18), 0, size_t(18 - qMin(text.size(), 18)));
    put(system, 7, padded, 18);
}

bool AmplifierState::applyWrite(const AmplifierFrame& f)
{
    // Filed before the routing, so a write that matches no field can still be read back through
    // lastWrite.
    lastWrite.insert(key(f.addressHi, f.addressLo), f.payload);
    const QByteArray& p = f.payload;
    const quint8 hi = f.addressHi;
    const quint8 lo = f.addressLo;

    if (hi >= 1 && hi <= OUTPUT_CHANNELS)
        return applyChannelWrite(hi, false, lo, p);
    if (hi >= 0x81 && hi <= 0x80 + INPUT_CHANNELS)
        return applyChannelWrite(hi - 0x80, true, lo, p);
    if (hi == 0xC0) {
        // Both tables are indexed by address byte 2: lo = 2 writes two bytes at offset 5. The
        // fields together fill the 8-byte block, as those of the reverb below fill its 11 bytes.
        static const int at[] = {0, 1, 5, 7}, width[] = {1, 4, 2, 1};
        if (lo < 4)
            put(echo, at[lo], p, width[lo]);
        return true;
    }
    if (hi == 0xC1) {
        static const int at[] = {0, 1, 5, 6, 8, 9, 10}, width[] = {1, 4, 1, 2, 1, 1, 1};
        if (lo < 7)
            put(reverb, at[lo], p, width[lo]);
        return true;
    }
    if (hi == 0xC2) {
        put(directVolume, 0, p, 4);
        return true;
    }
    if (hi != 0x00)
        return true;

    switch (lo) {
    case 0x03:
        // A first byte other than 0x11 closes the link; an empty payload leaves it as it is.
        if (!p.isEmpty())
            linkOpen = quint8(p[0]) == 0x11;
        return true;
    case 0x06:
        // A slot outside 1 to 6 leaves the record unchanged, yet the write still counts as
        // accepted.
        if (!p.isEmpty() && quint8(p[0]) >= 1 && quint8(p[0]) <= 6)
            system[6] = p[0];
        return true;
    case 0x0C: put(system, 26, p, 4); return true;
    case 0x0D: put(system, 30, p, 1); return true;
    case 0x21: put(system, 70, p, 32); return true;
    case 0x29: put(system, 103, p, 1); return true;  // noise gate: 3 on, 0 off
    case 0x70: put(system, 141, p, 1); return true;
    case 0xC1: put(system, 25, p, 1); return true;
    case 0xC2: put(system, 143, p, 4); return true;
    case 0x37:
    case 0x38:
        if (p.size() >= 5) {
            QByteArray& masks = lo == 0x37 ? outputBandMasks : inputBandMasks;
            // The top bit is dropped, so input code 0x81 becomes channel 1 at offset 0. Channel 0
            // gives offset -4, and output channel 17 gives 64, the block's end; put() skips both.
            const int channel = quint8(p[0]) & 0x7F;
            put(masks, (channel - 1) * 4, p.mid(1, 4), 4);
        }
        return true;
    default:
        break;
    }
    // 0x86 has index 5 and goes to byte 68. 0x85 has no index, so it changes nothing here; the
    // four-byte fields below follow the same scheme, 0x96 landing at byte 52.
    if (lo >= 0x80 && lo <= 0x86 && sourceIndexOf(lo) >= 0) {
        put(system, 63 + sourceIndexOf(lo), p, 1);
        return true;
    }
    if (lo >= 0x90 && lo <= 0x96 && sourceIndexOf(lo) >= 0) {
        put(system, 32 + 4 * sourceIndexOf(lo), p, 4);
        return true;
    }
    return true;
}

bool AmplifierState::applyChannelWrite(int channel, bool input, quint8 fn, const QByteArray& p)
{
    QByteArray& r = input ? inputs[channel] : outputs[channel];
    // Offsets of each function's field: output record, input record (-1 none).
    struct Field { int out, in, width; };
    // Functions without a field in this kind of record keep offset -1 and are skipped at the end.
    Field field{-1, -1, 0};
    switch (fn) {
    case 0x00: field = {0, -1, 4}; break;   // route mask
    case 0x01: field = {4, 0, 1}; break;    // mute
    case 0x02: field = {5, 1, 1}; break;    // phase
    case 0x03: field = {7, 2, 4}; break;    // gain
    case 0x04: field = {11, 6, 4}; break;   // delay
    case 0x05: field = {15, 10, 7}; break;  // high-pass
    case 0x06: field = {22, 17, 7}; break;  // low-pass
    case 0x07: field = {29, 24, 1}; break;  // EQ on/off
    case 0x30: field = {-1, 25, 1}; break;  // frequency type
    case 0x31: field = {6, -1, 1}; break;   // delay link group
    case 0x35:                              // name (output channels 1..8)
        if (!input && channel <= 8)
            put(channelNames, 20 * (channel - 1), p, 20);
        break;
    default:
        // 31 bands of six bytes: 0x26 is band 30, at 30 + 180 = 210 in an output record and 206 in
        // an input record, which fills either one exactly to its end.
        if (fn >= 0x08 && fn <= 0x26) {
            const int band = fn - 0x08;
            field = {30 + 6 * band, 26 + 6 * band, 6};
        }
        break;
    }
    const int offset = input ? field.in : field.out;
    if (offset >= 0)
        put(r, offset, p, field.width);
    return true;
}

QByteArray AmplifierState::channelBlock(int code, bool* known) const
{
    *known = true;
    if (code == 0)
        return system;
    if (code >= 1 && code <= OUTPUT_CHANNELS)
        return outputs[code];
    if (code >= 0x81 && code <= 0x80 + INPUT_CHANNELS)
        return inputs[code - 0x80];
    if (code == 0xC0)
        return echo;
    if (code == 0xC1)
        return reverb;
    if (code == 0xC2)
        return directVolume;
    *known = false;
    return QByteArray();
}

QByteArray AmplifierState::readData(const AmplifierFrame& f, int* channelCode) const
{
    *channelCode = -1;
    // Outside address byte 1 = 0 there are no blocks to read, so the last payload comes back, or
    // four zero bytes if there was none or it was empty.
    if (f.addressHi != 0x00) {
        const QByteArray last = lastWrite.value(key(f.addressHi, f.addressLo));
        return last.isEmpty() ? QByteArray(4, '\0') : last;
    }
    switch (f.addressLo) {
    case 0x04: {
        // A read without a payload asks for the system record. An unknown code gives an empty
        // block, but the code is still passed back for the reply's header.
        const int code = f.payload.isEmpty() ? 0 : quint8(f.payload[0]);
        bool known = false;
        const QByteArray block = channelBlock(code, &known);
        *channelCode = code;
        return block;
    }
    case 0x09: {
        QByteArray text = firmwareVersion.left(12);
        text.append(QByteArray(12 - text.size(), '\0'));
        return text;
    }
    case 0x15: {
        // Data bytes 3 to 6 repeat the master volume straight from the system record, so a volume
        // write shows in the next heartbeat.
        QByteArray beat(7, '\0');
        beat[1] = char(sourceState);
        beat[2] = char(highPrioritySource);
        std::memcpy(beat.data() + 3, system.constData() + 26, 4);
        return beat;
    }
    case 0x30: return auxVersion + '\0';
    case 0x37: return outputBandMasks;
    case 0x38: return inputBandMasks;
    case 0x5E: return modeNames;
    case 0x65: return channelNames;
    case 0xF0: return deviceInfo;
    default: {
        const QByteArray last = lastWrite.value(key(f.addressHi, f.addressLo));
        return last.isEmpty() ? QByteArray(4, '\0') : last;
    }
    }
}
