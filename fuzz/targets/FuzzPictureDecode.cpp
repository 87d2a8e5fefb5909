// A picture from outside bytes (the EQ background and logo slots): its size is
// read from the header before anything is decoded, and only a picture within
// the bounds comes back.
#include "eq/BoundedImageReader.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"

const char* fuzzPictureDecode(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    BoundedImageReader::Outcome outcome = BoundedImageReader::Undecodable;
    const QImage image = BoundedImageReader::read(bytes, "fuzzed picture", &outcome);
    switch (outcome) {
    case BoundedImageReader::Decoded:
        FUZZ_CHECK(!image.isNull());
        FUZZ_CHECK(BoundedImageReader::fits(image.size()));
        return "decoded";
    case BoundedImageReader::Refused:
        FUZZ_CHECK(image.isNull());
        return "refused";
    case BoundedImageReader::Undecodable:
        FUZZ_CHECK(image.isNull());
        return "undecodable";
    }
    FUZZ_CHECK(false);
    return "";
}
