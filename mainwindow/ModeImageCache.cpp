/*
 * Keeps one byte image per view and copies fixed-size records in and out by offset; clear gives an
 * image its full length and signature, which those offsets rely on.
 */
#include "mainwindow/ModeImageCache.h"
#include "device/protocol/ModeFile.h"
#include <cstring>

namespace {
int recordSize(bool inputView)
{
    return inputView ? ModeImageCache::kInputRecordSize : ModeImageCache::kOutputRecordSize;
}
}

ModeImageCache::ModeImageCache()
{
    clear(false);
    clear(true);
    // clear(false) above has just raised the flag, so a new cache has to lower it again.
    m_outputFilled = false;
}

void ModeImageCache::clear(bool inputView)
{
    QByteArray& image = inputView ? m_input : m_output;
    image = QByteArray(inputView ? kInputImageSize : kOutputImageSize, '\0');
    std::memcpy(image.data(), ModeFile::signature().constData(), ModeFile::kSignatureSize);
    if (!inputView)
        m_outputFilled = true;
}

bool ModeImageCache::setRecord(bool inputView, int channel, const QByteArray& record)
{
    const int size = recordSize(inputView);
    if (channel < 1 || channel > kChannels || record.size() != size)
        return false;
    QByteArray& image = inputView ? m_input : m_output;
    // Channels count from 1: output channel 2 starts at 5 + 216 = 221. The size check above keeps
    // the copy inside the image.
    std::memcpy(image.data() + ModeFile::kSignatureSize + size * (channel - 1), record.constData(), size);
    return true;
}

QByteArray ModeImageCache::record(bool inputView, int channel) const
{
    if (channel < 1 || channel > kChannels)
        return QByteArray();
    const int size = recordSize(inputView);
    return (inputView ? m_input : m_output).mid(ModeFile::kSignatureSize + size * (channel - 1), size);
}
