#pragma once
// Decodes a picture from outside bytes only when the size its header states
// is one the program can show: at most four times the 1200 x 700 design size
// each way. The size is read first; a picture past it, or one whose size
// cannot be read, is refused with a warning and never decoded.
#include <QByteArray>
#include <QImage>
#include <QSize>

class BoundedImageReader {
public:
    static constexpr int kMaxWidth = 4 * 1200;
    static constexpr int kMaxHeight = 4 * 700;
    // For Qt's own allocation guard where it has one: a 32-bit picture of
    // the largest size, with room to spare.
    static constexpr int kAllocationLimitMb = 64;

    enum Outcome { Decoded, Refused, Undecodable };

    // what names the picture in the warning.
    static QImage read(const QByteArray& bytes, const char* what, Outcome* outcome = nullptr);
    static bool fits(const QSize& size);
};
