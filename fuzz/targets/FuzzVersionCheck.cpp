// The firmware version reply and its check against the expected text: the
// text taken is at most 12 bytes from reply byte 7, cut at the first zero, and
// only a non-empty text that the expected one contains is accepted.
#include "device/protocol/FirmwareVersionCheck.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

const char* fuzzVersionCheck(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const QString expected = QString::fromLatin1(in.piece());
    const QByteArray reply = in.rest();
    const auto* bytes = reinterpret_cast<const unsigned char*>(reply.constData());
    const QByteArray text = FirmwareVersionCheck::versionText(bytes, reply.size());
    FUZZ_CHECK(text.size() <= 12);
    FUZZ_CHECK(!text.contains('\0'));
    FUZZ_CHECK(reply.mid(7, text.size()) == text);
    // The text ends at a zero byte, at byte 19 or at the reply's end.
    const int end = 7 + text.size();
    FUZZ_CHECK(text.size() == 12 || end >= reply.size() || reply.at(end) == '\0');
    const bool accepted = FirmwareVersionCheck::accepts(text, expected);
    FUZZ_CHECK(!accepted || (!text.isEmpty() && expected.contains(QString::fromLatin1(text))));
    FUZZ_CHECK(text.isEmpty() || FirmwareVersionCheck::accepts(text, QString::fromLatin1(text)));
    return accepted ? "accepted" : "refused";
}
