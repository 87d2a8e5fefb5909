/*
 * Checks when a font file on disk counts as the bundled one, and that loading leaves a usable
 * family. The first test writes a copy of a resource, changed in one byte, shortened or intact,
 * and asks sameFont about it. The second loads the fonts and asks Qt which face it really picks.
 */
#include "app/BundledFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

class TestBundledFonts : public QObject {
    Q_OBJECT
private slots:
    // A system file stands in for a bundled face only when it is that file.
    void sameFont_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("changeAt");  // byte changed in the copy, -1: none
        QTest::addColumn<int>("cutTo");     // the copy's size, -1: whole
        QTest::addColumn<bool>("same");
        const QString regular = QStringLiteral(":/res/font/Inter-Regular.otf");
        const QString medium = QStringLiteral(":/res/font/Inter-Medium.otf");
        QTest::newRow("copy") << regular << -1 << -1 << true;
        QTest::newRow("medium copy") << medium << -1 << -1 << true;
        // An OpenType file has a 12-byte header and then 16-byte table records with the checksum 4
        // bytes in, so this is byte 64, in the fourth record.
        QTest::newRow("another table checksum") << regular << 12 + 16 * 3 + 4 << -1 << false;
        // Bytes 4 and 5 of the header hold the table count; this is the low one.
        QTest::newRow("another table count") << medium << 5 << -1 << false;
        // The cut leaves the header and table records whole, so the size has to give it away.
        QTest::newRow("shorter") << regular << -1 << 200000 << false;
    }

    void sameFont()
    {
        QFETCH(QString, resource);
        QFETCH(int, changeAt);
        QFETCH(int, cutTo);
        QFETCH(bool, same);
        QFile bundled(resource);
        QVERIFY(bundled.open(QIODevice::ReadOnly));
        QByteArray bytes = bundled.readAll();
        // XOR with a non-zero value changes the byte whatever it was.
        if (changeAt >= 0)
            bytes[changeAt] = char(bytes[changeAt] ^ 0x5A);
        if (cutTo >= 0)
            bytes.truncate(cutTo);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("face.otf"));
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
        // Closing flushes the bytes, so sameFont reads the complete file.
        copy.close();
        QCOMPARE(BundledFonts::sameFont(path, resource), same);
        // A path with no file must give false.
        QVERIFY(!BundledFonts::sameFont(dir.filePath(QStringLiteral("none.otf")), resource));
    }

    // Either way, both weights of the family are there to draw with.
    void facesAreAvailable()
    {
        const QString family = BundledFonts::load();
        QCOMPARE(family, QStringLiteral("Inter"));
        const QStringList styles = QFontDatabase().styles(family);
        QVERIFY2(styles.contains(QStringLiteral("Regular")), qPrintable(styles.join(',')));
        QVERIFY2(styles.contains(QStringLiteral("Medium")), qPrintable(styles.join(',')));
        QFont font(family);
        font.setPixelSize(15);
        QCOMPARE(QFontInfo(font).family(), family);
        font.setWeight(QFont::Medium);
        // QFontInfo describes the face that was matched, so a substituted weight would show here.
        QCOMPARE(QFontInfo(font).styleName(), QStringLiteral("Medium"));
    }
};

// The font database needs a GUI application, which this macro creates.
QTEST_MAIN(TestBundledFonts)
#include "test_bundled_fonts.moc"
