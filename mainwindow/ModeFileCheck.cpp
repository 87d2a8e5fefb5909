/*
 * Decides whether a file can be used as a mode file and words the result for the user. check reads
 * the file and passes the bytes to checkBytes, which stops at the first failed test; describe
 * turns that outcome into a message.
 */
#include "mainwindow/ModeFileCheck.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/OutputChannelRecord.h"
#include <QCoreApplication>
#include <QFile>
#include <cmath>

ModeFileCheck::Outcome ModeFileCheck::check(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CannotOpen;
    // One byte more than a mode file tells a longer file from a good one.
    return checkBytes(file.read(ModeFile::kSize + 1));
}

ModeFileCheck::Outcome ModeFileCheck::checkBytes(const QByteArray& bytes)
{
    // The exact size comes first, so the later steps work on a complete file. A short read ends
    // here too.
    if (bytes.size() != ModeFile::kSize)
        return WrongSize;
    if (!ModeFile::hasSignature(bytes))
        return WrongSignature;
    const ModeFile file(bytes);
    // Sources count from 0, while the channels below count from 1.
    for (int t = 0; t < ModeFile::kSourceCount; ++t)
        if (!std::isfinite(file.sourceVolume(t)))
            return NotANumber;
    for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
        const auto record = OutputChannelRecord::fromBytes(file.channelRecord(ch));
        // The record is tested for presence first, because it may hold nothing to call
        // floatsFinite on.
        if (!record || !record->floatsFinite())
            return NotANumber;
    }
    return Ok;
}

QString ModeFileCheck::describe(Outcome outcome, const QString& path)
{
    const char* text = nullptr;
    switch (outcome) {
    case Ok:
        return QString();
    case CannotOpen:
        // The macro only marks the text for the translation tools; the lookup happens in translate
        // below, and the path is filled in after it.
        text = QT_TRANSLATE_NOOP("ModeFileCheck", "The file %1 cannot be opened.");
        break;
    case WrongSize:
        text = QT_TRANSLATE_NOOP("ModeFileCheck", "The file %1 is not a mode file: its size is wrong.");
        break;
    case WrongSignature:
        text = QT_TRANSLATE_NOOP("ModeFileCheck", "The file %1 is not a mode file of this program.");
        break;
    case NotANumber:
        text = QT_TRANSLATE_NOOP("ModeFileCheck", "The file %1 is damaged: it holds values that are not numbers.");
        break;
    }
    return QCoreApplication::translate("ModeFileCheck", text).arg(path);
}
