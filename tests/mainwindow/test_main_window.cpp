/*
 * Runs a whole main window inside Qt's test loop and checks what it shows and what it sends. The
 * tests feed the window results, name blocks, mode files, clicks and keys, then read its widgets
 * back along with the requests gathered in m_sent. What is built late is compared with a second
 * window that built the same thing early and took the same steps. Where a call opens a modal box,
 * the answer is arranged before that call, and counts of sent requests start from a fresh fixture
 * or from m_sent.clear(). The link model, the style sheet map, the embedded picture slots and
 * InputViewFlag belong to the process, not to one window, so tests that change them work with
 * state that other windows can see.
 */
#include "app/DeviceTextCodec.h"
#include "app/GlobalFlags.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "widgets/DialogReset.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/textedit.h"
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <cstring>
#include "widgets/Label.h"
#include "widgets/PushButtonTitle.h"
#include "mainwindow/EmbeddedLogoSlot.h"
#include "eq/EmbeddedCurveBackgroundSlot.h"
#include "eq/WidgetCurve.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/Sent.h"
#include "tests/mainwindow/TimerEvents.h"
#include "tests/mainwindow/TitleBarFixture.h"
#include "tests/support/NewModal.h"
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <functional>
#include <memory>

// Declared here with C linkage so that startTimerDrawsTheLogoAndTheGraphBackgrounds can fill the
// array in place. Being volatile, it takes plain byte stores that must really be carried out, and
// std::memcpy does not accept a volatile pointer; that is why the test writes it in loops.
extern "C" volatile unsigned char g_embeddedCurveBackgroundSlot[];

namespace {
// Makes a result on the heap for on_systemResult. The tests pass the pointer on and do not delete
// it, so one object serves one call. The value stays 0 for results told apart by their type, such
// as the mode file failures, which add a path instead.
SystemData* result(int type, int value = 0)
{
    auto* d = new SystemData;
    d->type = type;
    d->value = value;
    return d;
}

// Closes the window's dialog that dialogOf names once it comes up, with OK
// (accept) or not; the loading box, modal too, may still be up meanwhile.
void answerNextModal(RV279_MainWindow* w, DialogReset* (RV279_MainWindow::*dialogOf)() const, const QString& awaited,
                     bool accept)
{
    // The getter runs inside the predicate, when a dialog is looked at, not when the answer is
    // arranged. So the awaited dialog need not exist yet, and another modal box that happens to be
    // up does not match, because the comparison is by pointer. Call this before the step that
    // opens the dialog.
    NewModal::answer(
        w, awaited, [w, dialogOf](QDialog* d) { return d == (w->*dialogOf)(); },
        [accept](QDialog* d) { accept ? d->accept() : d->reject(); });
}
}  // namespace

// The main window on its own: construction, results, mode files, names,
// language and scaling.
class TestMainWindow : public MainWindowFixture {
    Q_OBJECT

private slots:
    // The two data-transfer boxes are built when first shown; one built then,
    // after a language and a width were chosen, looks and acts as one built
    // with the window that went through the same steps.
    void transferDialogsBuiltLate_data()
    {
        // Two dialogs times four variants make eight rows. 1200 is the width the window starts
        // with, so those rows change at most the language, while 1800 is 1.5 times that and brings
        // scaling in as well.
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("language");  // "", "ru" or "en"
        QTest::addColumn<int>("width");
        for (bool loading : {true, false}) {
            const char* kind = loading ? "loading" : "view switch";
            QTest::addRow("%s, as at start", kind) << loading << "" << 1200;
            QTest::addRow("%s, Russian", kind) << loading << "ru" << 1200;
            QTest::addRow("%s, Russian wide", kind) << loading << "ru" << 1800;
            QTest::addRow("%s, English wide", kind) << loading << "en" << 1800;
        }
    }
    void transferDialogsBuiltLate()
    {
        QFETCH(bool, loading);
        QFETCH(QString, language);
        QFETCH(int, width);
        // The comparison means something only if neither box exists yet in the fixture's window. A
        // step added to the window's construction that asks for one of them would fail here.
        QVERIFY(!m_window->loadingDialogBuilt());
        QVERIFY(!m_window->viewSwitchDialogBuilt());
        // Asking for the dialog is what builds it, so the moment this lambda is called decides
        // whether a box counts as early or late.
        auto dialogOf = [loading](RV279_MainWindow* w) {
            return loading ? w->loadingDialog() : w->viewSwitchDialog();
        };
        // The height keeps the proportion of the start size: 1200 * 7 / 12 = 700 and 1800 * 7 / 12
        // = 1050, both without remainder. Pending events are run afterwards so that work the
        // window puts off is done before the dialogs are compared.
        auto steps = [&language, width](RV279_MainWindow* w) {
            if (language == "ru")
                w->titleBar()->on_action_7();
            else if (language == "en")
                w->titleBar()->on_action_6();
            w->resize(width, width * 7 / 12);
            QCoreApplication::processEvents();
        };
        RV279_MainWindow early;
        // The order is the test: this window's box is built before the steps and has to follow the
        // language and width changes, while the fixture's window takes the steps first and builds
        // its box from the state they left.
        DialogReset* first = dialogOf(&early);
        steps(&early);
        steps(m_window.get());
        QVERIFY(!m_window->loadingDialogBuilt());
        DialogReset* late = dialogOf(m_window.get());

        QCOMPARE(late->titleLabel()->text(), first->titleLabel()->text());
        QCOMPARE(late->size(), first->size());
        QCOMPARE(late->styleSheet(), first->styleSheet());
        QCOMPARE(late->isModal(), first->isModal());
        // isHidden reads the button's own flag. isVisible would be false for both buttons as long
        // as their dialogs are not on screen, and the comparison would prove nothing.
        QCOMPARE(late->closeButton()->isHidden(), first->closeButton()->isHidden());
        // value(0) gives a null pointer for an empty list, so a dialog without a Label fails at
        // the next check instead of crashing. The pictures compared at the end catch differences
        // in drawing that the single properties do not show.
        QLabel* lateLabel = late->findChildren<Label*>().value(0);
        QLabel* firstLabel = first->findChildren<Label*>().value(0);
        QVERIFY(lateLabel && firstLabel);
        QCOMPARE(lateLabel->text(), firstLabel->text());
        QCOMPARE(lateLabel->styleSheet(), firstLabel->styleSheet());
        QCOMPARE(lateLabel->geometry(), firstLabel->geometry());
        QCOMPARE(late->grab().toImage(), first->grab().toImage());
        if (language == "ru")
            QVERIFY(lateLabel->text().contains(QString::fromUtf8("Загрузка")));
    }

    // Name boxes 7..10 stand outside the window, hidden: each is built when
    // first shown or asked for. One built then, after names, a language, a
    // width and the main page came, holds, looks and acts as one built with
    // its window that went through the same steps; building it sends nothing.
    void nameBoxesBuiltLate_data()
    {
        // A row is a list of step words that run() carries out in order. The order matters: with
        // "ru", "names", "en" the names arrive while the window is Russian and the language
        // changes afterwards. An empty list leaves both windows as they were built.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("as at start") << QStringList{};
        QTest::newRow("amplifier names") << QStringList{"names"};
        QTest::newRow("rich-looking names") << QStringList{"rich"};
        QTest::newRow("Russian") << QStringList{"ru"};
        QTest::newRow("Russian, names, English") << QStringList{"ru", "names", "en"};
        QTest::newRow("wide") << QStringList{"wide"};
        QTest::newRow("names, wide, main page") << QStringList{"names", "wide", "main"};
        QTest::newRow("Russian wide, main page, back") << QStringList{"ru", "wide", "main", "narrow"};
    }
    void nameBoxesBuiltLate()
    {
        QFETCH(QStringList, steps);
        // The block holds 20 bytes for a name, so the seventh starts at 6 * 20 = 120 and the
        // eighth at 7 * 20 = 140. The names are copied without a terminating zero and must stay
        // within their 20 bytes; the longest used here, "<p>&lt;i&gt;x</p>", takes 17. Each call
        // makes a new request because on_updateUi is given the pointer and the test does not
        // delete it.
        auto names = [](const char* seventh, const char* eighth) {
            auto* r = new RequestData;
            r->moduleId = RV278_System_Read_Channel_Name;
            r->replyKind = PAYLOAD_NAME_BLOCK;
            std::memcpy(r->payload, "Tweet", 5);
            std::memcpy(r->payload + 120, seventh, std::strlen(seventh));
            std::memcpy(r->payload + 140, eighth, std::strlen(eighth));
            return r;
        };
        auto run = [&](RV279_MainWindow* w) {
            // qAsConst keeps the loop from detaching the shared list, which a range-for over a
            // non-const Qt container may do.
            for (const QString& step : qAsConst(steps)) {
                if (step == "names")
                    w->on_updateUi(names("Door L", "Door R"));
                else if (step == "rich")
                    w->on_updateUi(names("<b>Door</b> L", "<p>&lt;i&gt;x</p>"));
                else if (step == "ru")
                    w->on_languageChanged(LANGUAGE_RUSSIAN);
                else if (step == "en")
                    w->on_languageChanged(LANGUAGE_ENGLISH);
                else if (step == "wide")
                    w->resize(1800, 1050);
                else if (step == "narrow")
                    w->resize(1200, 700);
                else if (step == "main")
                    w->on_mainshow(true);
                QCoreApplication::processEvents();
            }
        };
        RV279_MainWindow* late = m_window.get();
        // Checks the starting point by index: the boxes below kNameBoxesAtStart exist from
        // construction and the rest do not. The late half of the test depends on it.
        for (int i = 0; i < RV279_MainWindow::kOutputs; ++i)
            QCOMPARE(late->nameEditBuilt(i), i < RV279_MainWindow::kNameBoxesAtStart);
        RV279_MainWindow early;
        // The fixture's m_sent listens to its own window, so the second window needs a collector
        // of its own for the counts and the last request compared at the end.
        Sent earlySent;
        earlySent.attach(&early);
        // nameEdits() builds whatever boxes are still absent. Called here, before the steps, it
        // makes this window the early one; the other window gets the same call after its steps.
        const QList<textedit*> earlyBoxes = early.nameEdits();
        // Both windows are on screen before the steps run. Qt holds back the resize event of a
        // hidden widget until it is shown, so a hidden window would not go through "wide" and
        // "narrow" as a visible one does.
        for (RV279_MainWindow* w : {&early, late}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        run(&early);
        run(late);
        // Counted after the steps and before the late boxes are built, so that an unchanged count
        // afterwards shows that building them sent nothing.
        const size_t sent = m_sent.requests.size();
        const size_t earlyBefore = earlySent.requests.size();
        for (int i = RV279_MainWindow::kNameBoxesAtStart; i < RV279_MainWindow::kOutputs; ++i) {
            QVERIFY(!late->nameEditBuilt(i));
            // What the window keeps is what the box will hold.
            QCOMPARE(late->nameText(i), earlyBoxes[i]->toPlainText());
        }
        const QList<textedit*> lateBoxes = late->nameEdits();
        QCOMPARE(m_sent.requests.size(), sent);
        for (int i = RV279_MainWindow::kNameBoxesAtStart; i < RV279_MainWindow::kOutputs; ++i) {
            textedit* a = earlyBoxes[i];
            textedit* b = lateBoxes[i];
            QCOMPARE(b->toPlainText(), a->toPlainText());
            QCOMPARE(b->isHidden(), a->isHidden());
            QCOMPARE(b->isEnabled(), a->isEnabled());
            QCOMPARE(b->geometry(), a->geometry());
            QCOMPARE(b->deviceByteLimit(), a->deviceByteLimit());
            QCOMPARE(b->scale(), a->scale());
            // Shown, they take the font size of the day, as the shown boxes
            // have it, and draw alike.
            QImage drawn[2];
            // The bool w == late serves as the index: the early window's picture goes to drawn[0]
            // and the late one's to drawn[1]. The pixel size comes from box 0 of the same window,
            // which is on show, and setFont is given a changed copy of the box's own font. grab()
            // also draws a hidden widget, so the boxes need not be shown.
            for (RV279_MainWindow* w : {&early, late}) {
                textedit* box = w == late ? b : a;
                QFont font = box->font();
                font.setPixelSize(w->nameEdits()[0]->font().pixelSize());
                box->setFont(font);
                drawn[w == late] = box->grab().toImage();
            }
            QCOMPARE(b->styleSheet(), a->styleSheet());
            QCOMPARE(b->font(), a->font());
            QCOMPARE(b->viewport()->geometry(), a->viewport()->geometry());
            QCOMPARE(b->document()->documentMargin(), a->document()->documentMargin());
            QCOMPARE(b->toHtml(), a->toHtml());
            QCOMPARE(drawn[1], drawn[0]);
        }
        // Names from the amplifier replace only default names in Russian.
        if (steps.value(0) == "names")
            QCOMPARE(lateBoxes[6]->toPlainText(), QString("Door L"));
        // The markup is read once: the paragraph tags go, the entities turn into characters, and
        // the 17 bytes sent show as the four characters "<i>x". Read a second time, the text would
        // lose its "<i>" as a tag.
        if (steps.value(0) == "rich")
            QCOMPARE(lateBoxes[7]->toPlainText(), QString("<i>x"));
        // Renamed with its pen, a late box sends its channel's name as one built at start.
        for (RV279_MainWindow* w : {&early, late}) {
            w->namePens()[7]->click();
            textedit* box = w->nameEdits()[7];
            QVERIFY(box->isEnabled());
            box->setText("Rear 8");
            emit box->evt_returnPressed();
            QVERIFY(!box->isEnabled());
        }
        QCOMPARE(m_sent.requests.size(), sent + 1);
        QCOMPARE(earlySent.requests.size(), earlyBefore + 1);
        const RequestData* a = earlySent.requests.back().get();
        const RequestData* b = m_sent.requests.back().get();
        // Channel names lie 43 module ids apart from 113 on, so the eighth box, index 7, writes to
        // 113 + 301 = 414. The payloads are compared over the full 20 bytes, which takes in what
        // follows the six letters of "Rear 8".
        QCOMPARE(b->moduleId, 113 + 43 * 7);
        QCOMPARE(b->moduleId, a->moduleId);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b->payload), 20),
                 QByteArray(reinterpret_cast<const char*>(a->payload), 20));
    }

    // Pins the state that other tests start from. The limits differ on purpose: for indexes 6 and
    // 7 the gain read-out is on show while the name box and its pen are hidden. isHidden reads
    // each widget's own flag, so the checks hold whether or not the window is on screen.
    void constructionShowsSixChannelsAndHidesTheRest()
    {
        RV279_MainWindow* w = m_window.get();
        QCOMPARE(w->size(), QSize(1200, 700));
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w->channelButtons().size(), 17);
        for (int i = 0; i < 17; ++i)
            QCOMPARE(w->channelButtons()[i]->isHidden(), i >= 6);
        QCOMPARE(w->channelButtons()[16]->text(), QString("CH17"));
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(w->nameEdits()[i]->isHidden(), i >= 6);
            QCOMPARE(w->namePens()[i]->isHidden(), i >= 6);
            QCOMPARE(w->gainDisplays()[i]->isHidden(), i >= 8);
            QVERIFY(!w->nameEdits()[i]->isEnabled());
            QCOMPARE(w->nameEdits()[i]->deviceByteLimit(), 20);
        }
        // The list's type is spelled out because the pointers are of different widget classes, and
        // a bare braced list in a range-for has to deduce a single type.
        for (QWidget* never : std::initializer_list<QWidget*>{w->eqPassButton(), w->peqButton(), w->resetButton(),
                                                              w->lrLinkButton(), w->dspSwitch()})
            QVERIFY(never->isHidden());
        QCOMPARE(w->pageMode(), 1);
        // The map is nested: the outer key is the channel number as text, the inner key picks one
        // of two labels. For channel 17, "1" gives CH17, the text its button carries at the start.
        const QVariantMap map = w->initChannelTextMap();
        QCOMPARE(map.value("17").toMap().value("0").toString(), QString("COAX"));
        QCOMPARE(map.value("17").toMap().value("1").toString(), QString("CH17"));
    }

    // Switching to the input view and back does not restore the starting picture: the window
    // starts with six channel buttons on show and comes back with ten. Each switch ends with a
    // read request, a different one for each direction, and back() looks at the last request
    // alone.
    void viewSwitchRelabelsTheChannelButtons()
    {
        RV279_MainWindow* w = m_window.get();
        w->on_inputAndOutputClicked(true);
        QStringList shown;
        for (PushButtonSwitch* b : w->channelButtons())
            if (!b->isHidden())
                shown << b->text();
        QCOMPARE(shown, QStringList({"Hi-1", "Hi-2", "Hi-3", "Hi-4", "Hi-5", "Hi-6", "Low-1", "Low-2"}));
        QCOMPARE(m_sent.functions.back()->type, int(SYSTEM_READ_PASS_SETTING));
        w->on_inputAndOutputClicked(false);
        shown.clear();
        for (PushButtonSwitch* b : w->channelButtons())
            if (!b->isHidden())
                shown << b->text();
        QCOMPARE(shown.size(), 10);
        QCOMPARE(shown.last(), QString("CH10"));
        QCOMPARE(w->channelButtons()[3]->y(), 2 * 3);
        QCOMPARE(m_sent.functions.back()->type, int(SYSTEM_READ_ALL_MODULES));
    }

    // The image is checked in the request's data, not on disk. Names take 20 bytes each from
    // offset 35: the first is "Tweeter" with 13 zeros, the second starts at 55, and slots nine and
    // ten, from 35 + 8 * 20 = 195, are empty. mid(1963) runs to the end, so comparing it with 434
    // zeros also fixes the size at 1963 + 434 = 2397 bytes.
    void saveWritesTheModeFileLayoutWithAUnicodePath()
    {
        RV279_MainWindow* w = m_window.get();
        w->nameEdits()[0]->setText("Tweeter");
        const QString path = QString::fromUtf8("/tmp/режим 1.dat");
        w->on_saveModeFile2(path);
        QCOMPARE(m_sent.functions.size(), size_t(1));
        const SystemData* s = m_sent.functions[0].get();
        QCOMPARE(s->type, int(SYSTEM_SAVE_MODE_FILE));
        QCOMPARE(s->pathText(), path);
        QCOMPARE(s->dataSize, ModeFile::kSize);
        // Built with an explicit length, because the data is full of zero bytes and would
        // otherwise end at the first one.
        const QByteArray image(reinterpret_cast<const char*>(s->data), s->dataSize);
        QCOMPARE(image.left(5), ModeFile::signature());
        QCOMPARE(image.at(30), '\0');
        QCOMPARE(image.mid(35, 20), QByteArray("Tweeter").append(QByteArray(13, '\0')));
        QCOMPARE(image.mid(55, 12), QByteArray("Front R High"));
        QCOMPARE(image.mid(195, 40), QByteArray(40, '\0'));
        QCOMPARE(image.mid(1963), QByteArray(434, '\0'));
        // The save nothing connects writes the same layout.
        w->on_saveModeFile(path);
        QCOMPARE(m_sent.functions[1]->dataSize, ModeFile::kSize);
    }

    // Each row starts from a valid image and spoils one thing, so a refusal points at one check:
    // the first signature byte, the length, or the gain found 7 bytes into record 3, overwritten
    // with the bits of a float that is not a number.
    void badModeFilesAreRefusedAndNothingIsSent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray wrong = ModeFile().image();
        wrong[0] = 'X';
        QTest::newRow("signature") << wrong;
        QTest::newRow("size") << ModeFile().image().left(100);
        QByteArray nan = ModeFile().image();
        qToLittleEndian<quint32>(0x7FC00000u, nan.data() + ModeFile::recordOffset(3) + 7);
        QTest::newRow("gain not a number") << nan;
    }
    void badModeFilesAreRefusedAndNothingIsSent()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.dat");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closed before loading, since QFile buffers its writes and the window opens the path by
        // itself.
        f.close();
        m_window->on_loadModeFile(path);
        // Both lists must be empty: the file is judged before anything is asked for or sent, so a
        // bad file cannot be applied in part. The user learns of it from the message dialog, and
        // no loading dialog is left up.
        QVERIFY(m_sent.functions.empty());
        QVERIFY(m_sent.requests.empty());
        QVERIFY(m_window->messageDialog());
        QVERIFY(m_window->messageDialog()->findChild<QLabel*>() != nullptr);
        QVERIFY(!m_window->loadingDialog()->isVisible());
    }

    // A good file is asked to be shown and sent; the loading dialog opens
    // only while an amplifier is connected, which is then sent the cleared
    // link table too. Without one the device link says the file was not sent.
    void aGoodModeFileIsLoadedWithTheLoadingDialog_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("no amplifier") << false;
    }
    void aGoodModeFileIsLoadedWithTheLoadingDialog()
    {
        QFETCH(bool, connected);
        // The title bar's state is waited for because it need not change within the call.
        // Connecting may send requests of its own, which is why m_sent is cleared further down,
        // just before the load whose requests are counted.
        if (connected) {
            m_window->on_systemResult(result(RESULT_CONNECTION, CONNECT_OK));
            QTRY_VERIFY(m_window->titleBar()->isConnected());
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8("хороший.dat"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ModeFile().image());
        f.close();
        m_sent.clear();
        m_window->on_loadModeFile(path);
        QCOMPARE(m_sent.functions.size(), size_t(1));
        QCOMPARE(m_sent.functions[0]->type, int(SYSTEM_LOAD_MODE_FILE));
        QCOMPARE(m_sent.functions[0]->pathText(), path);
        QCOMPARE(int(m_sent.functions[0]->flag), int(MODE_FILE_SHOW_AND_SEND));
        QCOMPARE(m_sent.requests.size(), size_t(connected ? 1 : 0));
        QCOMPARE(m_window->loadingDialog()->isVisible(), connected);
        // The built-in default file is for the pages alone and shows no
        // dialog; once connected the pages hold the amplifier's values and
        // it is not loaded at all.
        m_window->loadingDialog()->hide();
        // The dialog is hidden and the list cleared so that the second load is judged alone;
        // otherwise the first load's dialog and requests would still be there to be counted.
        m_sent.clear();
        m_window->loadDefaultModeData();
        QCOMPARE(m_sent.functions.size(), size_t(connected ? 0 : 1));
        if (!connected)
            QCOMPARE(int(m_sent.functions[0]->flag), int(MODE_FILE_SHOW_ONLY));
        QCOMPARE(m_sent.requests.size(), size_t(0));
        QVERIFY(!m_window->loadingDialog()->isVisible());
    }

    void modeFileResultsAreShownWithTheirPath_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("path");
        QTest::newRow("save failed") << int(RESULT_MODE_FILE_SAVE_FAILED) << "/ro/x.dat";
        QTest::newRow("load refused") << int(RESULT_MODE_FILE_REFUSED) << "/tmp/nan.dat";
        QTest::newRow("upload failed") << int(RESULT_MODE_FILE_UPLOAD_FAILED) << "/tmp/half.dat";
    }
    void modeFileResultsAreShownWithTheirPath()
    {
        QFETCH(int, result);
        QFETCH(QString, path);
        // The box is put up first to tell the outcomes apart: a refused file takes it down, while
        // a failed save or upload leaves it as it was. The paths in the rows are just text to look
        // for in the message and need not exist.
        m_window->loadingDialog()->show();
        // The fetched column named result hides the helper function, so the helper is reached
        // through the global scope.
        auto* r = ::result(result);
        r->setPath(path);
        m_window->on_systemResult(r);
        QVERIFY(m_window->messageDialog());
        QVERIFY(m_window->messageDialog()->isVisible());
        QVERIFY(m_window->messageDialog()->findChild<QLabel*>()->text().contains(path));
        // Nothing of a refused file is transferred: no loading dialog to wait for.
        QCOMPARE(m_window->loadingDialog()->isVisible(), result != RESULT_MODE_FILE_REFUSED);
        m_window->loadingDialog()->hide();
    }

    // Escape rejects a QDialog by default, which would put the loading box away in the middle of a
    // transfer. The key therefore has to follow the close button: no effect while the button is
    // disabled, closing once it is enabled.
    void loadingDialogOutlastsEscapeLikeItsCloseButton()
    {
        RV279_MainWindow* w = m_window.get();
        w->on_systemResult(result(RESULT_CONNECTION, CONNECT_OK));
        QTRY_VERIFY(w->titleBar()->isConnected());
        w->on_systemResult(result(RESULT_SHOW_LOADING, 10));
        DialogReset* loading = w->loadingDialog();
        QVERIFY(loading->isVisible());
        QVERIFY(!loading->closeButton()->isEnabled());
        QTest::keyClick(loading, Qt::Key_Escape);
        QVERIFY(loading->isVisible());
        // Once its button closes it, so does Escape.
        loading->closeButton()->setEnabled(true);
        QTest::keyClick(loading, Qt::Key_Escape);
        QVERIFY(!loading->isVisible());
    }

    void startTimerDrawsTheLogoAndTheGraphBackgrounds()
    {
        RV279_MainWindow* w = m_window.get();
        unsigned char* slot = EmbeddedLogoSlot::storage();
        const QByteArray png = TitleBarTest::redPng();
        QVERIFY(!png.isEmpty());
        // The slot is storage shared by the whole process, so its old content is copied before it
        // is overwritten. The copy covers the header plus the picture's length, exactly the bytes
        // written below.
        const QByteArray saved(reinterpret_cast<char*>(slot), EmbeddedLogoSlot::kHeaderSize + png.size());
        std::memcpy(slot, "QXVQXV", 6);
        qToLittleEndian<quint32>(quint32(png.size()), slot + 6);
        std::memcpy(slot + EmbeddedLogoSlot::kHeaderSize, png.constData(), size_t(png.size()));
        // The graphs' slot takes the same picture.
        volatile unsigned char* background = g_embeddedCurveBackgroundSlot;
        // The picture goes in before its length. The length is stored lowest byte first: a size of
        // 300, 0x012C, gives the bytes 0x2C, 0x01, 0 and 0, as the shift drops the lower bytes and
        // the cast keeps the last eight bits.
        for (int i = 0; i < png.size(); ++i)
            background[kCurveBackgroundMarkerSize + 4 + i] = quint8(png[i]);
        for (int i = 0; i < 4; ++i)
            background[kCurveBackgroundMarkerSize + i] = quint8(png.size() >> (8 * i));
        // The page is asked for before the timer slot runs, because pages too are built on demand
        // and this graph has to exist to receive its background.
        WidgetCurve* graph = w->page(2)->curve();
        w->on_timeout();
        // The slots are put back before the checks. A failing QVERIFY or QCOMPARE returns from the
        // test at once, and the picture would then stay in storage that later windows share.
        std::memcpy(slot, saved.constData(), size_t(saved.size()));
        for (int i = 0; i < 4; ++i)
            background[kCurveBackgroundMarkerSize + i] = 0;
        Label* logo = w->titleBar()->logoPictureLabel();
        QVERIFY(!logo->isHidden());
        // The picture is painted as the texture of the background brush. A texture as large as its
        // widget shows that it was scaled to fill it rather than tiled or cut.
        QCOMPARE(logo->palette().brush(logo->backgroundRole()).texture().size(), logo->size());
        QCOMPARE(graph->palette().brush(graph->backgroundRole()).texture().size(), graph->size());
    }

    // A connection disarms reconnecting and a lost reply arms it, even while the connected box is
    // still up. That box then goes without being answered: the getter has to return null within
    // six seconds.
    void connectionBoxes()
    {
        RV279_MainWindow* w = m_window.get();
        w->on_systemResult(result(RESULT_CONNECTION, CONNECT_OK));
        QVERIFY(w->connectResultDialog());
        QVERIFY(w->connectResultDialog()->isVisible());
        QVERIFY(!w->reconnectArmed());
        // While the connected box shows, a loss only changes the state.
        w->on_systemResult(result(RESULT_CONNECTION, CONNECT_NO_REPLY));
        QVERIFY(w->reconnectArmed());
        QTRY_VERIFY_WITH_TIMEOUT(!w->connectResultDialog(), 6000);
    }

    // Two timeouts in a row bring one box, although the first had already been dismissed when the
    // second came. A version mismatch is different news and still gets its box, and it leaves
    // reconnecting disarmed, since trying again is of no use there.
    void oneTimeoutBoxForManyTimeouts()
    {
        RV279_MainWindow* w = m_window.get();
        int shown = 0;
        NewModal::answer(
            w, "the timeout box", [w](QDialog* d) { return d == w->connectResultDialog(); },
            [&shown](QDialog* d) {
                ++shown;
                d->reject();
            });
        w->on_systemResult(result(RESULT_CONNECTION, CONNECT_NO_REPLY));
        w->on_systemResult(result(RESULT_CONNECTION, CONNECT_NO_REPLY));
        QCOMPARE(shown, 1);
        answerNextModal(w, &RV279_MainWindow::connectResultDialog, "the version mismatch box", false);
        w->on_systemResult(result(RESULT_CONNECTION, CONNECT_VERSION_MISMATCH));
        QVERIFY(!w->reconnectArmed());
    }

    // While the amplifier stays gone every reconnect fails: the failure box on
    // screen takes the news; no second box opens over it or in its place.
    // Its body is the dialogs' panel colour.
    void oneFailureBoxWhileTheAmplifierIsGone()
    {
        RV279_MainWindow* w = m_window.get();
        QSet<DialogReset*> boxes;
        int visible = 0;
        QRgb body = 0;
        QString text;
        // Runs from the event loop while the first failure's box is open. Steps 0, 1 and 2 report
        // not found, no reply and not found; step 3 measures the box and closes it. The next step
        // is queued before the failure is reported, so that it would still run if that report
        // opened a modal box of its own. The set gathers the dialog seen at each step and keeps
        // size 1 as long as it is the same one.
        std::function<void(int)> step = [&](int n) {
            boxes.insert(w->connectResultDialog());
            if (n < 3) {
                QTimer::singleShot(0, [&step, n]() { step(n + 1); });
                w->on_systemResult(result(RESULT_CONNECTION, n == 1 ? CONNECT_NO_REPLY : CONNECT_NOT_FOUND));
                return;
            }
            for (QWidget* t : QApplication::topLevelWidgets())
                visible += qobject_cast<DialogReset*>(t) && t->isVisible() ? 1 : 0;
            DialogReset* box = w->connectResultDialog();
            if (!box)
                return;
            // Everything is read before reject(), after which the box may be gone. The sampled
            // pixel lies 6 pixels in from the left and up from the bottom, inside the body and
            // away from the title.
            const QImage shot = box->grab().toImage();
            body = shot.pixel(6, shot.height() - 6);
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l != box->titleLabel())
                    text = l->text();
            box->reject();
        };
        // Queued before the call below, because that call does not return until the box is closed.
        // The checks after it rely on this: they read what the steps gathered without waiting.
        QTimer::singleShot(0, [&step]() { step(0); });
        w->on_systemResult(result(RESULT_CONNECTION, CONNECT_NOT_FOUND));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(visible, 1);
        QCOMPARE(QColor(body).name(), QString("#141b26"));
        // The last news shown is the last failure's.
        QCOMPARE(text, QCoreApplication::translate("RV279_MainWindow", "连接设备失败!"));
    }

    void dataErrorDialogOffersCancelAndOnlyOKResets()
    {
        RV279_MainWindow* w = m_window.get();
        answerNextModal(w, &RV279_MainWindow::dataErrorDialog, "the data error box", false);
        w->showDataErrorDialog();
        QVERIFY(m_sent.requests.empty());
        QVERIFY(m_sent.functions.empty());

        // A second request while one is open shows no second dialog.
        int dialogs = 0;
        // This runs inside the dialog's own event loop, opened by the call further down. The
        // nested request has to return without a dialog; the count leaves out the loading dialog,
        // which may also be a visible DialogReset. The open dialog is then accepted, which lets
        // the outer call return.
        QTimer::singleShot(0, [&]() {
            DialogReset* open = w->dataErrorDialog();
            w->showDataErrorDialog();
            for (QWidget* t : QApplication::topLevelWidgets())
                dialogs += qobject_cast<DialogReset*>(t) && t->isVisible() && t != w->loadingDialog() ? 1 : 0;
            if (open && open == w->dataErrorDialog())
                open->accept();
        });
        w->showDataErrorDialog();
        QCOMPARE(dialogs, 1);
        // Tested for emptiness first, since the lines below index the list. The order is part of
        // the rule: the factory reset goes out first and the emptied link table last.
        QVERIFY(!m_sent.requests.empty());
        QCOMPARE(m_sent.requests[0]->moduleId, int(MODULE_FACTORY_RESET));
        QCOMPARE(int(m_sent.requests[0]->payload[0]), 0xCC);
        // Then the emptied link table.
        QCOMPARE(m_sent.requests.back()->moduleId, int(MODULE_LINK_TABLE));
        // Searches the whole list because the place of the re-read among other system requests is
        // not fixed. It comes some time after the reset, so the test polls for up to five seconds.
        auto reread = [this]() {
            for (const auto& f : m_sent.functions)
                if (f->type == SYSTEM_READ_ALL_MODULES)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(reread(), 5000);
    }

    void renamingSendsTheNameToItsChannel_data()
    {
        QTest::addColumn<int>("editor");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // "Door" is padded with 16 zeros to the full 20 bytes. The second name needs 12 * 2 = 24
        // bytes in GBK, so ten characters fit. Its 20 zeros are not the expected bytes but a mark
        // that selects the other check below.
        QTest::newRow("latin") << 2 << "Door" << QByteArray("Door").append(QByteArray(16, '\0'));
        QTest::newRow("twelve wide characters lose two") << 0 << QString(12, QChar(0x4E2D))
                                                          << QByteArray(20, '\0');
    }
    void renamingSendsTheNameToItsChannel()
    {
        QFETCH(int, editor);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        textedit* edit = m_window->nameEdits()[editor];
        // The pen unlocks the box, and the return signal locks it again and sends the name once.
        // Editor 2 writes to module 113 + 43 * 2 = 199 and editor 0 to 113.
        QTest::mouseClick(m_window->namePens()[editor], Qt::LeftButton);
        QVERIFY(edit->isEnabled());
        edit->setText(name);
        emit edit->evt_returnPressed();
        QVERIFY(!edit->isEnabled());
        QCOMPARE(m_sent.requests.size(), size_t(1));
        const RequestData* r = m_sent.requests[0].get();
        QCOMPARE(r->moduleId, 113 + 43 * editor);
        QCOMPARE(r->payloadType, int(PAYLOAD_RAW));
        QCOMPARE(r->rawLength, 20);
        const QByteArray sent(reinterpret_cast<const char*>(r->payload), 20);
        if (bytes.count('\0') == 20)
            QVERIFY(sent.at(19) != '\0' && sent.at(18) != '\0');  // ten GBK characters, none cut
        else
            QCOMPARE(sent, bytes);
    }

    // A name is translated only while it is still a default of the language being left. Text put
    // into a box, even without its pen, counts as the user's own, so "Mine" outlives both changes
    // while its neighbours go to Russian and back.
    void languageSwapsOnlyDefaultNames()
    {
        RV279_MainWindow* w = m_window.get();
        w->nameEdits()[1]->setText("Mine");
        w->on_languageChanged(LANGUAGE_RUSSIAN);
        QCOMPARE(w->nameEdits()[4]->toPlainText(), QString::fromUtf8("Сабвуфер 1"));
        QCOMPARE(w->nameEdits()[0]->toPlainText(), QString::fromUtf8("Фронт Л ВЧ"));
        QCOMPARE(w->nameEdits()[1]->toPlainText(), QString("Mine"));
        QCOMPARE(w->lrLinkButton()->text(), QString::fromUtf8(" ЛП группа"));
        w->on_languageChanged(LANGUAGE_ENGLISH);
        QCOMPARE(w->nameEdits()[4]->toPlainText(), QString("Subwoofer 1"));
        QCOMPARE(w->nameEdits()[0]->toPlainText(), QString("Front L High"));
        QCOMPARE(w->nameEdits()[1]->toPlainText(), QString("Mine"));
        QCOMPARE(w->dspLabel()->text(), QString("Pure processor switch:"));
    }

    // The amplifier keeps 20 bytes of a name: every default must fit whole,
    // or channels cut to the same letters read alike.
    void defaultNamesFitTheAmplifierAndStayDistinct_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << int(LANGUAGE_ENGLISH);
        QTest::newRow("Russian") << int(LANGUAGE_RUSSIAN);
    }
    void defaultNamesFitTheAmplifierAndStayDistinct()
    {
        QFETCH(int, language);
        RV279_MainWindow* w = m_window.get();
        w->on_languageChanged(LANGUAGE_NUM(language));
        QSet<QString> seen;
        // The limit is on encoded bytes, not on characters. A Cyrillic letter takes two bytes in
        // GBK, so the first Russian default, eight letters and two spaces, comes to 18 of the 20
        // bytes.
        for (int i = 0; i < 8; ++i) {
            const QString name = w->nameEdits()[i]->toPlainText();
            QVERIFY2(DeviceTextCodec::encode(name).size() <= 20, qPrintable(name));
            QVERIFY2(!seen.contains(name), qPrintable(name));
            seen.insert(name);
        }
        w->on_languageChanged(LANGUAGE_ENGLISH);
    }

    // The same kind of block is treated differently by language. In Russian the boxes show the
    // Russian defaults, even where the second slot says "Custom"; in English both names are taken
    // as they came. The second slot starts at byte 20.
    void channelNamesFromTheAmplifierByLanguage()
    {
        RV279_MainWindow* w = m_window.get();
        auto names = [](const QByteArray& first) {
            auto* r = new RequestData;
            r->moduleId = RV278_System_Read_Channel_Name;
            r->replyKind = PAYLOAD_NAME_BLOCK;
            std::memcpy(r->payload, first.constData(), size_t(first.size()));
            std::memcpy(r->payload + 20, "Custom", 6);
            return r;
        };
        w->on_languageChanged(LANGUAGE_RUSSIAN);
        w->on_updateUi(names("Front L High"));
        QCOMPARE(w->nameEdits()[0]->toPlainText(), QString::fromUtf8("Фронт Л ВЧ"));
        QCOMPARE(w->nameEdits()[1]->toPlainText(), QString::fromUtf8("Фронт П ВЧ"));
        w->on_languageChanged(LANGUAGE_ENGLISH);
        w->on_updateUi(names("Tweet"));
        QCOMPARE(w->nameEdits()[0]->toPlainText(), QString("Tweet"));
        QCOMPARE(w->nameEdits()[1]->toPlainText(), QString("Custom"));
    }

    // The scale is the width over the design width, 1800 / 1200 = 1.5. Font sizes are cut to whole
    // pixels, so 15 would become 22, not 23. The sheets are rewritten some time after the resize,
    // hence the waiting checks.
    void scalingFollowsTheWidthFromTheDesignSize()
    {
        RV279_MainWindow* w = m_window.get();
        const QString sheet = m_sheets.value("WidgetDlgButton");
        QVERIFY(sheet.contains("font-size"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(!w->isScaled());
        w->resize(1800, 1050);
        QTRY_VERIFY(w->isScaled());
        const QString scaled = StyleSheetMap.value("WidgetDlgButton");
        const QRegularExpression size("font-size:(\\d+)px;");
        // The starting size is read from a sheet rewritten at factor 1.0, the same path the scaled
        // sheet takes, so the two numbers differ by the scale alone.
        const int before = size.match(StyleSheetScaler::rewrite(sheet, 1.0, true)).captured(1).toInt();
        const int after = size.match(scaled).captured(1).toInt();
        QCOMPARE(after, int(before * 1.5));
        QCOMPARE(w->nameEdits()[0]->width(), 120);
        w->on_newDealy(true);  // the delay page hides the name groups
        QVERIFY(w->nameEdits()[0]->isHidden());
        // The window shrinks while the name groups are hidden, so they cannot simply keep the
        // sizes they had when last on show. The checks after on_mainshow(true) look for that.
        w->resize(1200, 700);
        QTRY_VERIFY(!w->isScaled());
        QCOMPARE(size.match(StyleSheetMap.value("WidgetDlgButton")).captured(1).toInt(), before);
        // Shown again, a name group has the sheets of the size of the day.
        w->on_mainshow(true);
        QVERIFY(!w->nameEdits()[0]->isHidden());
        // No sheet of their own: their rules are the window's, by name, less
        // the sizes, which they hold as fonts.
        const QString windowSheet = w->styleSheet();
        for (QWidget* shown : std::initializer_list<QWidget*>{w->nameEdits()[0], w->gainDisplays()[0]}) {
            const QString full = StyleSheetMap.value(shown == w->nameEdits()[0] ? "WidgetNQGFTextEdit"
                                                                                : "WidgetNQGFLineEditGainChannel");
            QVERIFY(shown->styleSheet().isEmpty());
            const QString rule = "#" + shown->objectName() + "{";
            // indexOf gives -1 for a rule that is absent. The piece tested next runs from the
            // rule's name to its closing brace, so a font size in some other rule of the window's
            // sheet does not count.
            const int at = windowSheet.indexOf(rule);
            QVERIFY2(at > 0, qPrintable(rule));
            QVERIFY(!windowSheet.mid(at, windowSheet.indexOf('}', at) - at).contains("font-size"));
            QCOMPARE(shown->font().pixelSize(), size.match(full).captured(1).toInt());
        }
    }

    // Channels 9 and 10 have read-outs and follow; one without (12) is passed over.
    void linkedGainsFollowOnEveryChannelWithAReadOut()
    {
        CurveDataManager* model = CurveDataManager::instance();
        for (int ch : {1, 3, 9, 10, 12})
            model->createChannelCurveData(ch);
        model->clearLinkGroups();
        for (int ch : {1, 9, 12, 3, 10})
            model->setLinkGroup(ch, 1);
        RV279_MainWindow* w = m_window.get();
        // Channels 3 and 1 are brought to the same -10 before the counted change. The step to
        // -12.5 then ends at the same value whether a linked channel copies the gain or moves by
        // the difference.
        w->on_ChannelValueChannge(3, -10.0f);
        w->on_ChannelValueChannge(1, -10.0f);
        m_sent.clear();
        w->on_ChannelValueChannge(1, -12.5f);
        QCOMPARE(w->channelGain(1), -12.5f);
        QCOMPARE(w->channelGain(3), -12.5f);
        QCOMPARE(w->gainDisplays()[2]->value(), -12.5f);
        for (int ch : {9, 10}) {
            QCOMPARE(w->channelGain(ch), -12.5f);
            QCOMPARE(w->gainDisplays()[ch - 1]->value(), -12.5f);
        }
        // Channel 3's page, built after, shows the gain that reached it.
        QVERIFY(!w->pageBuilt(3));
        QCOMPARE(w->page(3)->passPanel()->gainValue(), -12.5f);
        // The timer's slot is called directly instead of waiting for a tick. One request carries
        // the gains as four-byte little-endian floats, channel n at 4 * (n - 1): channel 3 at 8,
        // channel 9 at 32 and channel 10 at 36.
        w->on_WriteAllChannelGain_Timer();
        QCOMPARE(m_sent.requests.size(), size_t(1));
        const RequestData* r = m_sent.requests[0].get();
        QCOMPARE(r->moduleId, int(MODULE_ALL_CHANNEL_GAINS));
        QCOMPARE(r->payloadType, int(PAYLOAD_ALL_GAINS));
        QCOMPARE(qFromLittleEndian<float>(r->payload + 8), -12.5f);
        QCOMPARE(qFromLittleEndian<float>(r->payload + 32), -12.5f);
        QCOMPARE(qFromLittleEndian<float>(r->payload + 36), -12.5f);
        // Nothing pending: no second write.
        w->on_WriteAllChannelGain_Timer();
        QCOMPARE(m_sent.requests.size(), size_t(1));
        model->clearLinkGroups();
        // An unlinked change is the page's own; no all-gains write.
        w->on_ChannelValueChannge(2, -3.0f);
        w->on_WriteAllChannelGain_Timer();
        QCOMPARE(m_sent.requests.size(), size_t(1));
    }

    // Selecting a channel or switching EQ pass dissolves the groups for a
    // moment; in the input view they come back whole, channels above 8 too.
    void inputViewGroupsSurviveSelectionAndEqPass()
    {
        RV279_MainWindow* w = m_window.get();
        w->on_inputAndOutputClicked(true);
        CurveDataManager* model = CurveDataManager::instance();
        // The model is one instance for the whole process, so groups left by another test are
        // cleared first. The steps below then select a channel from each group and switch EQ pass
        // on and off, so that both groups are put to the test.
        model->clearLinkGroups();
        for (int ch : {9, 12, 17})
            model->setLinkGroup(ch, 9);
        model->setLinkGroup(2, 2);
        model->setLinkGroup(5, 2);
        w->on_channelChecked(12);
        QCOMPARE(w->currentChannel(), 12);
        w->on_ChannelEqPAssChannge(12, 1);
        w->on_ChannelEqPAssChannge(12, 0);
        w->on_channelChecked(2);
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // the macro's arguments.
        QCOMPARE(model->groupChannels(9), (QList<int>{9, 12, 17}));
        QCOMPARE(model->groupChannels(2), (QList<int>{2, 5}));
        w->on_inputAndOutputClicked(false);
        // A global that outlives this window; left set, it would put later tests in the input
        // view.
        InputViewFlag = false;
    }

    void routePageTakesDefaultsAndMirrorsSourcesWithoutEcho()
    {
        RV279_MainWindow* w = m_window.get();
        QCOMPARE(w->routePage()->routeMask(0), RouteMask(0x01110101));
        QCOMPARE(w->routePage()->routeMask(3), RouteMask(0x02220208));
        int echoes = 0;
        // Connected before the click, so that a source change passed on to the routing page can be
        // seen coming back as a signal. Such an echo would be taken for a user's click and the
        // change handled twice; exactly one request may go out.
        connect(w->routePage(), &DialogRoute_2::evt_Route_Btn, this, [&echoes](int) { ++echoes; });
        w->on_Route_Btn_Click(0, 1);
        QCOMPARE(echoes, 0);
        QCOMPARE(m_sent.requests.size(), size_t(1));
        QCOMPARE(m_sent.requests[0]->moduleId, int(MODULE_SOURCE_ENABLE_HIGH));
        // Pages switch: routing, delay, and back to the channel page.
        w->on_newRoute(true);
        QCOMPARE(w->pageMode(), 3);
        QVERIFY(!w->routePage()->isHidden());
        w->on_newDealy(true);
        QCOMPARE(w->pageMode(), 2);
        QVERIFY(w->routePage()->isHidden());
        QVERIFY(!w->delayPage()->isHidden());
        w->on_mainshow(true);
        QCOMPARE(w->pageMode(), 1);
        QVERIFY(w->delayPage()->isHidden());
        QVERIFY(!w->nameEdits()[0]->isHidden());
        // Coming back to the channel page must not reveal more than was on show before: box 0
        // returns, box 6 stays hidden.
        QVERIFY(w->nameEdits()[6]->isHidden());
    }

    // With no amplifier the shown window has nothing to do: no timer may
    // tick again and again. (A one-shot of the start that a busy machine
    // delays into the count ticks once, and is let pass.)
    void noDeviceNoWakeups()
    {
        RV279_MainWindow* w = m_window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Gives the one-shot timers of the start time to run out before counting begins.
        QTest::qWait(2000);
        TimerEvents timers;
        // A filter on the application object sees events on their way to the other objects of its
        // thread, so timers deep inside child widgets are counted too. It is taken off before the
        // counts are read.
        qApp->installEventFilter(&timers);
        // Long enough for the slowest periodic timer (3 s) to tick twice.
        QTest::qWait(6500);
        qApp->removeEventFilter(&timers);
        QString ticked;
        for (auto it = timers.byReceiver.constBegin(); it != timers.byReceiver.constEnd(); ++it)
            if (it.value() > 1)
                ticked += QString("%1 x%2 ").arg(timers.names.value(it.key())).arg(it.value());
        QVERIFY2(ticked.isEmpty(), qPrintable(ticked));
    }

    // A window no device link was wired to: nothing takes its system
    // requests, so it deletes them itself (the sanitized pass finds them
    // leaked otherwise). A file imported through the title bar and the
    // built-in file are asked for; no edit goes out and no box opens.
    void systemRequestsWithNoLinkWired()
    {
        // The fixture's window hands every request to the test.
        m_window.reset();
        // The old window is destroyed before the configuration is reset, and the new one is built
        // after it, so that it starts from the reset values and the old window cannot act on them.
        // The fixture's pointer owns the new window as well.
        UIGlobalConfig::instance()->reset();
        m_window.reset(new RV279_MainWindow);
        RV279_MainWindow* w = m_window.get();
        int edits = 0;
        // The watcher is the connection's context and is declared after edits, so it is destroyed
        // first and takes the connection with it; the lambda cannot run with a dead counter. As
        // the receiver, it deletes each edit it is handed.
        QObject watcher;
        connect(w, &RV279_MainWindow::evt_dataChanged, &watcher, [&edits](RequestData* d) {
            ++edits;
            delete d;
        });
        QTemporaryDir dir;
        const QString path = dir.filePath("imported.dat");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ModeFile().image());
        file.close();
        bool chosen = false;
        // A QVERIFY inside the lambda returns from the lambda alone and does not stop the test.
        // The chosen flag, checked after the import, shows that the dialog came up and was
        // accepted.
        TitleBarTest::answerNextModal([&path, &chosen](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            QVERIFY(fd);
            fd->selectFile(path);
            d->accept();
            chosen = true;
        });
        w->titleBar()->on_actionScene_3();
        QVERIFY(chosen);
        // The built-in file, as half a second after start.
        w->loadDefaultModeData();
        QCoreApplication::processEvents();
        QCOMPARE(edits, 0);
        QVERIFY(!w->messageDialog());
        // Asks first whether the dialog was built, as loadingDialog() would build it just for the
        // question.
        QVERIFY(!w->loadingDialogBuilt() || !w->loadingDialog()->isVisible());
    }

    void pureProcessorSwitchAndLogWindow()
    {
        RV279_MainWindow* w = m_window.get();
        // The signal is emitted directly because the switch is hidden, and a hidden widget does
        // not take a simulated mouse click.
        emit w->dspSwitch()->clicked();
        QCOMPARE(m_sent.requests.size(), size_t(1));
        QCOMPARE(m_sent.requests[0]->moduleId, int(MODULE_PURE_PROCESSOR_SWITCH));
        QCOMPARE(int(m_sent.requests[0]->payload[0]), 1);
        // Top-level widgets are counted before and after, so the test needs no getter for the log
        // window: F1 alone opens nothing, while Ctrl+F1 adds exactly one.
        const int before = QApplication::topLevelWidgets().size();
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
        QTest::keyClick(w, Qt::Key_F1, Qt::ControlModifier);
        QCOMPARE(QApplication::topLevelWidgets().size(), before + 1);
        // topLevelWidgets() returns a list of its own, so deleting a widget does not disturb the
        // loop. inherits() goes by the class name and needs no header. The window is deleted here
        // so that it does not linger among the top-level widgets.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->inherits("DialogLogger"))
                delete t;
    }
};

// Supplies main() with a QApplication, which widgets need. The generated moc code is included
// after it because the Q_OBJECT class is defined in this source file and has to be complete at
// that point.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
