// Boot-loader firmware package: loading limits, validation and block slicing.
#include "FirmwareFiles.h"
#include "device/FirmwarePackage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace FirmwareFiles;

// Feeds firmware images built in memory, or files in a temporary directory, to FirmwarePackage and
// checks what it accepts and which offsets, lengths and blocks it reports. Bytes enter through
// setBytes() or load(), validate() then judges them, and the field and block checks run after it
// has returned Valid. Test methods with a _data partner run once per row of it. Each run makes its
// own FirmwarePackage, so no state passes between them.
class TestFirmwarePackage : public QObject
{
    Q_OBJECT
private slots:
    void validation_data();
    void validation();
    void fieldsOfValidPackage();
    void lastPackageOfATypeCounts();
    void sizeLimit_data();
    void sizeLimit();
    void blocksPadFromFileThenZeros();
};

void TestFirmwarePackage::validation_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("check");
    const QByteArray code = package(2, codeBody(65536 + 5000));
    QTest::newRow("valid") << fw({package(1, "xx"), code, package(4, constBody(9, 100))})
                           << int(FirmwarePackage::Valid);
    QTest::newRow("code only") << fw({code}) << int(FirmwarePackage::Valid);
    QTest::newRow("empty") << QByteArray() << int(FirmwarePackage::NotLoaded);
    // The package behind the header is a good one and the count byte is 1, so the result hangs on
    // the first four bytes.
    QTest::newRow("magic") << QByteArray("MVO\x13\x01") + code << int(FirmwarePackage::BadMagic);
    QTest::newRow("three bytes") << QByteArray("MVO") << int(FirmwarePackage::BadMagic);
    QTest::newRow("no code") << fw({package(4, constBody(1, 10))}) << int(FirmwarePackage::CodeTooShort);
    // The bound is exclusive: the first 65536 bytes don't count as code length, so a body of
    // exactly that size leaves nothing to send.
    QTest::newRow("code 65536") << fw({package(2, codeBody(65536))}) << int(FirmwarePackage::CodeTooShort);
    QTest::newRow("boot word") << fw({package(2, codeBody(70000, 0, false))})
                               << int(FirmwarePackage::BootCodeMissing);
    QByteArray cut = fw({code});
    cut.chop(4 + 10); // the code package now runs past the end
    QTest::newRow("truncated") << cut << int(FirmwarePackage::PackageOutside);
    QByteArray count = fw({code});
    count[4] = 2; // claims a package that is not there
    QTest::newRow("count") << count << int(FirmwarePackage::PackageOutside);
    QByteArray huge = fw({package(1, "abc")});
    // The length field sits at 6, after the 5-byte header and the type byte. Read as a signed
    // 32-bit number this value is -16, which would put the package's end before its start.
    qToLittleEndian<quint32>(0xFFFFFFF0u, huge.data() + 6);
    QTest::newRow("length wraps") << huge << int(FirmwarePackage::PackageOutside);
}

void TestFirmwarePackage::validation()
{
    QFETCH(QByteArray, file);
    QFETCH(int, check);
    FirmwarePackage p;
    p.setBytes(file);
    QCOMPARE(int(p.validate()), check);
    if (check != FirmwarePackage::Valid)
        QCOMPARE(p.codeLength(), 0u);
}

void TestFirmwarePackage::fieldsOfValidPackage()
{
    // An unrelated package in front shifts everything after it, so fixed offsets would fail the
    // start checks below.
    const QByteArray first = package(3, "skip me");
    const QByteArray code = package(2, codeBody(65536 + 12288, 0xC3));
    const QByteArray file = fw({first, code, package(4, constBody(0xA1B2C3D4, 777))});
    FirmwarePackage p;
    p.setBytes(file);
    QCOMPARE(p.validate(), FirmwarePackage::Valid);
    QCOMPARE(p.codeLength(), 12288u);
    QCOMPARE(p.constLength(), 777u);
    QCOMPARE(p.constWord(), 0xA1B2C3D4u);
    QCOMPARE(p.flagByte(), quint8(0xC3));
    const int codePkg = 5 + first.size();
    // The 9 bytes are type (1), length (4) and a 4-byte field opening the body; the 65536 bytes
    // after them are skipped too.
    QCOMPARE(p.codeStart(), qint64(codePkg + 9 + 65536));
    QCOMPARE(p.constStart(), qint64(codePkg + code.size() + 9));
    QCOMPARE(file.mid(int(p.codeStart()), 16), codeBody(65536 + 12288, 0xC3).mid(4 + 65536, 16));
    QCOMPARE(FirmwarePackage::blockCount(p.codeLength()), 3);
    // A partial block counts as a whole one: 5000 bytes are 4096 plus 904, hence 2.
    QCOMPARE(FirmwarePackage::blockCount(5000), 2);
    QCOMPARE(FirmwarePackage::blockCount(0), 0);
}

void TestFirmwarePackage::lastPackageOfATypeCounts()
{
    FirmwarePackage p;
    p.setBytes(fw({package(4, constBody(1, 10)), package(2, codeBody(70000)),
                   package(2, codeBody(80000)), package(4, constBody(2, 20))}));
    QCOMPARE(p.validate(), FirmwarePackage::Valid);
    QCOMPARE(p.codeLength(), quint32(80000 - 65536));
    QCOMPARE(p.constWord(), 2u);
    QCOMPARE(p.constLength(), 20u);
}

void TestFirmwarePackage::sizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("status");
    QTest::newRow("limit") << 8388608 << int(FirmwarePackage::LoadOk);
    QTest::newRow("over") << 8388609 << int(FirmwarePackage::LoadTooLarge);
    // Loading judges size, not content: two bytes load although they can't hold the magic.
    QTest::newRow("tiny") << 2 << int(FirmwarePackage::LoadOk);
}

void TestFirmwarePackage::sizeLimit()
{
    QFETCH(int, size);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString path = dir.filePath("f.fw");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(size));
    }
    FirmwarePackage p;
    QCOMPARE(int(p.load(path)), status);
    QCOMPARE(p.isLoaded(), status == FirmwarePackage::LoadOk);
    // A failed load also drops what the earlier load had stored, so stale bytes can't be used.
    QCOMPARE(int(p.load(dir.filePath("absent.fw"))), int(FirmwarePackage::LoadUnreadable));
    QVERIFY(!p.isLoaded());
}

void TestFirmwarePackage::blocksPadFromFileThenZeros()
{
    const QByteArray file = fw({package(2, codeBody(65536 + 5000))});
    FirmwarePackage p;
    p.setBytes(file);
    QCOMPARE(p.validate(), FirmwarePackage::Valid);
    // block() takes an offset into the file, not into the code, hence codeStart() is added.
    const QByteArray second = p.block(p.codeStart() + 4096);
    QCOMPARE(second.size(), 4096);
    // 904 code bytes, then the file's tail (CRC and spare bytes), then zeros.
    QCOMPARE(second.left(904 + 4), file.mid(int(p.codeStart()) + 4096, 908));
    QCOMPARE(second.mid(908), QByteArray(4096 - 908, '\0'));
}

QTEST_GUILESS_MAIN(TestFirmwarePackage)
#include "test_firmware_package.moc"
