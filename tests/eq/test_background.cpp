// The embedded background picture slot: bounds of its length, and a copy of
// this very executable with a picture written into the slot shows it.
#include "EqChannelFixture.h"

#include "eq/EmbeddedCurveBackgroundSlot.h"
#include "eq/WidgetCurve.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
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

QByteArray slotWith(int32_t length, char fill)
{
    QByteArray slot(kCurveBackgroundSlotSize, fill);
    slot.replace(0, 6, slotMarker());
    for (int i = 0; i < 4; ++i)
        slot[6 + i] = char((uint32_t(length) >> (8 * i)) & 0xFF);
    return slot;
}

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
    if (brush.style() == Qt::NoBrush || texture.isNull()) {
        std::printf("none\n");
        return 0;
    }
    const QImage img = texture.toImage();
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
};

void TestBackground::lengthBounds_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    QTest::newRow("shipped, empty") << 0 << 0;
    QTest::newRow("negative") << -1 << 0;
    QTest::newRow("most negative") << int(0x80000000) << 0;
    QTest::newRow("beyond the area") << 100001 << 0;
    QTest::newRow("the whole area") << 100000 << 100000;
    QTest::newRow("a few bytes") << 5 << 5;
}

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

void TestBackground::patchedExecutableShowsPicture()
{
    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    QByteArray image = self.readAll();
    const QByteArray marker = slotMarker();
    const int at = image.indexOf(marker);
    QVERIFY2(at >= 0, "the slot did not survive the build");
    QCOMPARE(image.indexOf(marker, at + 1), -1);
    QCOMPARE(image.mid(at + 6, 4), QByteArray(4, '\0'));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto runCopy = [&](const QByteArray& bytes) {
        const QString path = dir.filePath("patched");
        QFile::remove(path);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return QByteArray("write failed");
        out.close();
        out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DSP_EQ_BACKGROUND_PROBE", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(path, QStringList());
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
    patched.replace(at + 10, png.size(), png);
    QCOMPARE(runCopy(patched), QByteArray("923x180 #c81e28"));

    // A length beyond the area means no picture, whatever the area holds.
    for (int i = 0; i < 4; ++i)
        patched[at + 6 + i] = char((uint32_t(100001) >> (8 * i)) & 0xFF);
    QCOMPARE(runCopy(patched), QByteArray("none"));
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("DSP_EQ_BACKGROUND_PROBE"))
        return probeBackground(argc, argv);
    QApplication app(argc, argv);
    TestBackground test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_background.moc"
