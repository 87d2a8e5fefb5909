/*
 * Holds a preset file as one flat byte image and reads or writes its fields at computed offsets.
 * Both constructors bring the image to exactly kSize bytes; the accessors rely on that and check
 * only their index. An index out of range reads as zero or empty, and writing to it does nothing.
 * Setters must keep the image length, because every later field is found by its fixed offset.
 */
#include "device/protocol/ModeFile.h"

#include "device/protocol/DeviceBytes.h"
#include "device/protocol/OutputChannelRecord.h"

#include <QtEndian>
#include <cstring>

namespace {
// "DSPMF": defined only here; saving, the built-in default file and the load
// check all take it from signature().
const char kSignatureBytes[ModeFile::kSignatureSize] = {'D', 'S', 'P', 'M', 'F'};

bool validSource(int index) { return index >= 0 && index < ModeFile::kSourceCount; }
bool validChannel(int channel) { return channel >= 1 && channel <= ModeFile::kChannelCount; }
}

QByteArray ModeFile::signature()
{
    return QByteArray(kSignatureBytes, kSignatureSize);
}

bool ModeFile::hasSignature(const QByteArray &bytes)
{
    return bytes.size() >= kSignatureSize && bytes.left(kSignatureSize) == signature();
}

bool ModeFile::passesLoadCheck(const QByteArray &bytes)
{
    // Compares "DSPM" only, so bytes starting "DSPMX" pass here but fail hasSignature().
    return bytes.size() >= kLoadCheckSize && bytes.left(kLoadCheckSize) == signature().left(kLoadCheckSize);
}

ModeFile::ModeFile()
    : m_image(kSize, '\0')
{
    std::memcpy(m_image.data(), kSignatureBytes, kSignatureSize);
}

// Neither checks nor writes the signature: empty input gives an image of zeros, unlike the default
// constructor.
ModeFile::ModeFile(const QByteArray &bytes)
    : m_image(bytes.left(kSize))
{
    if (m_image.size() < kSize)
        m_image.append(QByteArray(kSize - m_image.size(), '\0'));
}

float ModeFile::sourceVolume(int index) const
{
    if (!validSource(index))
        return 0.0f;
    // Volumes start at 5, 9, ... 25, which are unaligned; qFromLittleEndian copes with that and
    // with the host's byte order.
    return qFromLittleEndian<float>(m_image.constData() + volumeOffset(index));
}

void ModeFile::setSourceVolume(int index, float db)
{
    if (validSource(index))
        qToLittleEndian<float>(db, m_image.data() + volumeOffset(index));
}

quint8 ModeFile::sourceSwitch(int index) const
{
    if (!validSource(index) || index == 1)
        return 0;
    return quint8(m_image.at(switchOffset(index)));
}

void ModeFile::setSourceSwitch(int index, quint8 on)
{
    if (validSource(index) && index != 1)
        m_image[switchOffset(index)] = char(on);
}

QByteArray ModeFile::channelName(int channel) const
{
    if (!validChannel(channel))
        return QByteArray();
    return m_image.mid(nameOffset(channel), kNameSize);
}

void ModeFile::setChannelName(int channel, const QByteArray &name)
{
    if (!validChannel(channel))
        return;
    // Zero-padded; a full 20-byte name keeps no terminator, as on the amplifier.
    QByteArray field = name.left(kNameSize);
    // A 5-byte name gets 15 zeros. Replacing the slot with fewer than 20 bytes would shrink the
    // image and shift all that follows.
    field.append(QByteArray(kNameSize - field.size(), '\0'));
    m_image.replace(nameOffset(channel), kNameSize, field);
}

QByteArray ModeFile::channelRecord(int channel) const
{
    if (!validChannel(channel))
        return QByteArray();
    return m_image.mid(recordOffset(channel), kRecordSize);
}

void ModeFile::setChannelRecord(int channel, const QByteArray &record)
{
    if (!validChannel(channel))
        return;
    QByteArray field = record.left(kRecordSize);
    // Padded for the same reason as a name: channel 2 must stay at 235 + 216 = 451.
    field.append(QByteArray(kRecordSize - field.size(), '\0'));
    m_image.replace(recordOffset(channel), kRecordSize, field);
}

bool ModeFile::valuesFinite() const
{
    // Source 1 has no switch, but its volume is checked like the others.
    for (int i = 0; i < kSourceCount; ++i)
        if (!DeviceBytes::finite(sourceVolume(i)))
            return false;
    for (int ch = 1; ch <= kChannelCount; ++ch)
        if (!OutputChannelRecord::fromBytes(channelRecord(ch)))
            return false;
    return true;
}
