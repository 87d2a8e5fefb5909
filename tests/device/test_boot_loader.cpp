// Boot-loader access and transfer against a simulated boot loader: search,
// the restart request, the order of command and data reports, progress,
// refused blocks and a vanishing device.
#include "FirmwareFiles.h"
#include "device/BootLoaderTransfer.h"
#include "device/FirmwarePackage.h"
#include "device/UpgradeHidDevice.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedBootLoader.h"
#include "tests/support/SimulatedHidBackend.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

using namespace FirmwareFiles;
using Kind = SimulatedBootLoader::Kind;

namespace {
// The simulated amplifier answers to these two ids: the restart request sent to them reaches it.
const quint16 kVendor = 0x5555;
const quint16 kProduct = 0x1234;

// Builds a package from part 2 with the code and, unless constBytes is negative, part 4 with the
// constants. The first 65536 bytes of the code body do not count as code to send: codeBytes = 5000
// makes a body of 70536 bytes, and the query then reports 5000.
FirmwarePackage packageOf(int codeBytes, int constBytes, quint32 word = 0x01020304)
{
    QList<QByteArray> parts{package(2, codeBody(65536 + codeBytes, 0x77))};
    if (constBytes >= 0)
        parts << package(4, constBody(word, constBytes));
    FirmwarePackage p;
    p.setBytes(fw(parts));
    return p;
}
}

class TestBootLoader : public QObject
{
    Q_OBJECT
    std::shared_ptr<SimulatedHidBackend> m_hid;
    QTemporaryDir m_dir;

private slots:
    // Runs before every test function and every data row, so each starts on a new backend with
    // nothing plugged in.
    void init() { m_hid = SimulatedHidBackend::install(); }
    void cleanup()
    {
        // Lets go of the fixture's own reference before the backend is uninstalled.
        m_hid.reset();
        SimulatedHidBackend::uninstall();
    }

    void findSkipsTheRunningAmplifier();
    void findTakesTheFirstBootLoader();
    void restartGoesOnlyToTheAmplifier();
    void reportOrder_data();
    void reportOrder();
    void queryCarriesLengths();
    void progressValues();
    void partialBlockTail();
    void refusedBlocksSayError();
    void lateRepliesAreWaitedFor();
    void silentBootLoader();
    void vanishingDeviceStops();
    void invalidPackageSendsNothing();
};

void TestBootLoader::findSkipsTheRunningAmplifier()
{
    m_hid->plugAmplifier();
    UpgradeHidDevice dev;
    QVERIFY(!dev.HID_FindDevices());
    QVERIFY(!dev.HID_OpenDevice());
    quint8 buf[256];
    // Filled beforehand so that the check below proves that the failed read cleared all 256 bytes
    // and left no stale data.
    std::memset(buf, 0xAB, sizeof buf);
    QVERIFY(!dev.HID_ReadReport(buf, 10));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 256), QByteArray(256, '\0'));
}

void TestBootLoader::findTakesTheFirstBootLoader()
{
    m_hid->plugAmplifier();
    // The ids differ from those of the second boot loader. What the two share is 0xFF00 and
    // 0xAA55, so the search must go by these and not by vendor or product, and it takes the one
    // plugged in first.
    const QString first = m_hid->plug(std::make_shared<SimulatedBootLoader>(), 0x1111, 0x2222, 0xFF00, 0xAA55);
    m_hid->plug(std::make_shared<SimulatedBootLoader>(), kVendor, kProduct, 0xFF00, 0xAA55);
    UpgradeHidDevice dev;
    QVERIFY(dev.HID_FindDevices());
    QCOMPARE(dev.path(), first);
    QVERIFY(dev.HID_OpenDevice());
    QVERIFY(dev.isOpen());
    dev.HID_CloseDevice();
    QVERIFY(!dev.isOpen());
    QVERIFY(UpgradeHidDevice::bootLoaderPresent());
}

void TestBootLoader::restartGoesOnlyToTheAmplifier()
{
    auto amp = m_hid->plugAmplifier();
    auto other = std::make_shared<SimulatedBootLoader>(); // records feature reports
    m_hid->plug(other, 0x1111, 0x2222, 0xFF00, 0x0001);    // another vendor's interface
    auto wrongUsage = std::make_shared<SimulatedBootLoader>();
    // Same vendor and product as the amplifier, but another usage, so matching ids alone must not
    // be enough for a restart request.
    m_hid->plug(wrongUsage, kVendor, kProduct, 0xFF00, 0x0002);
    // The return value is the number of interfaces that were sent the request: 1 here and 0 for
    // ids that nothing has.
    QCOMPARE(UpgradeHidDevice::requestBootLoader(kVendor, kProduct), 1);
    // The length is given because the report starts with a zero byte, which would otherwise end
    // the string.
    QCOMPARE(amp->featureReports(), QList<QByteArray>{QByteArray("\x00\x55", 2)});
    QCOMPARE(other->featureReportCount(), 0);
    QCOMPARE(wrongUsage->featureReportCount(), 0);
    QCOMPARE(UpgradeHidDevice::requestBootLoader(0, 0), 0);
}

void TestBootLoader::reportOrder_data()
{
    QTest::addColumn<bool>("code");
    QTest::addColumn<bool>("constant");
    QTest::newRow("both") << true << true;
    QTest::newRow("code") << true << false;
    QTest::newRow("constant") << false << true;
    QTest::newRow("neither") << false << false;
}

void TestBootLoader::reportOrder()
{
    QFETCH(bool, code);
    QFETCH(bool, constant);
    auto boot = std::make_shared<SimulatedBootLoader>();
    // The boot loader's answer to the query decides which phases run, whatever the package
    // contains.
    boot->setWanted(code, constant);
    m_hid->plug(boot, kVendor, 0x1235, 0xFF00, 0xAA55);
    FirmwarePackage p = packageOf(2 * 4096, 4096 + 10);
    UpgradeHidDevice dev;
    BootLoaderTransfer transfer(&dev, &p);
    QSignalSpy constDone(&transfer, &BootLoaderTransfer::evt_constantPhaseFinished);
    const BootLoaderTransfer::Result r = transfer.run();

    // The expected sequence is the query, each wanted phase with its start command and data, then
    // the finish. A block of 4096 bytes goes out as 16 reports of 256. The 4106 constant bytes
    // need two blocks, so each phase has 32 data reports, and both phases give 1 + 33 + 33 + 1 =
    // 68 reports.
    QList<Kind> expected{SimulatedBootLoader::Query};
    if (code) {
        expected << SimulatedBootLoader::CodeStart;
        for (int i = 0; i < 2 * 16; ++i)
            expected << SimulatedBootLoader::Data;
    }
    if (constant) {
        expected << SimulatedBootLoader::ConstStart;
        for (int i = 0; i < 2 * 16; ++i)
            expected << SimulatedBootLoader::Data;
    }
    expected << SimulatedBootLoader::Finish;
    QCOMPARE(boot->kinds(), expected);
    // "ok" is sent even when no phase was wanted, since nothing was refused.
    QCOMPARE(boot->finishFlag(), QByteArray("ok"));
    QCOMPARE(r.outcome, BootLoaderTransfer::Completed);
    QCOMPARE(r.codePhase, code);
    QCOMPARE(r.constPhase, constant);
    // The signal belongs to the constant phase and must not come when that phase is skipped.
    QCOMPARE(constDone.count(), constant ? 1 : 0);
    QCOMPARE(boot->code().size(), code ? 2 * 4096 : 0);
    if (code)
        QCOMPARE(boot->code(), p.bytes().mid(int(p.codeStart()), 2 * 4096));
    // Only the first 4106 bytes are compared, because the second block is filled up to 4096.
    if (constant)
        QCOMPARE(boot->constant().left(4096 + 10), p.bytes().mid(int(p.constStart()), 4096 + 10));
    QVERIFY(!dev.isOpen());
}

void TestBootLoader::queryCarriesLengths()
{
    auto boot = std::make_shared<SimulatedBootLoader>();
    boot->setWanted(false, false);
    m_hid->plug(boot, kVendor, 0x1235, 0xFF00, 0xAA55);
    FirmwarePackage p = packageOf(5000, 300, 0xCAFEF00D);
    UpgradeHidDevice dev;
    BootLoaderTransfer(&dev, &p).run();
    const QByteArray q = boot->reports().first().data;
    // Query layout: the command in bytes 0 to 3, zeros in 4 to 7, the code length from 8, the
    // constant length from 12, the constant word from 16 and one byte of the code body at 20. The
    // numbers are stored low byte first and the rest is zero.
    QCOMPARE(q.left(4), QByteArray("cxxx"));
    QCOMPARE(qFromLittleEndian<quint32>(q.constData() + 4), 0u);
    QCOMPARE(qFromLittleEndian<quint32>(q.constData() + 8), 5000u);
    QCOMPARE(qFromLittleEndian<quint32>(q.constData() + 12), 300u);
    QCOMPARE(qFromLittleEndian<quint32>(q.constData() + 16), 0xCAFEF00Du);
    QCOMPARE(quint8(q.at(20)), quint8(0x77));
    QCOMPARE(q.mid(21), QByteArray(256 - 21, '\0'));
    // "upinfo" keeps the query reply's other bytes.
    const QByteArray fin = boot->reports().last().data;
    QCOMPARE(fin.left(6), QByteArray("upinfo"));
    QCOMPARE(fin.mid(12, 4), q.mid(12, 4));
}

void TestBootLoader::progressValues()
{
    auto boot = std::make_shared<SimulatedBootLoader>();
    boot->setWanted(true, false);
    m_hid->plug(boot, kVendor, 0x1235, 0xFF00, 0xAA55);
    FirmwarePackage p = packageOf(3 * 4096, -1);
    UpgradeHidDevice dev;
    BootLoaderTransfer transfer(&dev, &p);
    // The copy must hold the same bytes that the boot loader received.
    transfer.setCodeCopyPath(m_dir.filePath("code.bin"));
    QSignalSpy progress(&transfer, &BootLoaderTransfer::evt_progress);
    transfer.run();
    QList<int> values;
    for (const QList<QVariant> &args : progress)
        values << args.at(0).toInt();
    // A 0 before the first block, then one value per block, cut to whole percent: 1 of 3 gives 33,
    // 2 of 3 gives 66.
    QCOMPARE(values, (QList<int>{0, 33, 66, 100}));
    QCOMPARE(boot->blocks(), 3);
    QFile copy(m_dir.filePath("code.bin"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), boot->code());
}

void TestBootLoader::partialBlockTail()
{
    auto boot = std::make_shared<SimulatedBootLoader>();
    boot->setWanted(true, false);
    m_hid->plug(boot, kVendor, 0x1235, 0xFF00, 0xAA55);
    // 5000 bytes are one full block and 904 bytes of a second, which is still sent whole.
    FirmwarePackage p = packageOf(5000, -1);
    UpgradeHidDevice dev;
    BootLoaderTransfer transfer(&dev, &p);
    QSignalSpy progress(&transfer, &BootLoaderTransfer::evt_progress);
    transfer.run();
    QCOMPARE(boot->blocks(), 2);
    const QByteArray sent = boot->code();
    QCOMPARE(sent.size(), 8192);
    QCOMPARE(sent.left(5000), p.bytes().mid(int(p.codeStart()), 5000));
    // The 3192 bytes after the code: the file's tail, then zeros.
    QCOMPARE(sent.mid(5000, 4), p.bytes().right(4));
    // 904 code bytes and the file's last 4 leave 4096 - 908 = 3188 bytes to fill with zeros.
    QCOMPARE(sent.mid(5004), QByteArray(8192 - 5004, '\0'));
    QCOMPARE(progress.first().at(0).toInt(), 0);
    QCOMPARE(progress.last().at(0).toInt(), 100);
}

void TestBootLoader::refusedBlocksSayError()
{
    auto boot = std::make_shared<SimulatedBootLoader>();
    // Two of the four blocks, one in each phase. A refusal does not stop the transfer: the
    // remaining blocks are still sent, and only the finish flag and the outcome tell of it.
    boot->refuseBlocks({1, 3});
    m_hid->plug(boot, kVendor, 0x1235, 0xFF00, 0xAA55);
    FirmwarePackage p = packageOf(2 * 4096, 2 * 4096);
    UpgradeHidDevice dev;
    BootLoaderTransfer transfer(&dev, &p);
    QSignalSpy constDone(&transfer, &BootLoaderTransfer::evt_constantPhaseFinished);
    const BootLoaderTransfer::Result r = transfer.run();
    QCOMPARE(r.refusedBlocks, 2);
    QCOMPARE(r.outcome, BootLoaderTransfer::BlocksRefused);
    QCOMPARE(boot->finishFlag(), QByteArray("er"));
    QCOMPARE(constDone.count(), 1);
    // The signal carries the refusals of both phases together, not just the one among the
    // constants.
    QCOMPARE(constDone.first().at(0).toInt(), 2);
    QCOMPARE(boot->blocks(), 4); // refused blocks are not sent again
}

void TestBootLoader::lateRepliesAreWaitedFor()
{
    auto boot = std::make_shared<SimulatedBootLoader>();
    // A reply that is not ready at first is no failure; compare silentBootLoader, where none comes
    // at all.
    boot->setNotReady(5);
    m_hid->plug(boot, kVendor, 0x1235, 0xFF00, 0xAA55);
    FirmwarePackage p = packageOf(4096, 100);
    UpgradeHidDevice dev;
    const BootLoaderTransfer::Result r = BootLoaderTransfer(&dev, &p).run();
    QCOMPARE(r.outcome, BootLoaderTransfer::Completed);
    QCOMPARE(boot->finishFlag(), QByteArray("ok"));
}

void TestBootLoader::silentBootLoader()
{
    auto boot = std::make_shared<SimulatedBootLoader>();
    boot->setSilent(true);
    m_hid->plug(boot, kVendor, 0x1235, 0xFF00, 0xAA55);
    FirmwarePackage p = packageOf(4096, 100);
    UpgradeHidDevice dev;
    const BootLoaderTransfer::Result r = BootLoaderTransfer(&dev, &p).run();
    QCOMPARE(r.outcome, BootLoaderTransfer::NoReply);
    // Without an answer to the query no phase starts, but the finish report is still sent.
    QCOMPARE(boot->kinds(), (QList<Kind>{SimulatedBootLoader::Query, SimulatedBootLoader::Finish}));
}

void TestBootLoader::vanishingDeviceStops()
{
    auto boot = std::make_shared<SimulatedBootLoader>();
    // Ten reports are the query, the code start and 8 of the 16 data reports of the first block,
    // so the device disappears in the middle of a block.
    boot->failWritesAfter(10);
    m_hid->plug(boot, kVendor, 0x1235, 0xFF00, 0xAA55);
    FirmwarePackage p = packageOf(4 * 4096, 4096);
    UpgradeHidDevice dev;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
    const BootLoaderTransfer::Result r = BootLoaderTransfer(&dev, &p).run();
    QCOMPARE(r.outcome, BootLoaderTransfer::DeviceLost);
    // No finish report follows a failed write, and the device is closed.
    QCOMPARE(boot->reports().size(), 10);
    QVERIFY(!dev.isOpen());
}

void TestBootLoader::invalidPackageSendsNothing()
{
    auto boot = std::make_shared<SimulatedBootLoader>();
    m_hid->plug(boot, kVendor, 0x1235, 0xFF00, 0xAA55);
    FirmwarePackage p;
    // The body is exactly 65536 bytes, which leaves no code to send. The package is turned down
    // before even the query goes out.
    p.setBytes(fw({package(2, codeBody(65536))}));
    UpgradeHidDevice dev;
    QCOMPARE(BootLoaderTransfer(&dev, &p).run().outcome, BootLoaderTransfer::InvalidPackage);
    QVERIFY(boot->reports().isEmpty());
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestBootLoader)
#include "test_boot_loader.moc"
