// The dialogs as the title bar opens them: where their widgets sit and which
// sheets they wear, at the design size and in the large form, in English and
// Russian; texts the bundled font can draw; and pictures compared with the
// references. Besides, sizes and texts of the dialogs built on their own.
#include "tests/mainwindow/dialogs/DialogLayouts.h"
#include "tests/mainwindow/dialogs/DialogTestSupport.h"
#include "tests/mainwindow/TitleBarFixture.h"
#include "tests/mainwindow/dialogs/TitleBarDialogs.h"
#include "ShotCompare.h"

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

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QListView>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QtTest>
#include <memory>

namespace {
// Builds a dialog without the title bar, with fixed start values, for the size checks. A name that
// is not listed gives null, so a new row in sizes_data() needs a branch here as well.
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
    if (which == "firmware")
        return std::make_unique<DialogVersion>(DialogVersion::Firmware, "R310 ZQ-6DSP-V1.66", language, scaled);
    if (which == "threshold")
        return std::make_unique<DialogNoiseThreshold>(3, 1, 1, language, scaled);
    if (which == "notice")
        return std::make_unique<DialogNotConnected>(language, scaled);
    return nullptr;
}
}  // namespace

// Two ways lead to a dialog here. Some tests construct it directly and choose its language and
// form through arguments; the others let a Host open it through the bar. In the second case the
// callbacks mostly collect what they see, and the test judges it after the dialog has closed. The
// rows for the bar's dialogs come from two shared helpers, so a dialog added to
// TitleBarDialogs::all() is taken up without further rows.
class TestDialogLooks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TitleBarDialogs::loadProgramLook(); }
    // Runs after every row, also when a check has ended the test early, so a language chosen by
    // one row does not reach the next.
    void cleanup() { DialogTestSupport::useLanguage(-1); }

    void sizes_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("size");
        const QStringList all = {"pin", "delay", "sensitivity", "reset", "firmware", "threshold", "notice"};
        // Runs parallel to the list of names: the size at an index belongs to the name at the same
        // index.
        const QList<QSize> english = {{335, 194}, {300, 180}, {280, 180}, {335, 194}, {317, 130}, {315, 180}, {335, 160}};
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all.at(i) + " en")) << all.at(i) << 0 << english.at(i);
        // Two dialogs grow wider in Russian to hold their longer texts, reset from 335 to 490 and
        // threshold from 315 to 455. The heights stay.
        QTest::newRow("reset ru") << "reset" << 2 << QSize(490, 194);
        QTest::newRow("threshold ru") << "threshold" << 2 << QSize(455, 180);
    }
    void sizes()
    {
        QFETCH(QString, which);
        QFETCH(int, language);
        QFETCH(QSize, size);
        // Built directly, the large form is twice the small one: 335 by 194 becomes 670 by 388.
        // The factor of 1.5 elsewhere is that of the bar's window.
        for (bool scaled : {false, true}) {
            auto d = make(which, language, scaled);
            // make() returns plain QDialog pointers, but closeButton() belongs to Dialog. The cast
            // holds only while every class built there derives from it.
            auto* frame = static_cast<Dialog*>(d.get());
            const QSize expected = scaled ? size * 2 : size;
            QCOMPARE(d->size(), expected);
            // The doubled form is the small one doubled.
            const int k = scaled ? 2 : 1;
            // The button keeps its distance from the right edge. At a width of 335 it starts at x
            // 299 and is 22 wide; doubled, it starts at 670 - 72 = 598 and is 44 wide.
            QCOMPARE(frame->closeButton()->geometry(), QRect(expected.width() - 36 * k, 9 * k, 22 * k, 22 * k));
        }
    }

    void pinButtonsDoubled()
    {
        DialogBluetoothPin d(0, true);
        // Halved, this is a button of 120 by 26 at 33, 137.
        QCOMPARE(d.okButton()->geometry(), QRect(66, 274, 240, 52));
        QCOMPARE(d.cancelButton()->geometry(), QRect(352, 274, 240, 52));
    }

    void texts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        // The order has to match the list of shown texts in texts(), which is compared entry by
        // entry.
        QTest::newRow("english") << 0
                                 << QStringList{"   Bluetooth PIN", "OK", "Cancel", "Warning!",
                                                "This operation will restore factory settings", "Get", "Set",
                                                "Noise Gate:", "   K Song Box", " RR Benchmark", "  Tips"};
        // "OK", "   K Song Box" and " RR Benchmark" are the same in both languages.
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
        // The noise and karaoke dialogs and the connection panel take no language argument, so the
        // program's language is set before they are built.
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
        // Comparing the lists as a whole reports the index of the first text that differs.
        QCOMPARE(shown, expected);
    }

    void labelColours_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("shown");
        // Dark colours and a missing one are replaced by a light tone, since they could not be
        // read on the dark panel. Light colours pass unchanged. The rows leave open where between
        // #202020 and #BEBEBE the limit lies.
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
        // Language 1 has no texts for these labels and buttons: they stay empty and do not fall
        // back to English.
        DialogFactoryReset reset(1, false, true);
        QVERIFY(reset.warningLabel()->text().isEmpty());
        QVERIFY(reset.okButton()->text().isEmpty());
    }

    // Every dialog in every form the bar gives it.
    // The two preset dialogs in both languages, small and large.
    static void addPresetRows()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("large");
        // Two dialogs, two languages and two forms give eight rows, with tags such as
        // "preset-save_ru_large".
        for (const char* which : {"preset-save", "preset-load"})
            for (int language : {0, 2})
                for (bool large : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1_%2%3").arg(which, language == 0 ? "en" : "ru",
                                                                          large ? "_large" : "")))
                        << QString(which) << language << large;
    }

    static void addDialogRows(bool tablesOnly)
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("large");
        // Without the table filter this gives 56 rows: twelve dialogs that scale in two languages
        // and two forms, and four that do not in two languages only.
        for (const QString& which : TitleBarDialogs::all()) {
            // Dialogs without a layout table have nothing to be compared with and would pass
            // without a check.
            if (tablesOnly && DialogLayouts::of(which, false).isEmpty())
                continue;
            for (int language : {0, 2}) {
                for (bool large : {false, true}) {
                    // These dialogs look the same beside a large window, so a second row would
                    // only repeat the first.
                    if (large && !TitleBarDialogs::scales(which))
                        continue;
                    // shots() builds the name of its picture from this tag. Changing the pattern
                    // would part the rows from their reference pictures.
                    const QString tag = QStringLiteral("%1_%2%3").arg(which, language == 0 ? "en" : "ru",
                                                                      large ? "_large" : "");
                    QTest::newRow(qPrintable(tag)) << which << language << large;
                }
            }
        }
    }

    void layout_data() { addDialogRows(true); }
    void layout()
    {
        QFETCH(QString, which);
        QFETCH(int, language);
        QFETCH(bool, large);
        TitleBarDialogs::Host host(language, large);
        // Filled while the dialog is up and checked after it has closed. A failed QVERIFY inside
        // the callback would leave only the callback.
        QStringList wrong;
        QVERIFY(host.open(which, [&](QDialog* d) {
            wrong = DialogTestSupport::misplaced(d, DialogLayouts::of(which, language == 2), large);
        }));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // Every dialog's body is the panel of the look, inside its one-pixel frame.
    void panelColour_data() { addDialogRows(false); }
    void panelColour()
    {
        QFETCH(QString, which);
        QFETCH(int, language);
        QFETCH(bool, large);
        TitleBarDialogs::Host host(language, large);
        QColor body;
        // Four pixels in from the left at half the height: past the frame and still beside the
        // dialog's contents.
        QVERIFY(host.open(which, [&](QDialog* d) { body = d->grab().toImage().pixelColor(4, d->height() / 2); }));
        QCOMPARE(body.name(), QStringLiteral("#141b26"));
    }

    void connectPanelLayout()
    {
        DialogTestSupport::useLanguage(0);
        WidgetConnect panel;
        const QStringList wrong = DialogTestSupport::misplaced(&panel, DialogLayouts::connectPanel(), false);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        QStringList resetWrong;
        // The reset question is modal, so the answer has to be in place before the slot that opens
        // it is called.
        TitleBarTest::answerNextModal([&](QDialog* d) {
            resetWrong = DialogTestSupport::misplaced(d, DialogLayouts::connectPanelReset(), false);
        });
        panel.on_resetButtonClick();
        QVERIFY2(resetWrong.isEmpty(), qPrintable(resetWrong.join('\n')));
    }

    // Every character a dialog shows is in the bundled font: a missing one is
    // drawn as a box.
    void textsInTheFont_data() { addDialogRows(false); }
    void textsInTheFont()
    {
        QFETCH(QString, which);
        QFETCH(int, language);
        QFETCH(bool, large);
        QFile file(QStringLiteral(":/res/font/Inter-Regular.otf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The font is read straight from its file. Through QFont, a missing character could be
        // supplied by another font and go unnoticed.
        const QRawFont font(file.readAll(), 12);
        QVERIFY(font.isValid());
        TitleBarDialogs::Host host(language, large);
        QStringList missing;
        QVERIFY(host.open(which, [&](QDialog* d) {
            for (QWidget* w : d->findChildren<QWidget*>()) {
                // Text in a hidden widget is not drawn, so it does not count.
                if (!w->isVisibleTo(d))
                    continue;
                QString text;
                // Only labels and buttons are examined; texts in edits and lists are not.
                if (auto* l = qobject_cast<QLabel*>(w))
                    text = l->text();
                else if (auto* b = qobject_cast<QAbstractButton*>(w))
                    text = b->text();
                // Spaces are skipped, as they leave nothing to draw.
                for (const QChar c : text)
                    if (!c.isSpace() && !font.supportsCharacter(c))
                        missing << QStringLiteral("%1 (U+%2) in \"%3\"")
                                       .arg(c).arg(c.unicode(), 4, 16, QChar('0')).arg(text);
            }
        }));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }

    // The preset dialog's file button shows its text beside the folder, never
    // across it.
    void fileButtonTextBesideTheFolder_data() { addPresetRows(); }
    void fileButtonTextBesideTheFolder()
    {
        QFETCH(QString, which);
        QFETCH(int, language);
        QFETCH(bool, large);
        TitleBarDialogs::Host host(language, large);
        // Both start empty and grow with every matching pixel, so they end as the boxes around the
        // text and around the folder.
        QRect text, folder;
        QVERIFY(host.open(which, [&](QDialog* d) {
            auto* button = qobject_cast<QPushButton*>(DialogTestSupport::findWidget(d, "PushButtonSystem#0"));
            QVERIFY(button);
            QVERIFY(!button->text().isEmpty());
            // The text in pure red, so that its pixels tell from the folder's pale blue.
            button->setStyleSheet(button->styleSheet() + "QPushButton{color:#FF0000;}");
            const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    // The difference lets the softened edges of the letters count as text too: a
                    // pixel of 128, 20, 30 gives 98 and passes, while a grey one gives 0.
                    if (qRed(p) - qMax(qGreen(p), qBlue(p)) > 60)
                        text |= QRect(x, y, 1, 1);
                    else if (qBlue(p) > 150 && qGreen(p) > 120 && qRed(p) < qGreen(p))
                        folder |= QRect(x, y, 1, 1);
                }
            }
        }));
        // An empty box intersects nothing, so without these two checks a button that draws no text
        // or no folder would pass.
        QVERIFY2(!text.isEmpty(), "no text drawn");
        QVERIFY2(!folder.isEmpty(), "no folder drawn");
        // Whole boxes are compared, which is stricter than asking whether single pixels overlap.
        QVERIFY2(!text.intersects(folder),
                 qPrintable(QStringLiteral("text at x %1..%2, folder at x %3..%4")
                                .arg(text.left()).arg(text.right()).arg(folder.left()).arg(folder.right())));
    }

    // Qt's file dialog that the preset dialog's file button opens, and the
    // question it asks before it replaces a file, take the size and text of
    // the preset dialog's form: 1.5 times the design ones beside a window
    // 1.5 times its design size.
    void fileDialogsFollowTheForm_data() { addPresetRows(); }
    // Three modal dialogs are nested here: the preset dialog, the file dialog its button opens
    // and, when saving, the question before a file is replaced. The answer to each is armed inside
    // the callback of the one before, just ahead of the step that opens it. Faults are gathered in
    // one list on all levels and reported at the end.
    void fileDialogsFollowTheForm()
    {
        QFETCH(QString, which);
        QFETCH(int, language);
        QFETCH(bool, large);
        const bool save = which == "preset-save";
        const double f = large ? 1.5 : 1.0;
        QTemporaryDir dir;
        // Creates an empty file, so that saving under its name has something to replace. The
        // temporary folder is deleted with dir.
        QFile(dir.filePath("car.dat")).open(QIODevice::WriteOnly);
        TitleBarDialogs::Host host(language, large);
        QStringList faults;
        QSize fileDialog;
        QString question;
        // Checks each visible widget that shows text for the expected pixel size, 12 or 18, and
        // notes every one that differs.
        const auto fonts = [&](QWidget* top, const char* what) {
            for (QWidget* w : top->findChildren<QWidget*>()) {
                // What shows text: captions, buttons with text, edits, lists.
                const auto* label = qobject_cast<QLabel*>(w);
                const auto* button = qobject_cast<QAbstractButton*>(w);
                // A label that carries a picture is left out, since its font does not show.
                const bool text = (label && !label->text().isEmpty() && label->pixmap() == nullptr)
                                  || (button && !button->text().isEmpty()) || w->inherits("QLineEdit")
                                  || w->inherits("QComboBox") || w->inherits("QAbstractItemView");
                if (!w->isVisibleTo(top) || !text)
                    continue;
                // QFontInfo tells the size of the font in use, in pixels, even where the font was
                // set in points.
                const int px = QFontInfo(w->font()).pixelSize();
                if (px != int(12 * f))
                    faults << QString("%1 %2 \"%3\": %4 px text").arg(what, w->metaObject()->className(),
                                                                   w->objectName()).arg(px);
            }
        };
        QVERIFY(host.open(which, [&](QDialog* d) {
            auto* button = qobject_cast<QPushButton*>(DialogTestSupport::findWidget(d, "PushButtonSystem#0"));
            QVERIFY(button);
            TitleBarTest::answerNextModal([&](QDialog* modal) {
                auto* fd = qobject_cast<QFileDialog*>(modal);
                QVERIFY(fd);
                fileDialog = fd->size();
                // The places list shows its names whole.
                if (auto* places = fd->findChild<QListView*>("sidebar")) {
                    const QFontMetrics fm(places->font());
                    QAbstractItemModel* m = places->model();
                    for (int r = 0; m && r < m->rowCount(); ++r) {
                        const QString name = m->index(r, 0).data().toString();
                        // A name needs its own width, the icon beside it and six pixels of room.
                        // If that exceeds the list's inner width, the name would be cut.
                        const int needs = fm.horizontalAdvance(name) + places->iconSize().width() + 6;
                        if (needs > places->viewport()->width())
                            faults << QString("place \"%1\" needs %2 px, has %3").arg(name).arg(needs)
                                          .arg(places->viewport()->width());
                    }
                }
                fonts(fd, "file dialog");
                // Loading replaces no file, so that row ends with the look of the file dialog.
                if (!save)
                    return;
                // The name of a file that is there: the dialog asks first.
                fd->setDirectory(dir.path());
                TitleBarTest::answerNextModal([&](QDialog* box) {
                    auto* mb = qobject_cast<QMessageBox*>(box);
                    QVERIFY(mb);
                    question = mb->text();
                    fonts(mb, "question");
                    // A button of the question has to be at least 24 pixels high, or 36 in the
                    // large form.
                    for (QAbstractButton* b : mb->buttons())
                        if (b->height() < int(24 * f))
                            faults << QString("question button \"%1\" %2 px high").arg(b->text()).arg(b->height());
                });
                // Typed, as a user does: selectFile() leaves the name edit as
                // it is while that has the focus, and then only selects the
                // file once the dialog's folder has been read in the
                // background, which a busy machine may not have done yet.
                auto* name = fd->findChild<QLineEdit*>("fileNameEdit");
                QVERIFY(name);
                name->setText("car.dat");
                // Queued, so that this callback goes on. The call runs from the event loop during
                // the waits below, and the question opens inside it.
                QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
                QTest::qWait(1);
                // Keeps the event loop running until the question has appeared and its text is
                // noted. Leaving earlier would close the file dialog first.
                QTRY_VERIFY(!question.isEmpty());
            });
            button->click();
        }));
        // 760 by 460 at the design size, 1140 by 690 in the large form.
        QCOMPARE(fileDialog, QSize(int(760 * f), int(460 * f)));
        if (save) {
            QVERIFY2(question.contains("car.dat"), qPrintable(question));
            // The wording shows that Qt's own text follows the chosen language too.
            QVERIFY2(question.contains(language == 0 ? QString("already exists") : QString::fromUtf8("уже существует")),
                     qPrintable(question));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void shots_data() { addDialogRows(false); }
    void shots()
    {
        QFETCH(QString, which);
        QFETCH(int, language);
        QFETCH(bool, large);
        TitleBarDialogs::Host host(language, large);
        QImage picture;
        QVERIFY(host.open(which, [&](QDialog* d) { picture = d->grab().toImage(); }));
        // The row's tag names the picture, for example "dlg_pin_en_large".
        const QString name = "dlg_" + QString::fromLatin1(QTest::currentDataTag());
        DSP_COMPARE_SHOT(picture, name);
    }

    void connectPanelShots_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << 0;
        QTest::newRow("ru") << 2;
    }
    void connectPanelShots()
    {
        QFETCH(int, language);
        DialogTestSupport::useLanguage(language);
        // The panel sits on the window's background.
        QWidget window;
        window.setObjectName("shotWindow");
        window.setAttribute(Qt::WA_StyledBackground);
        // The selector names this one window, so that the panel inside keeps its own look.
        window.setStyleSheet("QWidget#shotWindow{background-color:#0C101B;}");
        // The panel is 127 by 233, so this leaves a margin of 10 pixels on every side.
        window.resize(147, 253);
        // The window owns the panel and deletes it at the end of the test.
        auto* panel = new WidgetConnect(&window);
        panel->move(10, 10);
        panel->retranslate(language);
        // Two entries, so that the USB chooser is pictured with a device in it.
        panel->fillUsbDeviceList(2);
        const QString name = language == 0 ? "dlg_connect_en" : "dlg_connect_ru";
        DSP_COMPARE_SHOT(&window, name);
    }
};

QTEST_MAIN(TestDialogLooks)
#include "test_dialog_looks.moc"
