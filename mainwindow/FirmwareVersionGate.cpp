/*
 * Splits a firmware text at its dashes and turns the number ending the third part into hundredths,
 * with 0 meaning unreadable.
 */
#include "mainwindow/FirmwareVersionGate.h"

#include <QRegularExpression>
#include <QStringList>

bool FirmwareVersionGate::hasVersionPart(const QString& firmwareText)
{
    return firmwareText.split(QLatin1Char('-'), Qt::KeepEmptyParts).size() >= 3;
}

int FirmwareVersionGate::versionNumber(const QString& firmwareText)
{
    const QStringList parts = firmwareText.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (parts.size() < 3)
        return 0;
    // Anchored at the end only, so any text may precede the digits. V1.7 gives 1.7 and so 170.
    static const QRegularExpression trailing(QStringLiteral("(\\d+)\\.(\\d+)$"));
    const QRegularExpressionMatch m = trailing.match(parts.at(2));
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double v = (m.captured(1) + QLatin1Char('.') + m.captured(2)).toDouble(&ok);
    // Keeps the product with 100 within the range of int.
    if (!ok || v > 1e6)
        return 0;
    // A little over half a hundredth, so 1.65 stored as 1.6499... reads 165.
    return int((v + 0.004) * 100);
}
