// Firmware packages (".fw") as a user may pick them: a package found valid
// only names code and constant data inside the file.
#include "device/FirmwarePackage.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"

const char* fuzzFirmwarePackage(const uint8_t* data, size_t size)
{
    FirmwarePackage p;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(qMin<size_t>(size, 1 << 20)));
    p.setBytes(bytes);
    const FirmwarePackage::Check check = p.validate();
    static const char* const names[] = {"valid", "not-loaded", "bad-magic", "package-outside",
                                        "boot-code-missing", "code-too-short"};
    if (check != FirmwarePackage::Valid)
        return names[int(check)];
    FUZZ_CHECK(p.codeStart() >= 0 && p.codeStart() + qint64(p.codeLength()) <= bytes.size());
    FUZZ_CHECK(p.constStart() >= 0 && p.constStart() + qint64(p.constLength()) <= bytes.size());
    FUZZ_CHECK(p.codeLength() > 0);
    const int blocks = FirmwarePackage::blockCount(p.codeLength());
    FUZZ_CHECK(p.block(p.codeStart() + qint64(blocks - 1) * FirmwarePackage::kBlockSize).size()
               == FirmwarePackage::kBlockSize);
    return "valid";
}
