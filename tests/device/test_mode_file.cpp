// Mode file image: byte layout, the save path and the built-in default file.
#include "device/protocol/ModeFile.h"
#include "device/TransferFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {
// Reads four bytes as little-endian whatever the host order. The fields are packed, so the offset
// may be unaligned, which qFromLittleEndian accepts. Nothing checks the bounds here: callers
// compare the array's size first.
float floatAt(const QByteArray &b, int at) { return qFromLittleEndian<float>(b.constData() + at); }
quint32 u32At(const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint8 byteAt(const QByteArray &b, int at) { return quint8(b.at(at)); }
// The range is half open, from inclusive and to exclusive. An empty range counts as zero, which
// wrapPadsAndCuts relies on when no padding is left to look at.
bool allZero(const QByteArray &b, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (b.at(i) != 0)
            return false;
    return true;
}
// A file that can't be opened comes back as an empty array, so the caller's size or content
// comparison fails instead of passing unnoticed.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

// Each case builds its own ModeFile and temporary directory, so the cases share no state and can
// run in any order. A slot ending in _data supplies the rows for the slot of the same name without
// the suffix.
class TestModeFile : public QObject
{
    Q_OBJECT
private slots:
    void savedLayoutFieldByField();
    void nameLongerThanFieldIsCut();
    void wrapPadsAndCuts_data();
    void wrapPadsAndCuts();
    void loadCheckComparesFourBytes_data();
    void loadCheckComparesFourBytes();
    void saveReplacesWholeFile();
    void failedSaveKeepsOldFile();
    void readRefusesOversizedFile();
    void defaultFileHeader();
    void defaultFileRecords_data();
    void defaultFileRecords();
};

// Gives the fields distinguishable values, saves through TransferFile and checks the bytes read
// back against fixed offsets, so a moved field shows up as a mismatch at its old place.
void TestModeFile::savedLayoutFieldByField()
{
    ModeFile file;
    for (int i = 0; i < 6; ++i)
        file.setSourceVolume(i, -1.5f * (i + 1));
    file.setSourceSwitch(0, 1);
    file.setSourceSwitch(1, 1); // index 1 has no switch
    file.setSourceSwitch(3, 1);
    // A switch value other than 0 or 1 is stored as given: byte 34 must read 7 below.
    file.setSourceSwitch(5, 7);
    for (int ch = 1; ch <= 8; ++ch) {
        file.setChannelName(ch, QByteArray("Out ") + QByteArray::number(ch));
        // Each record is filled with its own byte, 0x11 for channel 1 up to 0x18 for channel 8, so
        // swapped or shifted records can't compare equal.
        file.setChannelRecord(ch, QByteArray(216, char(0x10 + ch)));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.dat");
    QVERIFY(TransferFile::writeFile(path, file.image()));
    const QByteArray b = readAll(path);

    QCOMPARE(b.size(), 2397);
    QCOMPARE(b.left(5), ModeFile::signature());
    QCOMPARE(ModeFile::signature().size(), 5);
    // Six floats follow the five signature bytes, at 5, 9, 13, 17, 21 and 25; they end at 28, just
    // before the switch bytes.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(floatAt(b, 5 + 4 * i), -1.5f * (i + 1));
    QCOMPARE(byteAt(b, 29), quint8(1));
    QCOMPARE(byteAt(b, 30), quint8(0));
    QCOMPARE(byteAt(b, 31), quint8(0));
    QCOMPARE(byteAt(b, 32), quint8(1));
    QCOMPARE(byteAt(b, 33), quint8(0));
    QCOMPARE(byteAt(b, 34), quint8(7));
    // Channels count from 1, hence the ch - 1. For channel 8 the name starts at 35 + 140 = 175 and
    // the record at 235 + 1512 = 1747, ending at 1962.
    for (int ch = 1; ch <= 8; ++ch) {
        const QByteArray name = b.mid(35 + 20 * (ch - 1), 20);
        QCOMPARE(name.left(5), QByteArray("Out ") + QByteArray::number(ch));
        QVERIFY(allZero(name, 5, 20));
        QCOMPARE(b.mid(235 + 216 * (ch - 1), 216), QByteArray(216, char(0x10 + ch)));
    }
    // The 40 bytes between the last name and the first record, and the 434 after the last record,
    // belong to no field set here and must stay zero.
    QVERIFY(allZero(b, 195, 235));
    QVERIFY(allZero(b, 1963, 2397));
}

void TestModeFile::nameLongerThanFieldIsCut()
{
    ModeFile file;
    // Channel 2's name occupies bytes 55 to 74. Thirty characters written uncut would run ten
    // bytes into channel 3's field, which starts at 75.
    file.setChannelName(2, QByteArray(30, 'x'));
    QCOMPARE(file.image().mid(55, 20), QByteArray(20, 'x'));
    QCOMPARE(byteAt(file.image(), 75), quint8(0)); // channel 3 untouched
    file.setChannelName(9, "nine");                  // no ninth channel
    QCOMPARE(file.image().size(), 2397);
}

void TestModeFile::wrapPadsAndCuts_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("short") << 100;
    QTest::newRow("exact") << 2397;
    QTest::newRow("long") << 3000;
}

void TestModeFile::wrapPadsAndCuts()
{
    QFETCH(int, length);
    const ModeFile file(QByteArray(length, '\x5a'));
    QCOMPARE(file.image().size(), 2397);
    // For length 100 the bytes from 100 on must be zero padding. For 2397 and 3000 kept is 2397,
    // so the zero check covers an empty range and the comparison covers the whole image.
    const int kept = qMin(length, 2397);
    QCOMPARE(file.image().left(kept), QByteArray(kept, '\x5a'));
    QVERIFY(allZero(file.image(), kept, 2397));
}

void TestModeFile::loadCheckComparesFourBytes_data()
{
    QTest::addColumn<int>("changedByte");
    QTest::addColumn<bool>("loadCheck");
    QTest::addColumn<bool>("fullSignature");
    QTest::newRow("intact") << -1 << true << true;
    QTest::newRow("first") << 0 << false << false;
    QTest::newRow("fourth") << 3 << false << false;
    // The fifth byte is where the two checks part: passesLoadCheck still accepts the image, while
    // hasSignature, which covers all five bytes, refuses it.
    QTest::newRow("fifth") << 4 << true << false;
}

void TestModeFile::loadCheckComparesFourBytes()
{
    QFETCH(int, changedByte);
    QFETCH(bool, loadCheck);
    QFETCH(bool, fullSignature);
    QByteArray image = ModeFile().image();
    // Flipping one bit guarantees that the byte differs from the original, whatever its value; -1
    // leaves the image intact.
    if (changedByte >= 0)
        image[changedByte] = char(image.at(changedByte) ^ 0x20);
    QCOMPARE(ModeFile::passesLoadCheck(image), loadCheck);
    QCOMPARE(ModeFile::hasSignature(image), fullSignature);
}

void TestModeFile::saveReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("m.dat");
    // The first file is longer than an image, so a save that overwrote without truncating would
    // leave 2603 old bytes at the end.
    QVERIFY(TransferFile::writeFile(path, QByteArray(5000, 'o')));
    QVERIFY(TransferFile::writeFile(path, ModeFile().image()));
    QCOMPARE(readAll(path), ModeFile().image());
}

void TestModeFile::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    // The target is a directory holding a file: the save must fail and leave both.
    const QString path = dir.filePath("taken");
    QVERIFY(QDir(dir.path()).mkdir("taken"));
    QVERIFY(TransferFile::writeFile(path + "/inner.dat", QByteArray("old")));
    // Must come before the call that warns, and covers one message, so it is repeated for the
    // second failure. The test also fails if the expected warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("writeFile"));
    QVERIFY(!TransferFile::writeFile(path, ModeFile().image()));
    QCOMPARE(readAll(path + "/inner.dat"), QByteArray("old"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("writeFile"));
    QVERIFY(!TransferFile::writeFile(dir.filePath("missing/dir/m.dat"), ModeFile().image()));
}

void TestModeFile::readRefusesOversizedFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.dat");
    QVERIFY(TransferFile::writeFile(path, QByteArray(2398, 'r')));
    QByteArray out("untouched");
    // A refused read must leave the caller's buffer as it was. The limit is inclusive: 2398 bytes
    // are refused at 2397 and accepted at 2398.
    QVERIFY(!TransferFile::readFile(path, 2397, &out));
    QCOMPARE(out, QByteArray("untouched"));
    QVERIFY(TransferFile::readFile(path, 2398, &out));
    QCOMPARE(out.size(), 2398);
    QVERIFY(!TransferFile::readFile(dir.filePath("absent"), 10, &out));
    QVERIFY(!TransferFile::readFile(QString(), 10, &out));
}

void TestModeFile::defaultFileHeader()
{
    const QByteArray b = readAll(":/res/tr/Default_HLPF_data.dat");
    // The path is a Qt resource, so it must be built into the test binary. If it is absent the
    // size is 0 and the case stops here, before the unchecked reads below.
    QCOMPARE(b.size(), 2397);
    QCOMPARE(b.left(5), ModeFile::signature());
    for (int i = 0; i < 6; ++i)
        QCOMPARE(floatAt(b, 5 + 4 * i), 0.0f);
    const quint8 switches[6] = {0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(byteAt(b, 29 + i), switches[i]);
    const char *names[8] = {"Front L High", "Front R High", "Front L Low", "Front R Low",
                            "Subwoofer 1", "Subwoofer 2", "Rear L Full", "Rear R Full"};
    // ch counts from 0 here, unlike the channel numbers passed to ModeFile, so the offset needs no
    // - 1.
    for (int ch = 0; ch < 8; ++ch) {
        const QByteArray field = b.mid(35 + 20 * ch, 20);
        const QByteArray name(names[ch]);
        QCOMPARE(field.left(name.size()), name);
        QVERIFY(allZero(field, name.size(), 20));
    }
    QVERIFY(allZero(b, 195, 235));
    QVERIFY(allZero(b, 1963, 2397));
}

void TestModeFile::defaultFileRecords_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<quint32>("route");
    QTest::addColumn<float>("hpHz");
    QTest::addColumn<int>("hpSlope");
    QTest::addColumn<int>("hpFamily");
    QTest::addColumn<float>("lpHz");
    QTest::addColumn<int>("lpSlope");
    QTest::addColumn<int>("lpFamily");
    // Bits 0, 8, 16, 20 and 24 give 0x01110101; right is the same pattern one bit up, 0x02220202.
    // The mid masks differ from these just in the lowest group, with bit 2 or 3 instead of 0 or 1.
    const quint32 left = (1u << 0) | (1u << 8) | (1u << 16) | (1u << 20) | (1u << 24);
    const quint32 right = (1u << 1) | (1u << 9) | (1u << 17) | (1u << 21) | (1u << 25);
    const quint32 midLeft = (1u << 2) | (1u << 8) | (1u << 16) | (1u << 20) | (1u << 24);
    const quint32 midRight = (1u << 3) | (1u << 9) | (1u << 17) | (1u << 21) | (1u << 25);
    // QTest needs each streamed value to have exactly its column's type, hence the f suffixes and
    // the 0u in rows 7 and 8.
    QTest::newRow("1") << 1 << left << 3500.0f << 4 << 0 << 20000.0f << 0 << 0;
    QTest::newRow("2") << 2 << right << 3500.0f << 4 << 0 << 20000.0f << 0 << 0;
    QTest::newRow("3") << 3 << midLeft << 80.0f << 4 << 0 << 3500.0f << 4 << 0;
    QTest::newRow("4") << 4 << midRight << 80.0f << 4 << 0 << 3500.0f << 4 << 0;
    QTest::newRow("5") << 5 << left << 20.0f << 4 << 0 << 80.0f << 4 << 0;
    QTest::newRow("6") << 6 << right << 20.0f << 4 << 0 << 80.0f << 4 << 0;
    QTest::newRow("7") << 7 << 0u << 20.0f << 4 << 1 << 20000.0f << 4 << 1;
    QTest::newRow("8") << 8 << 0u << 20.0f << 4 << 1 << 20000.0f << 4 << 1;
}

void TestModeFile::defaultFileRecords()
{
    QFETCH(int, channel);
    QFETCH(quint32, route);
    QFETCH(float, hpHz);
    QFETCH(int, hpSlope);
    QFETCH(int, hpFamily);
    QFETCH(float, lpHz);
    QFETCH(int, lpSlope);
    QFETCH(int, lpFamily);
    const QByteArray all = readAll(":/res/tr/Default_HLPF_data.dat");
    const QByteArray r = all.mid(235 + 216 * (channel - 1), 216);
    // mid() returns fewer bytes when the file is short or missing, so this check guards the fixed
    // offsets read below.
    QCOMPARE(r.size(), 216);
    QCOMPARE(u32At(r, 0), route);
    QCOMPARE(byteAt(r, 4), quint8(0)); // mute
    QCOMPARE(byteAt(r, 5), quint8(0)); // phase
    QCOMPARE(byteAt(r, 6), quint8(0)); // delay link
    QCOMPARE(floatAt(r, 7), 0.0f);     // gain
    QCOMPARE(floatAt(r, 11), 0.0f);    // delay
    QCOMPARE(floatAt(r, 15), hpHz);
    QCOMPARE(int(byteAt(r, 19)), hpSlope);
    QCOMPARE(int(byteAt(r, 20)), hpFamily);
    QCOMPARE(byteAt(r, 21), quint8(0));
    QCOMPARE(floatAt(r, 22), lpHz);
    QCOMPARE(int(byteAt(r, 26)), lpSlope);
    QCOMPARE(int(byteAt(r, 27)), lpFamily);
    QCOMPARE(byteAt(r, 28), quint8(0));
    QCOMPARE(byteAt(r, 29), quint8(0)); // EQ flag
    const float bands[31] = {20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500,
                             630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300,
                             8000, 10000, 12500, 16000, 20000};
    // Each band takes six bytes, a float and two single bytes. The 31 bands start at 30 and end at
    // 30 + 186 = 216, exactly filling the record.
    for (int i = 0; i < 31; ++i) {
        QCOMPARE(floatAt(r, 30 + 6 * i), bands[i]);
        QCOMPARE(byteAt(r, 34 + 6 * i), quint8(120));
        QCOMPARE(byteAt(r, 35 + 6 * i), quint8(43));
    }
}

// Runs the cases under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestModeFile)
#include "test_mode_file.moc"
