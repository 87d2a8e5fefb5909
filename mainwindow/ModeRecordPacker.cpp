/*
 * Turns decibels, Q and hertz into the clamped codes of a band entry, and whole records and names
 * into bytes.
 */
#include "mainwindow/ModeRecordPacker.h"
#include "app/DeviceTextCodec.h"
#include "device/protocol/ModeFile.h"
#include <QtGlobal>
#include <cmath>
#include <cstring>

quint8 ModeRecordPacker::gainCode(float db)
{
    if (!std::isfinite(db))
        return 120;
    // The extra unit makes up for floats stored just below their decimal value: 2.3 truncates to
    // 22999, becomes 23000 and gives 143, where 22999 would give 142.
    const double n = std::trunc(double(db) * 10000.0);
    const double rounded = n > 0 ? n + 1 : n - 1;
    const double code = std::trunc(rounded / 1000.0) + 120.0;
    // Clamped while still a double, since 30 dB gives 420, which a quint8 cannot hold.
    return quint8(qBound(double(kMinGainCode), code, double(kMaxGainCode)));
}

quint8 ModeRecordPacker::qCode(float q)
{
    if (!std::isfinite(q))
        return kMinQCode;
    const double code = std::trunc((std::trunc(double(q) * 10000.0) + 1.0) / 1000.0);
    return quint8(qBound(double(kMinQCode), code, double(kMaxQCode)));
}

float ModeRecordPacker::outputFrequency(float hz)
{
    if (!std::isfinite(hz))
        return kMinFrequency;
    return qBound(kMinFrequency, hz, kMaxFrequency);
}

EqBandEntry ModeRecordPacker::band(float hz, float db, float q, bool outputRecord)
{
    EqBandEntry e;
    // Input records keep a finite frequency as it is, even outside the output limits.
    e.frequency = outputRecord ? outputFrequency(hz) : (std::isfinite(hz) ? hz : kMinFrequency);
    e.gainCode = gainCode(db);
    e.qCode = qCode(q);
    return e;
}

QByteArray ModeRecordPacker::toBytes(const OutputChannelRecord& record)
{
    // Copies the record's memory, so its member layout is the byte layout.
    return QByteArray(reinterpret_cast<const char*>(&record), OutputChannelRecord::kSize);
}

QByteArray ModeRecordPacker::toBytes(const InputChannelRecord& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), InputChannelRecord::kSize);
}

QByteArray ModeRecordPacker::deviceName(const QString& name)
{
    return DeviceTextCodec::encodeLimited(name, ModeFile::kNameSize);
}
