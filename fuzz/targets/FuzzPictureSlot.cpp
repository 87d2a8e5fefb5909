// The embedded picture slot of the EQ graph as an outside tool may have
// written it: the picture is the declared length of bytes, or nothing.
#include "eq/EmbeddedCurveBackgroundSlot.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"

#include <QtEndian>
#include <cstring>

const char* fuzzPictureSlot(const uint8_t* data, size_t size)
{
    const QByteArray picture = curveBackgroundPicture(data, size);
    FUZZ_CHECK(size_t(picture.size()) <= (size > 10 ? size - 10 : 0));
    if (picture.isEmpty())
        return "empty";
    FUZZ_CHECK(size >= 10);
    const qint32 length = qFromLittleEndian<qint32>(data + kCurveBackgroundMarkerSize);
    FUZZ_CHECK(length == picture.size() && length <= kCurveBackgroundAreaSize);
    FUZZ_CHECK(std::memcmp(picture.constData(), data + 10, size_t(length)) == 0);
    return "picture";
}
