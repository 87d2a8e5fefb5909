/*
 * Checks the main window's helper logic without opening a window: style sheet scaling, the
 * reconnect decision, packing of band values and names, the image cache, mode file validation and
 * USB presence. Slots ending in _data fill a table, and Qt Test runs the slot of the same name
 * once per row, reading the columns back with QFETCH. The cases build their own objects, so they
 * mostly stand alone. Two things reach past one object: the base handed to the static preload, and
 * the simulated HID backend, which is installed before the presence object and uninstalled at the
 * end.
 */
#include "device/protocol/ModeFile.h"
#include "device/protocol/OutputChannelRecord.h"
#include "mainwindow/ModeFileCheck.h"
#include "mainwindow/ModeImageCache.h"
#include "mainwindow/ModeRecordPacker.h"
#include "mainwindow/ReconnectPolicy.h"
#include "mainwindow/StyleSheetScaler.h"
#include "mainwindow/UsbPresence.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {
QString fontLine(const QString& sheet)
{
    // Relies on the scaler putting one declaration on a line with CRLF ends. The line comes back
    // untrimmed, so a leading blank counts in the comparison; a sheet without a font size gives an
    // empty string.
    for (const QString& line : sheet.split("\r\n"))
        if (line.contains("font-size"))
            return line;
    return QString();
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // The QFile is closed by its destructor on return, which flushes the bytes before the caller
    // opens the path. The file lives only as long as the caller's QTemporaryDir.
    return path;
}
}

// The parts of the main window that are not widgets.
class TestWindowParts : public QObject {
    Q_OBJECT
private slots:
    void scalesListedSheetsFromTheBase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        const QString twelve = "QLabel{color:#fff; font-size: 12px;}";
        // Sizes scale by width / 1200: 12 px at 1800 is 12 * 1.5 = 18, and at 1000 it is 12 / 1.2
        // = 10.
        QTest::newRow("design width keeps the size") << "WidgetDlgButton" << twelve << 1200 << "font-size:12px;";
        QTest::newRow("1.5x") << "WidgetDlgButton" << twelve << 1800 << "font-size:18px;";
        QTest::newRow("smaller") << "WidgetDlgButton" << twelve << 1000 << "font-size:10px;";
        // 11 * 1000 / 1200 is 9.17, written as a whole 9.
        QTest::newRow("truncated") << "WidgetDlgButton" << "a{font-size:11px;}" << 1000 << "font-size:9px;";
        // A name the scaler does not list still has its sheet rewritten: the blank after the colon
        // goes, the 12 stays even at 1800.
        QTest::newRow("unlisted keeps size, loses blanks") << "SomethingElse" << twelve << 1800
                                                           << "font-size:12px;";
        // Only px sizes are touched. This line keeps its blanks, hence the leading space in the
        // expected text.
        QTest::newRow("points are left as they are") << "WidgetDlgButton" << "a{ font-size: 9pt;}" << 1800
                                                     << " font-size: 9pt;";
        // %1 is no number yet, so the placeholder must survive for a later arg() call.
        QTest::newRow("placeholder is left") << "WidgetDlgButton" << "a{font-size:%1px;}" << 1800
                                             << "font-size:%1px;";
    }
    void scalesListedSheetsFromTheBase()
    {
        QFETCH(QString, name);
        QFETCH(QString, sheet);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QMap<QString, QString> store{{name, sheet}};
        StyleSheetScaler scaler;
        // The base must be recorded before apply, which computes from it and writes the result
        // back into the store.
        scaler.recordBase(store);
        scaler.apply(&store, width);
        QCOMPARE(fontLine(store[name]), expected);
    }

    // The whole text, every size of it, at each width in turn.
    void rewritesEverySizeOfASheet()
    {
        const QString sheet = "a{font-size:12px;color:#fff;}b{ font-size: 9pt;}c{font-size:15px;}";
        QMap<QString, QString> store{{"WidgetDlgButton", sheet}};
        StyleSheetScaler scaler;
        scaler.recordBase(store);
        // Builds the exact text, CRLFs included: braces stand alone, an empty line precedes each
        // closing brace, and one more CRLF ends the sheet. The two-argument arg() fills both
        // places in one pass.
        const auto expected = [](const char* first, const char* last) {
            return QString("a\r\n{\r\nfont-size:%1px;\r\ncolor:#fff;\r\n\r\n}\r\n"
                           "b\r\n{\r\n font-size: 9pt;\r\n\r\n}\r\n"
                           "c\r\n{\r\nfont-size:%2px;\r\n\r\n}\r\n\r\n")
                .arg(first, last);
        };
        scaler.apply(&store, 1800);
        // 15 * 1.5 is 22.5 and gives 22; at 1000 below, 12.5 gives 12. A half is not rounded up.
        QCOMPARE(store["WidgetDlgButton"], expected("18", "22"));
        // Going down after going up shows the source of the sizes: from the base 12 this gives 10,
        // from the 18 now in the store it would give 15.
        scaler.apply(&store, 1000);
        QCOMPARE(store["WidgetDlgButton"], expected("10", "12"));
        scaler.apply(&store, 1200);
        QCOMPARE(store["WidgetDlgButton"], expected("12", "15"));
        // The static rewrite yields the same text from the raw sheet and a factor, with no
        // recorded base.
        QCOMPARE(StyleSheetScaler::rewrite(sheet, 1.5, true), expected("18", "22"));
    }

    // A base recorded ahead serves the first record of that very store only.
    void preloadedBaseServesItsOwnStore()
    {
        const QMap<QString, QString> early{{"WidgetDlgButton", "a{font-size:12px;}"}, {"Other", "b{color:red;}"}};
        // The preloaded base belongs to the class, not to an instance, so the scalers created
        // below can meet it.
        StyleSheetScaler::preload(early);
        QMap<QString, QString> other{{"WidgetDlgButton", "a{font-size:20px;}"}};
        StyleSheetScaler first;
        // This store differs from the preloaded one, so its own text must become the base: 20 *
        // 1.5 = 30, where the preloaded 12 would give 18.
        first.recordBase(other);
        first.apply(&other, 1800);
        QCOMPARE(fontLine(other["WidgetDlgButton"]), QString("font-size:30px;"));
        // No entry of the preloaded map, such as "Other", may slip into this base.
        QCOMPARE(first.base().keys(), QStringList{"WidgetDlgButton"});

        for (int round = 0; round < 2; ++round) {  // taken over, then recorded afresh
            // A copy, because apply rewrites the store while early must stay as the reference.
            QMap<QString, QString> store = early;
            StyleSheetScaler scaler;
            scaler.recordBase(store);
            QVERIFY(scaler.baseRecorded());
            QCOMPARE(scaler.base(), early);
            scaler.apply(&store, 1800);
            QCOMPARE(fontLine(store["WidgetDlgButton"]), QString("font-size:18px;"));
            // A sheet without any font size is still laid out anew.
            QCOMPARE(store["Other"], QString("b\r\n{\r\ncolor:red;\r\n\r\n}\r\n\r\n"));
        }
    }

    void scalingNeverAccumulates()
    {
        QMap<QString, QString> store{{"WidgetDlgButton", "a{font-size:12px;}"}};
        StyleSheetScaler scaler;
        scaler.apply(&store, 1800);  // no base yet: nothing happens
        QCOMPARE(store["WidgetDlgButton"], QString("a{font-size:12px;}"));
        scaler.recordBase(store);
        scaler.apply(&store, 1800);
        // The store now holds 18 px. Taking that as the new base would make the next apply give
        // 27.
        scaler.recordBase(store);  // a second record does not replace the base
        scaler.apply(&store, 1800);
        QCOMPARE(fontLine(store["WidgetDlgButton"]), QString("font-size:18px;"));
        scaler.apply(&store, 1200);
        QCOMPARE(fontLine(store["WidgetDlgButton"]), QString("font-size:12px;"));
        // One declaration per line, braces on their own lines.
        QVERIFY(store["WidgetDlgButton"].startsWith("a\r\n{\r\nfont-size:12px;\r\n\r\n}\r\n"));
    }

    void reconnectLeavesAPendingAttemptRunning()
    {
        // The arguments of tick are, in order: reconnection armed, number of devices present,
        // connected, attempt still pending.
        ReconnectPolicy p;
        QCOMPARE(p.tick(false, 1, false, false), ReconnectPolicy::Wait);  // not armed
        QCOMPARE(p.tick(true, 0, false, false), ReconnectPolicy::Wait);   // nothing plugged in
        QCOMPARE(p.tick(true, 1, true, false), ReconnectPolicy::Wait);    // connected
        QCOMPARE(p.tick(true, 1, false, false), ReconnectPolicy::Press);
        // Runs kStuckTicks - 1 pending ticks, which must all wait; the next one reaches the limit
        // and resets. With a limit of 3 that would be two waits, then the reset.
        for (int i = 1; i < ReconnectPolicy::kStuckTicks; ++i)
            QCOMPARE(p.tick(true, 1, false, true), ReconnectPolicy::Wait);
        QCOMPARE(p.tick(true, 1, false, true), ReconnectPolicy::ResetAndPress);
        QCOMPARE(p.pendingTicks(), 0);
        // An outcome in between starts the count again.
        QCOMPARE(p.tick(true, 1, false, true), ReconnectPolicy::Wait);
        // A tick with no attempt pending clears the count, so the pending tick after it counts as
        // 1, not 2.
        QCOMPARE(p.tick(true, 1, false, false), ReconnectPolicy::Press);
        QCOMPARE(p.tick(true, 1, false, true), ReconnectPolicy::Wait);
        QCOMPARE(p.pendingTicks(), 1);
    }

    void bandCodes_data()
    {
        QTest::addColumn<float>("db");
        QTest::addColumn<float>("q");
        QTest::addColumn<int>("gain");
        QTest::addColumn<int>("qcode");
        // The gain code is dB * 10 + 120, kept within 0 to 240 (-12 to +12 dB); the Q code is Q *
        // 10, kept within 4 to 150. Here 15 + 120 = 135 and 4.3 * 10 = 43.
        QTest::newRow("1.5 dB") << 1.5f << 4.3f << 135 << 43;
        QTest::newRow("-1.5 dB") << -1.5f << 1.0f << 105 << 10;
        QTest::newRow("2.35 dB") << 2.35f << 0.4f << 143 << 4;
        // The fraction is dropped towards zero before 120 is added: -0.5 becomes 0, so 120.
        // Cutting the sum 119.5 instead would give 119. Likewise 2.35 dB above gives 23 + 120 =
        // 143.
        QTest::newRow("-0.05 dB") << -0.05f << 15.0f << 120 << 150;
        QTest::newRow("0 dB") << 0.0f << 7.0f << 120 << 70;
        QTest::newRow("above the range clamps") << 30.0f << 40.0f << 240 << 150;
        QTest::newRow("below the range clamps") << -30.0f << 0.0f << 0 << 4;
        // Values that are not finite get fixed codes: a NaN gain becomes 0 dB, and an infinite Q
        // takes the lowest code, not the upper limit.
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN()
                                      << std::numeric_limits<float>::infinity() << 120 << 4;
    }
    void bandCodes()
    {
        QFETCH(float, db);
        QFETCH(float, q);
        QFETCH(int, gain);
        QFETCH(int, qcode);
        QCOMPARE(int(ModeRecordPacker::gainCode(db)), gain);
        QCOMPARE(int(ModeRecordPacker::qCode(q)), qcode);
    }

    void outputBandsKeepTheFrequencyRange()
    {
        // The last argument selects the output rule, which holds the frequency within 20 to 20000
        // Hz; with false, 21000 passes unchanged.
        QCOMPARE(ModeRecordPacker::band(21000.0f, 0, 1, true).frequency, 20000.0f);
        QCOMPARE(ModeRecordPacker::band(10.0f, 0, 1, true).frequency, 20.0f);
        QCOMPARE(ModeRecordPacker::band(21000.0f, 0, 1, false).frequency, 21000.0f);
    }

    void namesAreCutAtACharacter()
    {
        QCOMPARE(ModeRecordPacker::deviceName("Front"), QByteArray("Front"));
        // Twelve two-byte characters: ten fit, no half character.
        const QByteArray cut = ModeRecordPacker::deviceName(QString(12, QChar(0x4E2D)));
        QCOMPARE(cut.size(), 20);
        // One byte plus nine two-byte characters make 19. A tenth would need 21 of the 20 bytes,
        // so the name ends one byte short rather than with half a character.
        const QByteArray odd = ModeRecordPacker::deviceName("a" + QString(12, QChar(0x4E2D)));
        QCOMPARE(odd.size(), 19);
    }

    void imageCacheLayout()
    {
        ModeImageCache cache;
        // 5 signature bytes, 17 records of 216 and 2 closing bytes: 5 + 3672 + 2 = 3679. Input
        // records have 212 bytes: 5 + 3604 + 2 = 3611.
        QCOMPARE(cache.outputImage().size(), 3679);
        QCOMPARE(cache.inputImage().size(), 3611);
        QVERIFY(!cache.outputFilled());
        QVERIFY(cache.outputImage().startsWith(ModeFile::signature()));
        QVERIFY(cache.setRecord(false, 2, QByteArray(216, 'x')));
        // A record must have the exact size of its kind; 212 is the input size, refused for an
        // output. Channel 18 is refused next, as channels run from 1 to 17.
        QVERIFY(!cache.setRecord(false, 2, QByteArray(212, 'x')));
        QVERIFY(!cache.setRecord(false, 18, QByteArray(216, 'x')));
        // Channels count from 1, so channel 2 starts one record after the signature.
        QCOMPARE(cache.outputImage().mid(5 + 216, 216), QByteArray(216, 'x'));
        QVERIFY(cache.setRecord(true, 17, QByteArray(212, 'y')));
        QCOMPARE(cache.inputImage().mid(5 + 212 * 16, 212), QByteArray(212, 'y'));
        // Writing the last record, channel 17, must not run into the two closing zero bytes.
        QCOMPARE(cache.inputImage().right(2), QByteArray(2, '\0'));
        cache.clear(false);
        // Clearing zeroes the output records and also marks the output image as filled.
        QVERIFY(cache.outputFilled());
        QCOMPARE(cache.record(false, 2), QByteArray(216, '\0'));
    }

    void modeFileCheck_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("outcome");
        const QByteArray good = ModeFile().image();
        QTest::newRow("good") << good << int(ModeFileCheck::Ok);
        QTest::newRow("short") << good.left(2000) << int(ModeFileCheck::WrongSize);
        QTest::newRow("long") << good + "x" << int(ModeFileCheck::WrongSize);
        // From here on the size stays right, so that the refusal comes from the contents.
        QByteArray sig = good;
        sig[4] = 'X';
        QTest::newRow("last signature byte") << sig << int(ModeFileCheck::WrongSignature);
        QByteArray nanVolume = good;
        // Offset 9 is not a multiple of four; qToLittleEndian writes to a raw pointer without
        // needing alignment.
        qToLittleEndian<float>(std::numeric_limits<float>::quiet_NaN(), nanVolume.data() + 9);
        QTest::newRow("master volume not a number") << nanVolume << int(ModeFileCheck::NotANumber);
        QByteArray nanBand = good;
        // Infinity is refused with the same outcome as NaN.
        qToLittleEndian<float>(std::numeric_limits<float>::infinity(),
                               nanBand.data() + ModeFile::recordOffset(8) + 30 + 6 * 30);
        QTest::newRow("band of output 8 infinite") << nanBand << int(ModeFileCheck::NotANumber);
    }
    void modeFileCheck()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        // The name mixes Cyrillic and a symbol, so the path must reach the file system without
        // loss.
        const QString path = writeFile(dir, QString::fromUtf8("режим ✓.dat"), bytes);
        QCOMPARE(int(ModeFileCheck::check(path)), outcome);
    }

    void modeFileCheckOfMissingFileAndDefault()
    {
        QCOMPARE(ModeFileCheck::check("/nonexistent/x.dat"), ModeFileCheck::CannotOpen);
        QVERIFY(ModeFileCheck::describe(ModeFileCheck::CannotOpen, "/p/x.dat").contains("/p/x.dat"));
    }

    void presenceCountsOpenableAmplifiersAndReportsPermissionOnce()
    {
        auto hid = SimulatedHidBackend::install();
        UsbPresence presence;
        // The spies are attached before start, which must report a count even when it is 0.
        QSignalSpy counts(&presence, &UsbPresence::evt_countChanged);
        QSignalSpy denied(&presence, &UsbPresence::evt_permissionDenied);
        presence.start();
        QCOMPARE(presence.count(), 0);
        QVERIFY(!counts.isEmpty());

        auto amp = hid->plugAmplifier();
        // No rescan is asked for here: QTRY_COMPARE runs the event loop until the presence object
        // notices the device itself.
        QTRY_COMPARE(presence.count(), 1);
        hid->plug(std::make_shared<SimulatedAmplifier>(), 0x1111, 0x2222);  // another HID device
        auto locked = hid->plugAmplifier();
        hid->setAccessDenied(hid->pathOf(locked), true);
        presence.rescan();
        // Three devices are plugged in, but the foreign one and the amplifier that cannot be
        // opened do not count.
        QCOMPARE(presence.count(), 1);
        QCOMPARE(denied.size(), 1);
        // The second signal argument carries the message, which must name the udev rules file the
        // user needs.
        QVERIFY(denied.first().at(1).toString().contains("70-dsp-tuner.rules"));
        presence.rescan();
        presence.rescan();
        QCOMPARE(denied.size(), 1);  // not every scan

        hid->unplug(amp);
        QTRY_COMPARE(presence.count(), 0);
        SimulatedHidBackend::uninstall();
    }
};

// The class is declared in a .cpp, so its meta-object code comes in through the .moc include after
// it.
QTEST_MAIN(TestWindowParts)
#include "test_window_parts.moc"
