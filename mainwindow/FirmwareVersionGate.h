#pragma once
// Reads the amplifier's firmware number out of its version text
// ("<model>-<board>-V<major>.<minor>"): the newer settings are offered from
// 1.65 on.
#include <QString>

class FirmwareVersionGate {
public:
    static constexpr int kFirstGatedVersion = 165;

    // Fewer than three "-" parts: no version can be read.
    static bool hasVersionPart(const QString& firmwareText);
    // The number ending the third part, read as digits.digits, in hundredths
    // (V1.65 gives 165); 0 when the part does not end in such a number. The
    // whole trailing number counts, so V10.65 reads 1065.
    static int versionNumber(const QString& firmwareText);
    static bool isOpen(const QString& firmwareText)
    {
        return hasVersionPart(firmwareText) && versionNumber(firmwareText) >= kFirstGatedVersion;
    }
};
