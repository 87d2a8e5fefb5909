#pragma once

#include <QByteArray>

// Image of a preset ("mode") file: input source volumes and switches, the
// names of output channels 1..8 and their eight channel records. All
// multi-byte values are little-endian; floats are IEEE 754 single precision.
class ModeFile
{
public:
    static constexpr int kSize = 2397;
    static constexpr int kSignatureSize = 5;
    // The load check compares only this many signature bytes; the main
    // window compares all five before it asks for a load.
    static constexpr int kLoadCheckSize = 4;
    static constexpr int kSourceCount = 6;
    static constexpr int kChannelCount = 8;
    static constexpr int kNameSize = 20;
    static constexpr int kRecordSize = 216;

    static constexpr int kVolumeOffset = 5;
    static constexpr int kSwitchOffset = 29;
    static constexpr int kNameOffset = 35;
    static constexpr int kNamePadOffset = 195;
    static constexpr int kRecordOffset = 235;
    static constexpr int kTailOffset = 1963;

    // The program's fixed 5-byte data-file signature.
    static QByteArray signature();
    static bool hasSignature(const QByteArray &bytes);
    static bool passesLoadCheck(const QByteArray &bytes);

    // A zero image that carries the signature.
    ModeFile();
    // Wraps a file's bytes: shorter input is padded with zeros, longer cut.
    explicit ModeFile(const QByteArray &bytes);

    const QByteArray &image() const { return m_image; }
    // Every volume and every float of the eight channel records is a finite
    // number (the amplifier's own records are held to the same).
    bool valuesFinite() const;

    float sourceVolume(int index) const;
    void setSourceVolume(int index, float db);
    // Source index 1 has no switch: it reads 0 and cannot be set.
    quint8 sourceSwitch(int index) const;
    void setSourceSwitch(int index, quint8 on);
    // Channels 1..8.
    QByteArray channelName(int channel) const;
    void setChannelName(int channel, const QByteArray &name);
    QByteArray channelRecord(int channel) const;
    void setChannelRecord(int channel, const QByteArray &record);

    static int volumeOffset(int index) { return kVolumeOffset + 4 * index; }
    static int switchOffset(int index) { return kSwitchOffset + index; }
    static int nameOffset(int channel) { return kNameOffset + kNameSize * (channel - 1); }
    static int recordOffset(int channel) { return kRecordOffset + kRecordSize * (channel - 1); }

private:
    QByteArray m_image;
};
