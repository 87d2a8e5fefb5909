#pragma once

#include <QByteArray>

// One chunk of a whole-device archive transfer and the archive's layout:
// a 128-byte header, then six 8796-byte mode images moved in chunks of at
// most 240 bytes. Header on the wire: 16-bit start offset, length byte,
// 16-bit image size, mode number byte.
struct ArchiveChunk {
    static constexpr int kHeaderBytes = 6;
    static constexpr int kMaxLength = 240;
    static constexpr int kImageSize = 8796;
    static constexpr int kModeCount = 6;
    static constexpr int kFileHeader = 128;
    static constexpr int kDataSize = kModeCount * kImageSize;  // 52776
    static constexpr int kFileSize = kFileHeader + kDataSize;  // 52904
    // Where an export reply repeats the header and starts its data.
    static constexpr int kReplyHeaderAt = 7;
    static constexpr int kReplyDataAt = 13;

    int start = 0;
    int length = 0;
    int imageSize = kImageSize;
    int mode = 1;

    QByteArray header() const;
    static ArchiveChunk fromHeader(const char* bytes);
    // Offset of this chunk's first byte within the archive file.
    int fileOffset() const { return kFileHeader + (mode - 1) * kImageSize + start; }
    // Length of the chunk that starts at offset within a mode image.
    static int lengthAt(int offset) { return qMin(kMaxLength, kImageSize - offset); }
    // Chunks of one mode image: 36 of 240 bytes and one of 156.
    static int chunksPerImage() { return (kImageSize + kMaxLength - 1) / kMaxLength; }
};
