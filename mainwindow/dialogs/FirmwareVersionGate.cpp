/*
 * Reads a version number out of a dash-separated text and compares it with the first version that
 * offers the gated settings.
 */
#include "mainwindow/dialogs/FirmwareVersionGate.h"

#include <QRegularExpression>
#include <QStringList>

int FirmwareVersionGate::versionNumber(const QString& versionText)
{
    // Empty parts are kept so that the version stays the third part even when an earlier one is
    // blank.
    const QStringList parts = versionText.split('-', Qt::KeepEmptyParts);
    if (parts.size() < 3)
        return -1;
    // The whole trailing number, so "V10.05" is 10.05 and not "0.05".
    static const QRegularExpression trailing(QStringLiteral("(\\d+)\\.(\\d+)\\s*$"));
    const QRegularExpressionMatch m = trailing.match(parts.at(2));
    if (!m.hasMatch())
        return -1;
    // Whole hundredths, counted exactly: "1.7" is 170, "1.649" is 164.
    bool ok = false;
    // The conversion fails on overflow, and the limit keeps major * 100 within an int.
    const int major = m.captured(1).toInt(&ok);
    if (!ok || major > 1000000)
        return -1;
    const int hundredths = (m.captured(2) + QStringLiteral("00")).left(2).toInt();
    return major * 100 + hundredths;
}

FirmwareVersionGate::Verdict FirmwareVersionGate::judge(const QString& versionText)
{
    // Separates a text without a version part from one with an unreadable number, whose -1 counts
    // as Closed.
    if (versionText.split('-', Qt::KeepEmptyParts).size() < 3)
        return NoVersionPart;
    return versionNumber(versionText) >= kFirstGatedVersion ? Open : Closed;
}
