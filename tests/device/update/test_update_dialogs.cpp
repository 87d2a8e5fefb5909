// The two firmware update dialogs: the boot-loader update end to end
// against a simulated amplifier and boot loader, and the file dialog with
// its remembered path, simulated progress and outcome boxes.
#include "../FirmwareFiles.h"
#include "config/UIGlobalConfig.h"
#include "device/update/DialogUpgrade.h"
#include "device/update/DialogUpgradeV2.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedBootLoader.h"
#include "tests/support/SimulatedHidBackend.h"
#include "widgets/PushButtonSystem.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

using namespace FirmwareFiles;

namespace {
// Closes whatever modal box comes up and keeps its texts.
class ModalCloser : public QObject
{
public:
    // A modal box runs its own event loop and holds up the call that opened it. The timer still
    // fires inside that loop, so the box can be closed from there; a closer therefore has to exist
    // before the step that opens the box.
    ModalCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            QStringList texts;
            for (QLabel *l : w->findChildren<QLabel *>())
                texts << l->text();
            // Icons are kept for message boxes alone, so this list can be shorter than the list of
            // texts when another kind of dialog appears.
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                icons << box->icon();
                texts << box->text() << box->windowTitle();
            }
            // One entry for each closed box, its texts joined by a bar. Tests count the entries to
            // see how many boxes came up and search the first one for the expected words.
            seen << texts.join('|');
            if (auto *d = qobject_cast<QDialog *>(w))
                d->accept();
        });
        m_timer.start(20);
    }
    QStringList seen;
    QList<QMessageBox::Icon> icons;

private:
    QTimer m_timer;
};
}

// The simulated HID backend is new for each test, while the temporary directory lasts for the
// whole run. The upgrade mode is a flag in a global object that the dialogs change, so it is reset
// before each test and checked after the steps that should set or clear it.
class TestUpdateDialogs : public QObject
{
    Q_OBJECT
    std::shared_ptr<SimulatedHidBackend> m_hid;
    QTemporaryDir m_dir;

    QString writePackage(const QByteArray &bytes)
    {
        // The name is always the same and the file is truncated, so a second call replaces the
        // package that an earlier one wrote.
        const QString path = m_dir.filePath("firmware.fw");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    // A package the dialog accepts: a code part of 65536 + 4096 = 69632 bytes and a constant part
    // of 4096. Other tests spoil it or leave a part out to get a refused one.
    static QByteArray goodPackage() { return fw({package(2, codeBody(65536 + 4096)), package(4, constBody(7, 4096))}); }

private slots:
    // The V2 dialog keeps its settings below the temporary path. Pointing that at the test's own
    // directory, before a dialog is made, keeps the tests away from a settings file in real use.
    void initTestCase() { qputenv("TMPDIR", m_dir.path().toLocal8Bit()); }
    void init()
    {
        // Installed before a test creates its dialog, so that the dialog finds the simulated
        // devices and not real ones.
        m_hid = SimulatedHidBackend::install();
        UIGlobalConfig::instance()->setUpgradeMode(false);
    }
    // QtTest calls this after a failed test as well, so a check that returns early does not leave
    // the backend installed for the next test.
    void cleanup()
    {
        m_hid.reset();
        SimulatedHidBackend::uninstall();
    }

    void upgradeThroughBootLoader_data();
    void upgradeThroughBootLoader();
    void badPackageNeverRestartsAmplifier_data();
    void badPackageNeverRestartsAmplifier();
    void presentBootLoaderStartsAtOnce();
    void bootLoaderWithoutAccessTellsHowToFinish();
    void cancelledChoiceDoesNothing();
    void closingWhileWaitingEndsUpdate();
    void failureTextTranslated();

    void v2RemembersChosenFile();
    void v2CancelKeepsSetting();
    void v2SimulatedProgress();
    void v2Outcome_data();
    void v2Outcome();
};

void TestUpdateDialogs::upgradeThroughBootLoader_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("text");
    QTest::newRow("accepted") << false << QString::fromUtf8("升级成功!");
    QTest::newRow("refused") << true << QString::fromUtf8("升级失败!");
}

void TestUpdateDialogs::upgradeThroughBootLoader()
{
    QFETCH(bool, refuse);
    QFETCH(QString, text);
    auto amp = m_hid->plugAmplifier();
    DialogUpgrade dialog;
    // The dialog writes a copy of the code to a file; this sends it to the temporary directory.
    dialog.setCodeCopyPath(m_dir.filePath("code.bin"));
    dialog.selectFile(writePackage(goodPackage()));
    QVERIFY(dialog.imageLength() > 0);
    dialog.on_pushbuttonUpgradeClick();
    // The length has to be given: the report starts with a zero byte, which would otherwise end
    // the string and leave it empty.
    QCOMPARE(amp->featureReports(), QList<QByteArray>{QByteArray("\x00\x55", 2)});
    // The click returns while the update is still open. The dialog now waits for the boot loader
    // to appear, and the upgrade mode stays on until the update ends.
    QVERIFY(dialog.isWaitingForBootLoader());
    QVERIFY(UIGlobalConfig::instance()->isUpgradeMode());

    // The amplifier restarts into its boot loader.
    auto boot = std::make_shared<SimulatedBootLoader>();
    // Set before the boot loader is plugged in, since the transfer can start as soon as it is
    // seen.
    if (refuse)
        boot->refuseBlocks({0});
    ModalCloser closer;
    m_hid->unplug(amp);
    m_hid->plug(boot, 0x5555, 0x1235, 0xFF00, 0xAA55);
    // The update runs from the event loop inside this wait, and so does the result box, which the
    // closer ends. When the wait returns, the box is already gone and the counts below are final.
    QTRY_COMPARE_WITH_TIMEOUT(boot->finishFlag(), QByteArray(refuse ? "er" : "ok"), 10000);
    // Both blocks are sent and the progress reaches 100 even when block 0 is refused; the refusal
    // shows in the finish flag and the text, not in an earlier stop.
    QCOMPARE(boot->blocks(), 2);
    QCOMPARE(dialog.progressValue(), 100);
    QVERIFY(!dialog.isWaitingForBootLoader());
    QVERIFY(!UIGlobalConfig::instance()->isUpgradeMode());
    QVERIFY(dialog.upgradeButton()->isEnabled());
    QCOMPARE(dialog.lastResultText(), text);
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY(closer.seen.first().contains(text));
}

void TestUpdateDialogs::badPackageNeverRestartsAmplifier_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("magic") << QByteArray("not a package at all");
    QTest::newRow("no code") << fw({package(4, constBody(1, 100))});
    QTest::newRow("boot word") << fw({package(2, codeBody(70000, 0, false))});
    QByteArray cut = goodPackage();
    // Taking 2000 bytes off the end leaves the start as in the good package, so the file can only
    // be refused by noticing that something is missing at its end.
    cut.chop(2000);
    QTest::newRow("truncated") << cut;
}

void TestUpdateDialogs::badPackageNeverRestartsAmplifier()
{
    QFETCH(QByteArray, file);
    auto amp = m_hid->plugAmplifier();
    DialogUpgrade dialog;
    dialog.selectFile(writePackage(file));
    // Has to come before the click that logs the warning. QtTest also fails the test if the
    // message does not come, so this checks that the refusal is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("firmware package refused"));
    dialog.on_pushbuttonUpgradeClick();
    // No report went out, so the amplifier keeps running its present firmware and is not left in a
    // boot loader with nothing usable to load.
    QVERIFY(amp->featureReports().isEmpty());
    QVERIFY(!dialog.isWaitingForBootLoader());
    QVERIFY(!UIGlobalConfig::instance()->isUpgradeMode());
}

void TestUpdateDialogs::presentBootLoaderStartsAtOnce()
{
    auto boot = std::make_shared<SimulatedBootLoader>();
    // There is no closer in this test, so a result box would block it; asking for the code alone
    // avoids one.
    boot->setWanted(true, false); // code only: no result box
    m_hid->plug(boot, 0x5555, 0x1235, 0xFF00, 0xAA55);
    DialogUpgrade dialog;
    dialog.setCodeCopyPath(m_dir.filePath("code.bin"));
    dialog.selectFile(writePackage(goodPackage()));
    dialog.on_pushbuttonUpgradeClick();
    // Checked without waiting: with the boot loader already present, the whole transfer runs
    // inside the click.
    QCOMPARE(boot->finishFlag(), QByteArray("ok"));
    QVERIFY(!UIGlobalConfig::instance()->isUpgradeMode());
    QFile copy(m_dir.filePath("code.bin"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The copy on disk must equal the code the boot loader received, byte for byte.
    QCOMPARE(copy.readAll(), boot->code());
}

// The amplifier restarted into its boot loader, but its node may not be
// opened: the user is told what happened and how to finish; once the node
// can be opened and the boot loader comes again, the update goes on.
void TestUpdateDialogs::bootLoaderWithoutAccessTellsHowToFinish()
{
    auto amp = m_hid->plugAmplifier();
    DialogUpgrade dialog;
    dialog.setCodeCopyPath(m_dir.filePath("code.bin"));
    dialog.selectFile(writePackage(goodPackage()));
    dialog.on_pushbuttonUpgradeClick();
    QVERIFY(dialog.isWaitingForBootLoader());

    auto boot = std::make_shared<SimulatedBootLoader>();
    ModalCloser closer;
    m_hid->unplug(amp);
    const QString path = m_hid->plug(boot, 0x5555, 0x1235, 0xFF00, 0xAA55);
    // The path is known only once the device is plugged in. Access is taken away right after that,
    // before the wait below lets the dialog handle its arrival.
    m_hid->setAccessDenied(path, true);
    QTRY_COMPARE_WITH_TIMEOUT(closer.seen.size(), 1, 10000);
    QVERIFY2(closer.seen.first().contains(QString::fromUtf8("放大器正在引导程序中等待")),
             qPrintable(closer.seen.first()));
    // Nothing was finished, yet the update is not given up: the dialog goes on waiting in upgrade
    // mode, and the button is enabled so that the user can also try again by hand.
    QVERIFY(boot->finishFlag().isEmpty());
    QVERIFY(dialog.isWaitingForBootLoader());
    QVERIFY(UIGlobalConfig::instance()->isUpgradeMode());
    QVERIFY(dialog.upgradeButton()->isEnabled());

    // Access given, the amplifier plugged in again: the update finishes.
    m_hid->unplug(boot);
    // Plugging in again returns a path of its own, and it is this one that has to be open; the
    // arrival alone resumes the update, without a second click.
    const QString again = m_hid->plug(boot, 0x5555, 0x1235, 0xFF00, 0xAA55);
    m_hid->setAccessDenied(again, false);
    QTRY_COMPARE_WITH_TIMEOUT(boot->finishFlag(), QByteArray("ok"), 10000);
    QVERIFY(!dialog.isWaitingForBootLoader());
    QVERIFY(!UIGlobalConfig::instance()->isUpgradeMode());
    QCOMPARE(dialog.lastResultText(), QString::fromUtf8("升级成功!"));

    // The translator is loaded but not installed, so the dialog keeps its source texts and the
    // translation is looked up directly.
    QTranslator en;
    QVERIFY(en.load(QStringLiteral(":/res/tr/english2.qm")));
    // The source text is the lookup key, so it must match the dialog's string exactly, line break
    // included. The check against the box shows that it does; with a different key the translation
    // would come back empty.
    const char* source = "升级设备无法打开，放大器正在引导程序中等待。\n"
                         "请允许访问该设备（安装设备规则），然后重新插拔放大器，升级将继续；"
                         "或再次点击升级。";
    QVERIFY(closer.seen.first().contains(QString::fromUtf8(source)));
    const QString english = en.translate("DialogUpgrade", source);
    QVERIFY2(english.contains("waiting in its boot loader"), qPrintable(english));
}

void TestUpdateDialogs::cancelledChoiceDoesNothing()
{
    auto amp = m_hid->plugAmplifier();
    DialogUpgrade dialog;
    dialog.selectFile(writePackage(goodPackage()));
    // An empty choice replaces the good one made just before, so the click has no file to work
    // with, although an amplifier is present.
    dialog.selectFile(QString()); // the file dialog was cancelled
    QVERIFY(dialog.filePath().isNull());
    dialog.on_pushbuttonUpgradeClick();
    QVERIFY(amp->featureReports().isEmpty());
}

void TestUpdateDialogs::closingWhileWaitingEndsUpdate()
{
    m_hid->plugAmplifier();
    // Made on the heap so that closing and destroying the dialog can be tested apart.
    auto *dialog = new DialogUpgrade;
    dialog->selectFile(writePackage(goodPackage()));
    dialog->on_pushbuttonUpgradeClick();
    QVERIFY(UIGlobalConfig::instance()->isUpgradeMode());
    dialog->close();
    QVERIFY(!UIGlobalConfig::instance()->isUpgradeMode());
    QVERIFY(!dialog->isWaitingForBootLoader());
    // A closed dialog can start an update again. This second one is ended by the destructor
    // instead of by closing, and it too must switch the upgrade mode off, or the global flag would
    // outlast the dialog.
    dialog->on_pushbuttonUpgradeClick();
    QVERIFY(UIGlobalConfig::instance()->isUpgradeMode());
    delete dialog;
    QVERIFY(!UIGlobalConfig::instance()->isUpgradeMode());
}

void TestUpdateDialogs::failureTextTranslated()
{
    // The Russian file gives English text for these strings, so the same expected words serve both
    // files.
    for (const char *qm : {":/res/tr/english2.qm", ":/res/tr/Russian.qm"}) {
        QTranslator t;
        QVERIFY2(t.load(QString::fromLatin1(qm)), qm);
        QCOMPARE(t.translate("DialogUpgrade", "升级失败!"), QStringLiteral("Update failed!"));
    }
    QTranslator ru;
    QVERIFY(ru.load(QStringLiteral(":/res/tr/Russian.qm")));
    QCOMPARE(ru.translate("DialogUpgrade", "升级成功!"), QStringLiteral("Update successfully!"));
    QCOMPARE(ru.translate("DialogUpgrade", "文件选择"), QStringLiteral("Choose"));
}

void TestUpdateDialogs::v2RemembersChosenFile()
{
    // Another test may have stored a path in the same file, so it is removed for a clean start.
    QFile::remove(DialogUpgradeV2::settingsPath());
    QVERIFY(DialogUpgradeV2::settingsPath().startsWith(m_dir.path()));
    QVERIFY(DialogUpgradeV2::settingsPath().endsWith("/Setting.ini"));
    DialogUpgradeV2 dialog;
    QVERIFY(!dialog.upgradeButton()->isEnabled());
    const QString chosen = m_dir.filePath("new.bin");
    dialog.applyChosenFile(chosen);
    QCOMPARE(dialog.filePath(), chosen);
    QCOMPARE(dialog.pathText(), chosen);
    QVERIFY(!dialog.upgradeButton()->isEnabled()); // the owner enables it
    // The key has to be spelled just as the dialog stores it, or paths saved earlier would not be
    // found.
    QSettings s(DialogUpgradeV2::settingsPath(), QSettings::IniFormat);
    QCOMPARE(s.value("LsstFilePath").toString(), chosen);
    // Settings objects in one process share their values, so reading through the one above would
    // not prove that anything reached the disk. The raw file does; keys without a group are stored
    // under [General].
    QFile ini(DialogUpgradeV2::settingsPath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("[General]"));
    dialog.resetState(true);
    QVERIFY(dialog.upgradeButton()->isEnabled());
    QVERIFY(dialog.filePath().isNull());
}

void TestUpdateDialogs::v2CancelKeepsSetting()
{
    DialogUpgradeV2 dialog;
    const QString chosen = m_dir.filePath("kept.bin");
    dialog.applyChosenFile(chosen);
    // Cancelling clears the file to be sent, but the path shown and the one stored stay. The shown
    // text therefore does not tell whether a file is chosen; filePath does.
    dialog.applyChosenFile(QString());
    QVERIFY(dialog.filePath().isNull());
    QCOMPARE(dialog.pathText(), chosen);
    QSettings s(DialogUpgradeV2::settingsPath(), QSettings::IniFormat);
    QCOMPARE(s.value("LsstFilePath").toString(), chosen);
}

void TestUpdateDialogs::v2SimulatedProgress()
{
    DialogUpgradeV2 dialog;
    QSignalSpy clicked(&dialog, &DialogUpgradeV2::UpgradeClicked);
    dialog.resetState(true);
    dialog.on_pushbuttonUpgradeClick();
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!dialog.upgradeButton()->isEnabled());
    QVERIFY(!dialog.chooseButton()->isEnabled());
    // The first step comes from the dialog's own timer, which shows that the click started it. The
    // loop below then calls the handler directly instead of waiting for 200 ticks.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.progressValue(), 1, 5000);
    for (int i = 0; i < 200; ++i)
        dialog.onTimerOut();
    // However many ticks come, the simulated progress stops at 95. It reaches 100 only when a good
    // result is reported, so the bar cannot look finished before the update is.
    QCOMPARE(dialog.progressValue(), 95);
    dialog.clearData();
    QCOMPARE(dialog.progressValue(), 0);
    QVERIFY(dialog.upgradeButton()->isEnabled());
}

void TestUpdateDialogs::v2Outcome_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    // Result 0 is success and -1 asks for another file; 5 and 2 stand for other values, which
    // count as failure. Language 1 gives Chinese texts, 0 and 2 English ones. Icons travel as int
    // so that the column needs no type of its own.
    QTest::newRow("ok zh") << 0 << 1 << QString::fromUtf8("固件升级成功!") << int(QMessageBox::Information);
    QTest::newRow("reselect zh") << -1 << 1 << QString::fromUtf8("请重新选择升级文件!") << int(QMessageBox::Information);
    QTest::newRow("failed zh") << 5 << 1 << QString::fromUtf8("固件升级失败!") << int(QMessageBox::Warning);
    QTest::newRow("ok en") << 0 << 0 << QString("Upgrade succeeded!") << int(QMessageBox::Information);
    QTest::newRow("failed en") << 2 << 2 << QString("Upgrade failed!") << int(QMessageBox::Warning);
}

void TestUpdateDialogs::v2Outcome()
{
    QFETCH(int, result);
    QFETCH(int, language);
    QFETCH(QString, text);
    QFETCH(int, icon);
    DialogUpgradeV2 dialog;
    dialog.retranslate(language);
    dialog.show();
    // Starts the simulated progress and disables the button, so that the checks at the end show
    // the outcome undoing a running state.
    dialog.on_pushbuttonUpgradeClick();
    // Created before the result is shown, because that call does not return until its box has been
    // closed.
    ModalCloser closer;
    dialog.showUpgradeResult(result);
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY2(closer.seen.first().contains(text), qPrintable(closer.seen.first()));
    QCOMPARE(int(closer.icons.first()), icon);
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.upgradeButton()->isEnabled());
    // The bar is full for success and for nothing else: both sides must agree, so a failure that
    // shows 100 is caught as well as a success that does not.
    QCOMPARE(dialog.progressValue() == 100, result == 0);
}

// The dialogs are widgets and need a QApplication, which this macro creates.
QTEST_MAIN(TestUpdateDialogs)
#include "test_update_dialogs.moc"
