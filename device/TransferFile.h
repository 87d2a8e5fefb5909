#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and writes of the transfers (mode files, archives,
// firmware images).
class TransferFile {
public:
    // Replaces the file atomically: a failed or interrupted write leaves the
    // old file in place. Logs and returns false on any failure.
    static bool writeFile(const QString& path, const char* data, int length);
    static bool writeFile(const QString& path, const QByteArray& data);

    // Reads the whole file. Refuses (false, *out untouched) a file that
    // cannot be opened or read or is longer than capacity.
    static bool readFile(const QString& path, int capacity, QByteArray* out);
};
