#pragma once
// The amplifier's system record (channel code 0 of the channel-data read).
#include <QByteArray>
#include <cstdint>
#include <optional>

#pragma pack(push, 1)
struct RV279SystemData {
    uint8_t reserved0[6] = {};
    uint8_t currentPreset = 0;          // 1..6
    char Fireware_Version[18] = {};     // zero-padded text
    uint8_t powerOnDelay = 0;           // 0..20; also the delay page's display unit
    float masterVolume = 0;             // dB
    uint8_t masterMute = 0;
    uint8_t reserved31 = 0;
    float sourceVolumes[6] = {};        // dB, by SourceType 0..5
    float extraVolume = 0;              // seventh float of the row, kept by the title bar
    uint8_t reserved60[3] = {};
    uint8_t sourceSwitches[6] = {};     // by SourceType 0..5
    uint8_t HC4052_InputSel = 0;
    uint16_t links[16] = {};            // link1..link8 are the first eight
    uint8_t reserved102 = 0;
    uint8_t titleByte = 0;              // kept by the title bar
    uint8_t reserved104[37] = {};
    uint8_t sensitivity = 0;            // 0 = 6 V, 1 = 20 V, 2 = 36 V
    uint8_t BluetoothPINFlag = 0;
    char bluetoothPin[4] = {};
    uint8_t reserved147[2] = {};

    static constexpr int kSize = 149;

    // None when short or when a float that is shown (master volume, source
    // volumes of types 0, 2..5) is not a number; the floats nothing reads
    // (source type 1, the seventh volume) read 0 when they are not numbers.
    static std::optional<RV279SystemData> fromBytes(const QByteArray& bytes);
    // The shown floats are all numbers.
    bool floatsFinite() const;

    QByteArray firmwareVersionText() const;
    int powerOnDelayValue() const { return powerOnDelay > 20 ? 0 : powerOnDelay; }
    int sensitivityValue() const { return sensitivity > 2 ? 1 : sensitivity; }
};
#pragma pack(pop)
static_assert(sizeof(RV279SystemData) == RV279SystemData::kSize, "system record layout");
