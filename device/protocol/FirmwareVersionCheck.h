#pragma once
#include <QByteArray>
#include <QString>

class FirmwareVersionCheck {
public:
    // Version text of a version reply: reply bytes 7..18, cut at the first zero.
    static QByteArray versionText(const unsigned char* reply, int replyLength);
    // True when the amplifier's text occurs in the expected text (case-
    // sensitive). An empty text says nothing about the firmware: no match.
    static bool accepts(const QByteArray& version, const QString& expected);
};
