// The title bar's language menu: the texts of each language and the
// translators left installed, with the window's update wired as the window
// wires it (the language signal re-texts the bar).
#include "device/protocol/RV279SystemData.h"
#include "mainwindow/WidgetTitle_2.h"
#include "tests/mainwindow/TitleBarFixture.h"
#include "widgets/Combobox.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonTitle.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// The visible texts in a fixed order.
QStringList texts(const WidgetTitle_2& bar)
{
    // Gives 20 texts: 2 buttons, 2 preset entries, 8 options, 2 languages, 5 sources and the
    // connect button. The two expected lists below follow this order, so an entry added to a menu
    // must be added to both at the same place.
    QStringList out;
    out << bar.optionsButton()->text() << bar.presetsButton()->text();
    for (QAction* a : bar.presetsMenu()->actions())
        out << a->text();
    for (QAction* a : bar.optionsMenu()->actions())
        out << a->text();
    for (QAction* a : bar.languageMenu()->actions())
        out << a->text();
    for (PushButtonSwitch* b : bar.sourceButtons())
        out << b->text();
    out << bar.connectButton()->text();
    return out;
}

// The captions and buttons of a Qt dialog, in a fixed order.
QStringList dialogTexts(QDialog* d)
{
    QStringList out;
    // Object names of the labels in Qt's own file dialog. A name that is not found is skipped, so
    // the same function serves a message box, which gives its question and its buttons.
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
        if (auto* l = d->findChild<QLabel*>(QLatin1String(name)))
            out << l->text();
    if (auto* box = qobject_cast<QMessageBox*>(d))
        out << box->text();
    for (QDialogButtonBox* buttons : d->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : buttons->buttons())
            out << b->text();
    return out;
}

// Leading spaces are part of the texts and are compared too.
const QStringList kEnglish = {
    " Options", "Preset: M1", " Save", " Load",
    "  Language", "  Factory Reset", "  Bluetooth PIN", "  Sensitivity", "  Power on delay",
    "  Noise gate threshold", "  Firmware Version", "  Software Version",
    "  English", "  Russian",
    " High Input", " Low Input", " Optical", " Bluetooth", " USB", "Connect"};
const QStringList kRussian = {
    "Опции", "Пресет: M1", "Сохранить", "Загрузить",
    "  Язык", "  Сброс настроек", "  BLUETOOTH ПИН", "  Чувствительность", "  Задержка включения",
    "  Шумоподавление", "  Версия прошивки", "  Версия ПО",
    "Английский", "Русский",
    "Высокий ур.", "Низкий ур.", "Оптика", " Блютуз", " USB", "Подключить"};
}  // namespace

// Each test starts with a new bar in English, switches with on_action_7 (Russian) and on_action_6
// (English), and compares the texts. Translators belong to the whole application, so a test's bar
// must be gone, and its translators with it, before the next one starts.
class TestTitleBarLanguage : public QObject {
    Q_OBJECT
    std::unique_ptr<WidgetTitle_2> bar;

private slots:
    void initTestCase() { TitleBarTest::initOnce(); }
    void init()
    {
        bar = std::make_unique<WidgetTitle_2>();
        // Without this connection a switch would change the translators but not the texts already
        // shown. Both ends are the same object, so the call is direct and the bar is re-texted
        // when the action returns.
        connect(bar.get(), &WidgetTitle_2::evt_languageChanged, bar.get(), &WidgetTitle_2::retranslate);
    }
    void cleanup() { bar.reset(); }

    void startsInEnglish()
    {
        QCOMPARE(texts(*bar), kEnglish);
        QCOMPARE(bar->currentLanguage(), LANGUAGE_ENGLISH);
    }

    void russianTwiceThenEnglish()
    {
        QSignalSpy spy(bar.get(), &WidgetTitle_2::evt_languageChanged);
        bar->on_action_7();
        QCOMPARE(texts(*bar), kRussian);
        // Choosing the current language again must change no text, yet it still sends the signal:
        // the spy counts 3 for the three calls.
        bar->on_action_7();
        QCOMPARE(texts(*bar), kRussian);
        QCOMPARE(bar->currentLanguage(), LANGUAGE_RUSSIAN);
        bar->on_action_6();
        QCOMPARE(texts(*bar), kEnglish);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).at(0).value<LANGUAGE_NUM>(), LANGUAGE_RUSSIAN);
        QCOMPARE(spy.at(2).at(0).value<LANGUAGE_NUM>(), LANGUAGE_ENGLISH);
    }

    // Texts made after the switch follow the chosen language.
    void chosenTranslationStaysInstalled()
    {
        // The source texts are Chinese, so English is a translation like Russian. Asking the
        // application directly shows which translator is in force, apart from the bar's own
        // labels.
        bar->on_action_7();
        QCOMPARE(QCoreApplication::translate("WidgetTitle_2", " 选项"), QString("Опции"));
        bar->on_action_6();
        QCOMPARE(QCoreApplication::translate("WidgetTitle_2", " 选项"), QString(" Options"));
        // Each language has now been chosen twice. A translator installed a second time would stay
        // behind when the bar goes, and the last check would then get a translation where it
        // expects the bare source text.
        bar->on_action_7();
        bar->on_action_6();
        // Installed once: the bar's own removal leaves no translator behind.
        bar.reset();
        QCOMPARE(QCoreApplication::translate("WidgetTitle_2", " 选项"), QString(" 选项"));
    }

    void presetNumberFollowsTheLanguage()
    {
        bar->on_action_7();
        RV279SystemData r;
        r.currentPreset = 5;
        bar->applySystemData(r);
        QCOMPARE(bar->presetsButton()->text(), QString("Пресет: M5"));
        // The number comes from the record, not from the translation, so the new text must still
        // say M5.
        bar->on_action_6();
        QCOMPARE(bar->presetsButton()->text(), QString("Preset: M5"));
    }

    void comboBoxesKeepTheirItems()
    {
        // Six switches in a row: if a switch added the items again, the counts of 3 and 1 below
        // would grow.
        for (int i = 0; i < 3; ++i) {
            bar->on_action_7();
            bar->on_action_6();
        }
        QCOMPARE(bar->lowPriorityCombo()->count(), 3);
        QCOMPARE(bar->highPriorityCombo()->count(), 1);
        QCOMPARE(bar->lowPriorityCombo()->itemText(1), QString(" Low level"));
        bar->on_action_7();
        QCOMPARE(bar->lowPriorityCombo()->itemText(1), QString(" Низкий ур."));
        QCOMPARE(bar->highPriorityCombo()->itemText(0), QString(" Блютуз"));
    }

    // Qt's own texts follow the switch: the Import and Export file dialogs
    // and the question Qt asks before a file is replaced.
    void fileDialogsFollowTheLanguage_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QStringList>("import");
        QTest::addColumn<QStringList>("exportTexts");
        QTest::addColumn<QStringList>("question");
        QTest::newRow("ru") << true
                            << QStringList{"Перейти к:", "&Имя файла:", "Типы файлов:", "Открыть", "Отмена"}
                            << QStringList{"Перейти к:", "&Имя файла:", "Типы файлов:", "&Сохранить", "Отмена"}
                            << QStringList{"old.dat уже существует.\nЗаменить его?", "&Да", "&Нет"};
        // Goes through Russian first, so it checks that Qt's texts return to English, not merely
        // that they start that way.
        QTest::newRow("back to en") << false
                                    << QStringList{"Look in:", "File &name:", "Files of type:", "Open", "Cancel"}
                                    << QStringList{"Look in:", "File &name:", "Files of type:", "&Save", "Cancel"}
                                    << QStringList{"old.dat already exists.\nDo you want to replace it?", "&Yes", "&No"};
    }
    void fileDialogsFollowTheLanguage()
    {
        QFETCH(bool, russian);
        QFETCH(QStringList, import);
        QFETCH(QStringList, exportTexts);
        QFETCH(QStringList, question);
        bar->on_action_7();
        if (!russian)
            bar->on_action_6();
        QStringList shown;
        // Set before the action because the file dialog is modal: the action returns only after it
        // has closed, and by then `shown` is filled.
        TitleBarTest::answerNextModal([&shown](QDialog* d) { shown = dialogTexts(d); });
        bar->on_actionScene_3();
        QCOMPARE(shown, import);

        QTemporaryDir dir;
        // An empty file is enough: it only has to exist for Qt to ask about replacing it.
        QFile old(dir.filePath("old.dat"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QStringList asked;
        // Emptied so that the Import texts cannot stand in for an Export dialog that never opened.
        shown.clear();
        TitleBarTest::answerNextModal([&](QDialog* d) {
            shown = dialogTexts(d);
            auto* fd = qobject_cast<QFileDialog*>(d);
            QVERIFY(fd);
            fd->setDirectory(dir.path());
            auto* edit = fd->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(edit);
            edit->setText("old.dat");
            // A second answer, set up inside the first: accept() opens the question and waits for
            // it, so it must be ready beforehand. Answering No leaves the file as it is.
            TitleBarTest::answerNextModal([&asked](QDialog* box) {
                asked = dialogTexts(box);
                if (auto* mb = qobject_cast<QMessageBox*>(box))
                    mb->button(QMessageBox::No)->click();
            });
            // accept() is protected in QFileDialog but public in QDialog. The cast makes it
            // callable, and as it is virtual the file dialog's own version still runs, including
            // the check for an existing file.
            static_cast<QDialog*>(fd)->accept();
        });
        bar->on_actionScene_4();
        QCOMPARE(shown, exportTexts);
        QCOMPARE(asked, question);
    }

    void hiddenEntriesByLanguage()
    {
        // This action's text is not among those texts() collects from the menus, so its
        // translation is checked separately.
        QCOMPARE(bar->noiseAction()->text(), QString("  Noise"));
        bar->on_action_7();
        QCOMPARE(bar->noiseAction()->text(), QString("  Шумоподавление"));
    }
};

QTEST_MAIN(TestTitleBarLanguage)
#include "test_titlebar_language.moc"
