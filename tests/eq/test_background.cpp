// The embedded background picture slot: bounds of its length, and a copy of
// this very executable with a picture written into the slot shows it.
#include "EqChannelFixture.h"

#include "eq/EmbeddedCurveBackgroundSlot.h"
#include "eq/WidgetCurve.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

// Built at run time, so that the slot's marker stands only once in this
// executable.
QByteArray slotMarker()
{
    return QByteArray("TPH") + QByteArray(3, 'H');
}

// Lays the slot out as six marker bytes, a four-byte length with the lowest byte first, and the
// picture area from byte 10 on, filled with one character. The length is signed: -1 is stored as
// four FF bytes, and 100000 (0x186A0) as A0 86 01 00.
QByteArray slotWith(int32_t length, char fill)
{
    QByteArray slot(kCurveBackgroundSlotSize, fill);
    slot.replace(0, 6, slotMarker());
    // The cast to unsigned comes before the shift, so that negative lengths shift as plain bit
    // patterns.
    for (int i = 0; i < 4; ++i)
        slot[6 + i] = char((uint32_t(length) >> (8 * i)) & 0xFF);
    return slot;
}

// PNG stores its integers with the highest byte first, the reverse of the slot's length: 4800
// (0x12C0) becomes 00 00 12 C0.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

// The length field of a PNG chunk counts the data only, while its checksum covers the type and the
// data. That is why the two are joined before the CRC is taken.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray body = type + data;
    quint32 crc = 0xFFFFFFFFu;
    for (char c : body) {
        crc ^= quint8(c);
        // A CRC-32 done bit by bit. The mask 0 - (crc & 1) is all ones when the lowest bit is set
        // and zero otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return be32(quint32(data.size())) + body + be32(~crc);
}

// A PNG whose header states w x h, with one short row of pixel data: the
// size can be read, the picture cannot be decoded whole.
QByteArray pngHeader(quint32 w, quint32 h)
{
    const QByteArray header = be32(w) + be32(h) + QByteArray::fromHex("0806000000");
    // qCompress puts four bytes with the unpacked size in front of its zlib stream. PNG wants the
    // bare stream, so mid(4) drops them.
    return QByteArray::fromHex("89504E470D0A1A0A") + pngChunk("IHDR", header)
           + pngChunk("IDAT", qCompress(QByteArray(9, '\0')).mid(4)) + pngChunk("IEND", QByteArray());
}

// A real picture of a single colour, which can be decoded whole, as the counterpart to pngHeader.
QByteArray pngOf(const QColor& c)
{
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// The child side: what the container's background brush holds.
int probeBackground(int argc, char** argv)
{
    QApplication app(argc, argv);
    createDefaultChannel(1);
    WidgetCurve curve(1);
    curve.updateBackground();
    const QBrush brush = curve.palette().brush(curve.backgroundRole());
    const QPixmap texture = brush.texture();
    // The parent test compares this output word for word, so each outcome prints exactly one short
    // line.
    if (brush.style() == Qt::NoBrush || texture.isNull()) {
        std::printf("none\n");
        return 0;
    }
    const QImage img = texture.toImage();
    // The expected texture is 923 x 180, so pixel (100, 100) lies inside it. name() gives the
    // colour as #rrggbb.
    std::printf("%dx%d %s\n", img.width(), img.height(), qPrintable(img.pixelColor(100, 100).name()));
    return 0;
}

}  // namespace

class TestBackground : public QObject {
    Q_OBJECT
private slots:
    void lengthBounds_data();
    void lengthBounds();
    void patchedExecutableShowsPicture();
    void oversizedPictureIsNotDecoded_data();
    void oversizedPictureIsNotDecoded();
};

// Declared here so that a test can write into the slot of its own process. The linkage and the
// type have to match the definition for the name to resolve.
extern "C" volatile unsigned char g_embeddedCurveBackgroundSlot[];

void TestBackground::lengthBounds_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    QTest::newRow("shipped, empty") << 0 << 0;
    QTest::newRow("negative") << -1 << 0;
    // The bit pattern 0x80000000 is the smallest 32-bit int, a length that cannot be negated.
    QTest::newRow("most negative") << int(0x80000000) << 0;
    QTest::newRow("beyond the area") << 100001 << 0;
    QTest::newRow("the whole area") << 100000 << 100000;
    QTest::newRow("a few bytes") << 5 << 5;
}

// Each row checks the slot at full size and again cut to 14 bytes, which leaves four bytes for the
// picture. A length of 5 is good in the full slot but gives an empty picture in the short one.
void TestBackground::lengthBounds()
{
    QFETCH(int, length);
    QFETCH(int, expected);
    const QByteArray slot = slotWith(length, 'x');
    const auto* bytes = reinterpret_cast<const volatile unsigned char*>(slot.constData());
    const QByteArray picture = curveBackgroundPicture(bytes, size_t(slot.size()));
    QCOMPARE(picture.size(), expected);
    QVERIFY(picture == QByteArray(expected, 'x'));
    // A slot cut short is never read past its end.
    QCOMPARE(curveBackgroundPicture(bytes, 10 + 4).size(), expected <= 4 ? expected : 0);
    QVERIFY(embeddedCurveBackgroundPicture().isEmpty());
}

// Finds the slot in the executable's own bytes and runs three copies in probe mode: one unchanged,
// one with a picture and its length written in, and one with the length beyond the area.
void TestBackground::patchedExecutableShowsPicture()
{
    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    QByteArray image = self.readAll();
    const QByteArray marker = slotMarker();
    const int at = image.indexOf(marker);
    QVERIFY2(at >= 0, "the slot did not survive the build");
    // With a second marker in the file, the patch could land in the wrong place.
    QCOMPARE(image.indexOf(marker, at + 1), -1);
    QCOMPARE(image.mid(at + 6, 4), QByteArray(4, '\0'));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Writes the bytes as a program, runs it and returns its trimmed output. Failures come back as
    // text too, so they show up as a mismatch in the caller's QCOMPARE.
    auto runCopy = [&](const QByteArray& bytes) {
        const QString path = dir.filePath("patched");
        QFile::remove(path);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return QByteArray("write failed");
        // Closing flushes the data; besides, Linux does not start a program whose file is still
        // open for writing.
        out.close();
        out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable sends the copy's main into probeBackground. Without it the copy would run
        // the tests, this one included, and start further copies.
        env.insert("DSP_EQ_BACKGROUND_PROBE", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(path, QStringList());
        // Also false when the copy could not be started at all, so "timed out" covers that case as
        // well.
        if (!p.waitForFinished(60000))
            return QByteArray("timed out");
        return p.readAllStandardOutput().trimmed();
    };
    QCOMPARE(runCopy(image), QByteArray("none"));

    const QByteArray png = pngOf(QColor(200, 30, 40));
    QByteArray patched = image;
    const int32_t length = png.size();
    for (int i = 0; i < 4; ++i)
        patched[at + 6 + i] = char((uint32_t(length) >> (8 * i)) & 0xFF);
    // As many bytes are replaced as are put in, so the file keeps its size and everything behind
    // the picture stays at its offset.
    patched.replace(at + 10, png.size(), png);
    // The colour (200, 30, 40) is c8, 1e, 28 in hex.
    QCOMPARE(runCopy(patched), QByteArray("923x180 #c81e28"));

    // A length beyond the area means no picture, whatever the area holds.
    for (int i = 0; i < 4; ++i)
        patched[at + 6 + i] = char((uint32_t(100001) >> (8 * i)) & 0xFF);
    QCOMPARE(runCopy(patched), QByteArray("none"));
}

void TestBackground::oversizedPictureIsNotDecoded_data()
{
    // A refused picture must give a warning, a shown one must end up in the brush. The 4800 x 2800
    // row is neither: its header is within the limits, but its pixel data cannot fill the picture.
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("shown");
    QTest::newRow("header of 20000 x 20000") << pngHeader(20000, 20000) << true << false;
    QTest::newRow("one pixel too wide") << pngHeader(4801, 10) << true << false;
    QTest::newRow("one pixel too high") << pngHeader(10, 2801) << true << false;
    QTest::newRow("largest size, no pixel data") << pngHeader(4800, 2800) << false << false;
    QTest::newRow("small picture") << pngOf(Qt::blue) << false << true;
    // The first 33 bytes are the 8-byte signature and the 25-byte IHDR chunk, so the data ends
    // before any pixel chunk.
    QTest::newRow("size not readable") << pngHeader(10, 10).left(33) << true << false;
}

void TestBackground::oversizedPictureIsNotDecoded()
{
    QFETCH(QByteArray, picture);
    QFETCH(bool, refused);
    QFETCH(bool, shown);
    // This process's own slot, filled as an outside tool would fill it.
    const int32_t length = picture.size();
    for (int i = 0; i < 4; ++i)
        g_embeddedCurveBackgroundSlot[6 + i] = quint8((uint32_t(length) >> (8 * i)) & 0xFF);
    for (int i = 0; i < length; ++i)
        g_embeddedCurveBackgroundSlot[10 + i] = quint8(picture[i]);
    // The expected warning has to be announced before updateBackground runs. QTest also fails the
    // row if the announced message does not come.
    if (refused && picture.size() == 33)
        QTest::ignoreMessage(QtWarningMsg, "EQ background picture refused: its size cannot be read from its header");
    else if (refused)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^EQ background picture refused: its header states "
                                                              "\\d+ x \\d+, more than 4800 x 2800$"));
    createDefaultChannel(1);
    {
        // The inner block destroys the widget before the slot is cleared below.
        WidgetCurve curve(1);
        curve.updateBackground();
        const QBrush brush = curve.palette().brush(curve.backgroundRole());
        QCOMPARE(brush.style() != Qt::NoBrush && !brush.texture().isNull(), shown);
    }
    // Clears the four length bytes and the picture, so that the next row and lengthBounds, which
    // expects an empty embedded picture, find the slot as it was at the start.
    for (int i = 0; i < 4 + length; ++i)
        g_embeddedCurveBackgroundSlot[6 + i] = 0;
}

int main(int argc, char** argv)
{
    // Checked before the QApplication is made, because the probe creates its own and a process may
    // hold only one.
    if (qEnvironmentVariableIsSet("DSP_EQ_BACKGROUND_PROBE"))
        return probeBackground(argc, argv);
    QApplication app(argc, argv);
    TestBackground test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_background.moc"
