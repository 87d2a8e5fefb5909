// Writes the built-in default mode file (res/tr/Default_HLPF_data.dat).
// The values live here so they can be read and changed; the output is
// committed and a test checks that it is up to date.
// Usage: mkdefaultmode <output file>

#include "device/protocol/ModeFile.h"
#include "device/TransferFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cstdio>

namespace {

struct Filter { float hz; quint8 slope; quint8 family; };
struct Pair { Filter highPass; Filter lowPass; QList<int> oddRoute; QList<int> evenRoute; };

enum { Linkwitz = 0, Bessel = 1 };
const QList<int> kFrontRoute = {0, 8, 16, 20, 24};   // Hi-1, Low-1, BT-L, OPT-L, USB-L
const QList<int> kFrontRouteR = {1, 9, 17, 21, 25};
const QList<int> kMidRoute = {2, 8, 16, 20, 24};     // Hi-3 instead of Hi-1
const QList<int> kMidRouteR = {3, 9, 17, 21, 25};

const Pair kPairs[4] = {
    {{3500.0f, 4, Linkwitz}, {20000.0f, 0, Linkwitz}, kFrontRoute, kFrontRouteR},
    {{80.0f, 4, Linkwitz}, {3500.0f, 4, Linkwitz}, kMidRoute, kMidRouteR},
    {{20.0f, 4, Linkwitz}, {80.0f, 4, Linkwitz}, kFrontRoute, kFrontRouteR},
    {{20.0f, 4, Bessel}, {20000.0f, 4, Bessel}, {}, {}},
};

const char *const kNames[8] = {"Front L High", "Front R High", "Front L Low", "Front R Low",
                               "Subwoofer 1", "Subwoofer 2", "Rear L Full", "Rear R Full"};

const float kBands[31] = {20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
                          800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000,
                          12500, 16000, 20000};
const quint8 kGainCode0dB = 120;
const quint8 kQCode = 43;

// Output channel record layout: route mask, mute, phase, delay link, gain,
// delay, high-pass, low-pass, EQ flag, 31 bands.
void putFilter(QByteArray &r, int at, const Filter &f)
{
    qToLittleEndian<float>(f.hz, r.data() + at);
    r[at + 4] = char(f.slope);
    r[at + 5] = char(f.family);
    r[at + 6] = 0; // not bypassed
}

QByteArray record(const Pair &pair, bool odd)
{
    QByteArray r(ModeFile::kRecordSize, '\0');
    quint32 mask = 0;
    for (int bit : odd ? pair.oddRoute : pair.evenRoute)
        mask |= 1u << bit;
    qToLittleEndian<quint32>(mask, r.data());
    // mute, phase, delay link 0; gain 0 dB; delay 0 ms
    qToLittleEndian<float>(0.0f, r.data() + 7);
    qToLittleEndian<float>(0.0f, r.data() + 11);
    putFilter(r, 15, pair.highPass);
    putFilter(r, 22, pair.lowPass);
    r[29] = 0; // EQ flag
    for (int b = 0; b < 31; ++b) {
        const int at = 30 + 6 * b;
        qToLittleEndian<float>(kBands[b], r.data() + at);
        r[at + 4] = char(kGainCode0dB);
        r[at + 5] = char(kQCode);
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    ModeFile file;
    for (int i = 0; i < ModeFile::kSourceCount; ++i)
        file.setSourceVolume(i, 0.0f);
    file.setSourceSwitch(2, 1); // high level on, the others off
    for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
        file.setChannelName(ch, kNames[ch - 1]);
        file.setChannelRecord(ch, record(kPairs[(ch - 1) / 2], ch % 2 == 1));
    }
    if (!TransferFile::writeFile(QString::fromLocal8Bit(argv[1]), file.image()))
        return 1;
    return 0;
}
