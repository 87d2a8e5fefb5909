#pragma once
// A whole archive file for the link tests: a zero header, then image bytes
// that differ from offset to offset, so a chunk in the wrong place shows.

#include <QByteArray>

namespace ArchiveFiles {

inline QByteArray patterned()
{
    QByteArray b(52904, '\0');
    for (int i = 128; i < b.size(); ++i)
        b[i] = char((i * 5 + i / 89) & 0xFF);
    return b;
}

}  // namespace ArchiveFiles
