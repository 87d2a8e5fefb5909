/*
 * Reads and writes whole files for the transfers. Writes go through QSaveFile, which replaces the
 * target only on commit; reads are bounded by a capacity and hand over the complete file or
 * nothing.
 */
#include "device/TransferFile.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>

bool TransferFile::writeFile(const QString& path, const char* data, int length)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "writeFile open failed" << path << file.errorString();
        return false;
    }
    // A length of zero skips the write but still commits, which leaves an empty file.
    if (length > 0 && file.write(data, length) != length) {
        qWarning() << "writeFile write failed" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning() << "writeFile commit failed" << path << file.errorString();
        return false;
    }
    return true;
}

bool TransferFile::writeFile(const QString& path, const QByteArray& data)
{
    return writeFile(path, data.constData(), data.size());
}

bool TransferFile::readFile(const QString& path, int capacity, QByteArray* out)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // One byte more than allowed tells an oversized file without trusting size().
    QByteArray bytes = file.read(qint64(capacity) + 1);
    // With capacity 12800, up to 12801 bytes are asked for: 12800 pass, 12801 are refused.
    if (file.error() != QFileDevice::NoError || bytes.size() > capacity)
        return false;
    *out = bytes;
    return true;
}
