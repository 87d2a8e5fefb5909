// Sizes at the design size and in the large form, texts in English and
// Russian, and a rendering of every dialog into <build>/.../shots.
#include "tests/mainwindow/dialogs/DialogTestSupport.h"

#include "mainwindow/dialogs/DialogBluetoothPin.h"
#include "mainwindow/dialogs/DialogBridge.h"
#include "mainwindow/dialogs/DialogFactoryReset.h"
#include "mainwindow/dialogs/DialogKGB.h"
#include "mainwindow/dialogs/DialogMode.h"
#include "mainwindow/dialogs/DialogNoise.h"
#include "mainwindow/dialogs/DialogNoiseThreshold.h"
#include "mainwindow/dialogs/DialogNotConnected.h"
#include "mainwindow/dialogs/DialogPowerOnDelay.h"
#include "mainwindow/dialogs/DialogSensitivity.h"
#include "mainwindow/dialogs/DialogSourceGain.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "mainwindow/dialogs/DialogVersion.h"
#include "mainwindow/dialogs/WidgetConnect.h"
#include "config/StyleSheetMap.h"
#include "widgets/Label.h"
#include "widgets/Combobox.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/PushButtonTitle.h"

#include <QtTest>
#include <memory>

namespace {
std::unique_ptr<QDialog> make(const QString& which, int language, bool scaled)
{
    if (which == "pin")
        return std::make_unique<DialogBluetoothPin>(language, scaled);
    if (which == "delay")
        return std::make_unique<DialogPowerOnDelay>(5, language, scaled);
    if (which == "sensitivity")
        return std::make_unique<DialogSensitivity>(1, language, scaled);
    if (which == "reset")
        return std::make_unique<DialogFactoryReset>(language, scaled, true);
    if (which == "reset-notice")
        return std::make_unique<DialogFactoryReset>(language, scaled, false);
    if (which == "firmware")
        return std::make_unique<DialogVersion>(DialogVersion::Firmware, "R310 ZQ-6DSP-V1.66", language, scaled);
    if (which == "threshold")
        return std::make_unique<DialogNoiseThreshold>(3, 1, 1, language, scaled);
    if (which == "threshold-optical")
        return std::make_unique<DialogNoiseThreshold>(3, 3, 1, language, scaled);
    if (which == "notice")
        return std::make_unique<DialogNotConnected>(language, scaled);
    return nullptr;
}
}  // namespace

class TestDialogLooks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { DialogTestSupport::loadResources(); }
    void cleanup() { DialogTestSupport::useLanguage(-1); }

    void sizes_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("size");
        const QStringList all = {"pin", "delay", "sensitivity", "reset", "firmware", "threshold", "notice"};
        const QList<QSize> english = {{335, 194}, {300, 180}, {280, 180}, {335, 194}, {317, 130}, {315, 180}, {335, 160}};
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all.at(i) + " en")) << all.at(i) << 0 << english.at(i);
        QTest::newRow("reset ru") << "reset" << 2 << QSize(490, 194);
        QTest::newRow("threshold ru") << "threshold" << 2 << QSize(455, 180);
    }
    void sizes()
    {
        QFETCH(QString, which);
        QFETCH(int, language);
        QFETCH(QSize, size);
        for (bool scaled : {false, true}) {
            auto d = make(which, language, scaled);
            auto* frame = static_cast<Dialog*>(d.get());
            const QSize expected = scaled ? size * 2 : size;
            QCOMPARE(d->size(), expected);
            const int side = scaled ? 44 : 22;
            QCOMPARE(frame->closeButton()->geometry(),
                     QRect(expected.width() - (scaled ? 50 : 36), 9, side, side));
        }
    }

    void pinButtonsDoubled()
    {
        DialogBluetoothPin d(0, true);
        QCOMPARE(d.okButton()->geometry(), QRect(66, 274, 240, 52));
        QCOMPARE(d.cancelButton()->geometry(), QRect(352, 274, 240, 52));
    }

    void texts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("english") << 0
                                 << QStringList{"   Bluetooth PIN", "OK", "Cancel", "Warning!",
                                                "This operation will restore factory settings", "Get", "Set",
                                                "Noise Gate:", "   K Song Box", " RR Benchmark", "  Tips"};
        QTest::newRow("russian") << 2
                                 << QStringList{"   BLUETOOTH ПИН", "OK", "Отмена", "Внимание!",
                                                "Эта операция приведёт устройство к заводским настройкам", "Получить",
                                                "Установить", "Шумоподавление", "   K Song Box", " RR Benchmark",
                                                "  Подсказка"};
    }
    void texts()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        DialogTestSupport::useLanguage(language);
        DialogBluetoothPin pin(language, false);
        DialogFactoryReset reset(language, false, true);
        DialogNoiseThreshold threshold(3, 1, 1, language, false);
        DialogNoise noise(3);
        DialogKGB kgb;
        WidgetConnect panel;
        DialogNotConnected notice(language, false);
        const QStringList shown = {pin.titleLabel()->text(), pin.okButton()->text(), pin.cancelButton()->text(),
                                   reset.warningLabel()->text(), reset.messageLabel()->text(),
                                   threshold.getButton()->text(), threshold.setButton()->text(),
                                   noise.captionLabel()->text(), kgb.titleLabel()->text(),
                                   panel.linkCombo()->itemText(4), notice.titleLabel()->text()};
        QCOMPARE(shown, expected);
    }

    void labelColours_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("shown");
        QTest::newRow("black gives way") << "#000000" << "#E6EAF0";
        QTest::newRow("near black gives way") << "#202020" << "#E6EAF0";
        QTest::newRow("none") << "" << "#E6EAF0";
        QTest::newRow("white kept") << "#FEFEFE" << "#FEFEFE";
        QTest::newRow("grey kept") << "#BEBEBE" << "#BEBEBE";
    }
    void labelColours()
    {
        QFETCH(QString, colour);
        QFETCH(QString, shown);
        QCOMPARE(DialogStyles::readableColour(colour), shown);
    }

    void chineseHasNoTexts()
    {
        DialogFactoryReset reset(1, false, true);
        QVERIFY(reset.warningLabel()->text().isEmpty());
        QVERIFY(reset.okButton()->text().isEmpty());
    }

    void shots()
    {
        const QStringList all = {"pin", "delay", "sensitivity", "reset", "reset-notice", "firmware", "threshold",
                                 "threshold-optical", "notice"};
        for (int language : {0, 2}) {
            DialogTestSupport::useLanguage(language);
            const QString tag = language == 0 ? "en" : "ru";
            for (const QString& which : all) {
                auto d = make(which, language, false);
                DialogTestSupport::saveShot(d.get(), which + '-' + tag);
            }
            DialogNoise noise(3);
            DialogTestSupport::saveShot(&noise, "noise-" + tag);
            DialogBridge bridge(nullptr, {0, 1, 0, 0});
            bridge.setupFrame("  Bridge", 354, 166, 613, 232);
            auto* ok = new PushButtonSystem(&bridge);
            PushButtonSystem::setup(ok, "OK", 200, 168, 62, 20, StyleSheetMap["WidgetDlgButton"]);
            DialogTestSupport::saveShot(&bridge, "bridge-" + tag);
            DialogMode mode;
            mode.setup(MODE_DIALOG_SAVE, 3, "  Presets", "Store in the amplifier", "Store as a file", "", 359, 231,
                       StyleSheetMap["WidgetDlgMain"]);
            mode.connectSlotButtons(3);
            mode.applyScale(false);
            mode.resize(359, 231);
            DialogTestSupport::saveShot(&mode, "mode-" + tag);
            DialogKGB kgb;
            DialogTestSupport::saveShot(&kgb, "kgb-" + tag);
            // The panel sits on the window's background.
            QWidget window;
            window.setObjectName("shotWindow");
            window.setAttribute(Qt::WA_StyledBackground);
            window.setStyleSheet("QWidget#shotWindow{background-color:#0C101B;}");
            window.resize(147, 253);
            auto* panel = new WidgetConnect(&window);
            panel->move(10, 10);
            panel->fillUsbDeviceList(2);
            DialogTestSupport::saveShot(&window, "connect-" + tag);
        }
        DialogTestSupport::useLanguage(0);
        auto large = make("pin", 0, true);
        DialogTestSupport::saveShot(large.get(), "pin-en-large");
        DialogSourceGain gain(DialogSourceGain::HighLevel, -6);
        DialogTestSupport::saveShot(&gain, "gain-en");
    }
};

QTEST_MAIN(TestDialogLooks)
#include "test_dialog_looks.moc"
