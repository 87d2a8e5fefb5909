/*
 * Cuts the version text out of a raw reply and matches it against an expected text.
 */
#include "device/protocol/FirmwareVersionCheck.h"
#include "device/protocol/DeviceBytes.h"
#include <algorithm>

QByteArray FirmwareVersionCheck::versionText(const unsigned char* reply, int replyLength)
{
    constexpr int kOffset = 7;
    constexpr int kWidth = 12;
    // A 10-byte reply leaves 3 text bytes; one of 7 bytes or fewer clamps to 0.
    const int avail = std::clamp(replyLength - kOffset, 0, kWidth);
    if (!reply || avail == 0)
        return QByteArray();
    return DeviceBytes::zeroTerminated(reinterpret_cast<const char*>(reply) + kOffset, avail);
}

bool FirmwareVersionCheck::accepts(const QByteArray& version, const QString& expected)
{
    // QString::contains finds an empty string in any text, so an empty version has to be refused
    // first.
    if (version.isEmpty())
        return false;
    return expected.contains(QString::fromLatin1(version), Qt::CaseSensitive);
}
