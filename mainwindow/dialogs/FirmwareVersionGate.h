#pragma once
// Whether the amplifier's firmware offers the power-on delay and the
// Bluetooth PIN: read from the version text of its system record.
#include <QString>

class FirmwareVersionGate {
public:
    enum Verdict {
        NoVersionPart,  // fewer than three "-" parts: nothing to judge by
        Closed,
        Open
    };
    // First version that offers both settings, as major x 100 + minor.
    static constexpr int kFirstGatedVersion = 165;

    // The version as major x 100 + hundredths, read from the trailing
    // "digits.digits" of the third "-" part; -1 when there is no third part
    // or it does not end in such a number.
    static int versionNumber(const QString& versionText);
    static Verdict judge(const QString& versionText);
};
