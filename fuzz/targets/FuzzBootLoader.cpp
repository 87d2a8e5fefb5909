// The boot loader's replies during an update, taken from the input (one
// 256-byte reply per read; zeros once the input ends): the transfer sends
// what was asked for, counts a refusal for every block not acknowledged and
// calls it complete only when none was refused.
#include "device/BootLoaderTransfer.h"
#include "device/FirmwarePackage.h"
#include "device/UpgradeHidDevice.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "tests/support/SimulatedHidBackend.h"
#include "tests/support/SimulatedHidEndpoint.h"

#include <QtEndian>
#include <cstring>
#include <memory>

namespace {
class ScriptedBootLoader : public SimulatedHidEndpoint {
public:
    explicit ScriptedBootLoader(FuzzInput* in) : m_in(in) {}
    int outputReport(const quint8* data, int length) override
    {
        ++reports;
        if (length >= 9 && std::memcmp(data + 1, "upinfo", 6) == 0)
            finish = QByteArray(reinterpret_cast<const char*>(data) + 9, 2);
        return length;
    }
    int getInputReport(quint8* data, int length) override
    {
        ++reads;
        std::memset(data, 0, size_t(length));
        const QByteArray reply = m_in->take(8);
        // Bytes 8 and 9 decide; the rest of the reply stays as the input has it.
        std::memcpy(data + 1, reply.constData(), size_t(qMin(reply.size(), length - 1)));
        if (length > 10) {
            data[9] = m_in->byte();
            data[10] = m_in->byte();
        }
        return length;
    }
    int readInputReport(quint8* data, int length, int) override { return getInputReport(data, length); }
    int reports = 0;
    int reads = 0;
    QByteArray finish;

private:
    FuzzInput* m_in;
};

QByteArray package()
{
    auto u32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian<quint32>(v, b.data());
        return b;
    };
    QByteArray code(4 + 65536 + 5000, '\x11');
    code.replace(4 + 0xE0, 4, QByteArray(4, '\0'));
    QByteArray konst = u32(7) + QByteArray(300, '\x22');
    QByteArray fw("\x4D\x56\x4F\x12", 4);
    fw += char(2);
    fw += char(2) + u32(quint32(code.size())) + code;
    fw += char(4) + u32(quint32(konst.size())) + konst;
    fw += QByteArray(4, '\0');
    return fw;
}
}

const char* fuzzBootLoader(const uint8_t* data, size_t size)
{
    static std::shared_ptr<SimulatedHidBackend> backend = SimulatedHidBackend::install();
    FuzzInput in(data, size);
    auto boot = std::make_shared<ScriptedBootLoader>(&in);
    backend->plug(boot, 0x5555, 0x1235, 0xFF00, 0xAA55);
    FirmwarePackage pkg;
    pkg.setBytes(package());
    FUZZ_CHECK(pkg.validate() == FirmwarePackage::Valid);
    UpgradeHidDevice hid;
    BootLoaderTransfer transfer(&hid, &pkg);
    const BootLoaderTransfer::Result r = transfer.run();
    backend->unplug(boot);

    const int codeBlocks = FirmwarePackage::blockCount(pkg.codeLength());
    const int constBlocks = FirmwarePackage::blockCount(pkg.constLength());
    const int blocks = (r.codePhase ? codeBlocks : 0) + (r.constPhase ? constBlocks : 0);
    FUZZ_CHECK(r.refusedBlocks >= 0 && r.refusedBlocks <= blocks);
    // The query, each phase's start and 16 reports a block, then the finish.
    FUZZ_CHECK(boot->reports == 1 + (r.codePhase ? 1 : 0) + (r.constPhase ? 1 : 0) + 16 * blocks + 1);
    FUZZ_CHECK(boot->reads == 1 + blocks);
    FUZZ_CHECK(boot->finish == (r.refusedBlocks ? QByteArray("er") : QByteArray("ok")));
    switch (r.outcome) {
    case BootLoaderTransfer::Completed:
        FUZZ_CHECK(r.refusedBlocks == 0);
        return "completed";
    case BootLoaderTransfer::BlocksRefused:
        FUZZ_CHECK(r.refusedBlocks > 0);
        return "refused";
    default:
        FUZZ_CHECK(false);
        return "other";
    }
}
