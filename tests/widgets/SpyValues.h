#pragma once
// The first argument of every emission a spy recorded, as floats.
#include <QList>
#include <QSignalSpy>

inline QList<float> spyValues(const QSignalSpy& spy)
{
    QList<float> out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toFloat();
    return out;
}
