#include "app/DeviceTextCodec.h"
#include "app/GlobalFlags.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/delayroute/Label_2.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "widgets/Combobox.h"
#include "widgets/DialogReset.h"
#include "widgets/LineEditNum.h"
#include "widgets/Slider.h"
#include "widgets/SheetFontSplit.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/textedit.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QMenu>
#include <cstring>
#include "widgets/Label.h"
#include "widgets/PushButtonTitle.h"
#include "mainwindow/EmbeddedLogoSlot.h"
#include "eq/EmbeddedCurveBackgroundSlot.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "eq/InfoShowGroup.h"
#include "eq/PushButtonEQ.h"
#include "pages/eq/WidgetTop_2.h"
#include "ShotCompare.h"
#include "tests/mainwindow/TitleBarFixture.h"
#include "tests/support/EventTally.h"
#include "tests/support/SheetLook.h"
#include <QScreen>
#include <QSet>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

extern "C" volatile unsigned char g_embeddedCurveBackgroundSlot[];

namespace {
// What the window sent, owned here.
struct Sent {
    std::vector<std::unique_ptr<RequestData>> requests;
    std::vector<std::unique_ptr<SystemData>> functions;

    void attach(RV279_MainWindow* w)
    {
        QObject::connect(w, &RV279_MainWindow::evt_dataChanged,
                         [this](RequestData* d) { requests.emplace_back(d); });
        QObject::connect(w, &RV279_MainWindow::evt_systemFunc,
                         [this](SystemData* d, bool) { functions.emplace_back(d); });
    }
    void clear()
    {
        requests.clear();
        functions.clear();
    }
};

SystemData* result(int type, int value = 0)
{
    auto* d = new SystemData;
    d->type = type;
    d->value = value;
    return d;
}

// Closes the modal dialog that the next exec() shows, with OK (accept) or not.
void answerNextModal(bool accept)
{
    QTimer::singleShot(0, [accept]() {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<QDialog*>(w)) {
            if (accept)
                d->accept();
            else
                d->reject();
        }
    });
}
}  // namespace

// What a lamp adds at a point inside its disc, against the window without
// it: nothing (invalid) for a hollow ring, else its fill.
QColor lampFill(QWidget* window, QWidget* lamp, const QPoint& inside)
{
    const QRect at(lamp->mapTo(window, inside), QSize(1, 1));
    const QColor with = window->grab(at).toImage().pixelColor(0, 0);
    lamp->hide();
    const QColor without = window->grab(at).toImage().pixelColor(0, 0);
    lamp->show();
    return with == without ? QColor() : with;
}

// Off lamps read as rings, on ones as discs: mute lamps (filled red when on)
// at their centre, the solo "S" left of its letter.
QString lampFaults(QWidget* window, const QString& where, QWidget* mute, bool muted, QWidget* solo, bool soloed)
{
    QString out;
    const QColor m = lampFill(window, mute, mute->rect().center());
    if (muted != m.isValid() || (muted && m.red() < 2 * qMax(m.green(), m.blue())))
        out += QString("%1 mute %2 %3; ").arg(where, muted ? "on" : "off", m.isValid() ? m.name() : "hollow");
    const QColor s = lampFill(window, solo, QPoint(solo->width() / 5, solo->height() / 2));
    if (soloed != s.isValid())
        out += QString("%1 solo %2 %3; ").arg(where, soloed ? "on" : "off", s.isValid() ? s.name() : "hollow");
    return out;
}

// The columns of a widget's place in the window that hold text ink (set off
// from the fill at its top left corner), first and last; -1 for none.
QPair<int, int> inkColumns(QWidget* window, QWidget* w)
{
    const QImage shot = window->grab(QRect(w->mapTo(window, QPoint()), w->size())).toImage();
    const int fill = qGray(shot.pixel(1, 1));
    int first = -1;
    int last = -1;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (qAbs(qGray(shot.pixel(x, y)) - fill) > 40) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// Counts the timer events the application delivers, by receiver.
class TimerEvents : public QObject {
public:
    QMap<QObject*, int> byReceiver;
    QMap<QObject*, QString> names;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            ++byReceiver[watched];
            names[watched] = QString::fromLatin1(watched->metaObject()->className());
        }
        return false;
    }
};

// The main window on its own: construction, results, mode files, names,
// language and scaling.
class TestMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<RV279_MainWindow> m_window;
    Sent m_sent;
    QMap<QString, QString> m_sheets;

private slots:
    void initTestCase()
    {
        g_xmlConfiguration.XMLInit1(QString(":/res/xml/64.xml"));
        loadStyleSheets();
        m_sheets = StyleSheetMap;
    }

    void init()
    {
        StyleSheetMap = m_sheets;
        // One window per test; the focus groups of the last one are gone with it.
        UIGlobalConfig::instance()->reset();
        m_window.reset(new RV279_MainWindow);
        m_sent.clear();
        m_sent.attach(m_window.get());
        // The built-in default file is loaded half a second after start.
        QTRY_VERIFY(!m_sent.functions.empty() && m_sent.functions.back()->type == SYSTEM_LOAD_MODE_FILE);
        QCOMPARE(m_sent.functions.back()->pathText(), QString(":/res/tr/Default_HLPF_data.dat"));
        m_sent.clear();
    }

    void cleanup()
    {
        m_window.reset();
        m_sent.clear();
        StyleSheetMap = m_sheets;
    }

    // The two data-transfer boxes are built when first shown; one built then,
    // after a language and a width were chosen, looks and acts as one built
    // with the window that went through the same steps.
    void transferDialogsBuiltLate_data()
    {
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
        QVERIFY(!m_window->loadingDialogBuilt());
        QVERIFY(!m_window->viewSwitchDialogBuilt());
        auto dialogOf = [loading](RV279_MainWindow* w) {
            return loading ? w->loadingDialog() : w->viewSwitchDialog();
        };
        auto steps = [&language, width](RV279_MainWindow* w) {
            if (language == "ru")
                w->titleBar()->on_action_7();
            else if (language == "en")
                w->titleBar()->on_action_6();
            w->resize(width, width * 7 / 12);
            QCoreApplication::processEvents();
        };
        RV279_MainWindow early;
        DialogReset* first = dialogOf(&early);
        steps(&early);
        steps(m_window.get());
        QVERIFY(!m_window->loadingDialogBuilt());
        DialogReset* late = dialogOf(m_window.get());

        QCOMPARE(late->titleLabel()->text(), first->titleLabel()->text());
        QCOMPARE(late->size(), first->size());
        QCOMPARE(late->styleSheet(), first->styleSheet());
        QCOMPARE(late->isModal(), first->isModal());
        QCOMPARE(late->closeButton()->isHidden(), first->closeButton()->isHidden());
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
        for (int i = 0; i < RV279_MainWindow::kOutputs; ++i)
            QCOMPARE(late->nameEditBuilt(i), i < RV279_MainWindow::kNameBoxesAtStart);
        RV279_MainWindow early;
        Sent earlySent;
        earlySent.attach(&early);
        const QList<textedit*> earlyBoxes = early.nameEdits();
        for (RV279_MainWindow* w : {&early, late}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        run(&early);
        run(late);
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
        QCOMPARE(b->moduleId, 113 + 43 * 7);
        QCOMPARE(b->moduleId, a->moduleId);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b->payload), 20),
                 QByteArray(reinterpret_cast<const char*>(a->payload), 20));
    }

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
        for (QWidget* never : std::initializer_list<QWidget*>{w->eqPassButton(), w->peqButton(), w->resetButton(),
                                                              w->lrLinkButton(), w->dspSwitch()})
            QVERIFY(never->isHidden());
        QCOMPARE(w->pageMode(), 1);
        const QVariantMap map = w->initChannelTextMap();
        QCOMPARE(map.value("17").toMap().value("0").toString(), QString("COAX"));
        QCOMPARE(map.value("17").toMap().value("1").toString(), QString("CH17"));
    }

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
        f.close();
        m_window->on_loadModeFile(path);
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
        m_window->loadingDialog()->show();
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
        const QByteArray saved(reinterpret_cast<char*>(slot), EmbeddedLogoSlot::kHeaderSize + png.size());
        std::memcpy(slot, "QXVQXV", 6);
        qToLittleEndian<quint32>(quint32(png.size()), slot + 6);
        std::memcpy(slot + EmbeddedLogoSlot::kHeaderSize, png.constData(), size_t(png.size()));
        // The graphs' slot takes the same picture.
        volatile unsigned char* background = g_embeddedCurveBackgroundSlot;
        for (int i = 0; i < png.size(); ++i)
            background[kCurveBackgroundMarkerSize + 4 + i] = quint8(png[i]);
        for (int i = 0; i < 4; ++i)
            background[kCurveBackgroundMarkerSize + i] = quint8(png.size() >> (8 * i));
        WidgetCurve* graph = w->page(2)->curve();
        w->on_timeout();
        std::memcpy(slot, saved.constData(), size_t(saved.size()));
        for (int i = 0; i < 4; ++i)
            background[kCurveBackgroundMarkerSize + i] = 0;
        Label* logo = w->titleBar()->logoPictureLabel();
        QVERIFY(!logo->isHidden());
        QCOMPARE(logo->palette().brush(logo->backgroundRole()).texture().size(), logo->size());
        QCOMPARE(graph->palette().brush(graph->backgroundRole()).texture().size(), graph->size());
    }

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

    void oneTimeoutBoxForManyTimeouts()
    {
        RV279_MainWindow* w = m_window.get();
        int shown = 0;
        QTimer::singleShot(0, [&shown]() {
            if (QApplication::activeModalWidget()) {
                ++shown;
                qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
            }
        });
        w->on_systemResult(result(RESULT_CONNECTION, CONNECT_NO_REPLY));
        w->on_systemResult(result(RESULT_CONNECTION, CONNECT_NO_REPLY));
        QCOMPARE(shown, 1);
        answerNextModal(false);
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
            const QImage shot = box->grab().toImage();
            body = shot.pixel(6, shot.height() - 6);
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l != box->titleLabel())
                    text = l->text();
            box->reject();
        };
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
        answerNextModal(false);
        w->showDataErrorDialog();
        QVERIFY(m_sent.requests.empty());
        QVERIFY(m_sent.functions.empty());

        // A second request while one is open shows no second dialog.
        int dialogs = 0;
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
        QVERIFY(!m_sent.requests.empty());
        QCOMPARE(m_sent.requests[0]->moduleId, int(MODULE_FACTORY_RESET));
        QCOMPARE(int(m_sent.requests[0]->payload[0]), 0xCC);
        // Then the emptied link table.
        QCOMPARE(m_sent.requests.back()->moduleId, int(MODULE_LINK_TABLE));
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
        for (int i = 0; i < 8; ++i) {
            const QString name = w->nameEdits()[i]->toPlainText();
            QVERIFY2(DeviceTextCodec::encode(name).size() <= 20, qPrintable(name));
            QVERIFY2(!seen.contains(name), qPrintable(name));
            seen.insert(name);
        }
        w->on_languageChanged(LANGUAGE_ENGLISH);
    }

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
        const int before = size.match(StyleSheetScaler::rewrite(sheet, 1.0, true)).captured(1).toInt();
        const int after = size.match(scaled).captured(1).toInt();
        QCOMPARE(after, int(before * 1.5));
        QCOMPARE(w->nameEdits()[0]->width(), 120);
        w->on_newDealy(true);  // the delay page hides the name groups
        QVERIFY(w->nameEdits()[0]->isHidden());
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
        QCOMPARE(model->groupChannels(9), (QList<int>{9, 12, 17}));
        QCOMPARE(model->groupChannels(2), (QList<int>{2, 5}));
        w->on_inputAndOutputClicked(false);
        InputViewFlag = false;
    }

    // A switch back to a page shown before leaves the page as its first show
    // did: every widget's geometry and visibility, the read-out, the focus,
    // and writes none of its unchanged bands again.
    // A marker clicked there takes the focus at each grid rebuild, and the
    // page, hidden then, hands it on to the next widget outside it.
    void switchBackEndsAsTheFirstShow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("clickedBand");  // 0: none
        QTest::newRow("1200") << 1200 << 0;
        QTest::newRow("1800") << 1800 << 0;
        QTest::newRow("1200, marker clicked") << 1200 << 7;
        QTest::newRow("1800, marker clicked") << 1800 << 7;
    }
    void switchBackEndsAsTheFirstShow()
    {
        QFETCH(int, width);
        QFETCH(int, clickedBand);
        RV279_MainWindow* w = m_window.get();
        w->resize(width, width * 7 / 12);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        using State = QList<QPair<QRect, bool>>;
        auto stateOf = [](WidgetTop_2* page) {
            State state;
            for (QWidget* c : page->findChildren<QWidget*>())
                state.append({c->geometry(), c->isVisible()});
            return state;
        };
        w->on_channelChecked(2);
        WidgetTop_2* page = w->currentPage();
        QCOMPARE(page, w->page(2));
        WidgetOnPainting* graph = page->curve()->paintingWidget();
        if (clickedBand) {
            PushButtonEQ* marker = graph->marker(clickedBand);
            QTest::mouseClick(marker, Qt::LeftButton, Qt::NoModifier, QPoint(marker->width() / 2, marker->height() / 2));
            QCOMPARE(graph->selectedMarker(), marker);
            // The click's own focus goes with the next show.
            w->on_channelChecked(1);
            w->on_channelChecked(2);
        }
        const State first = stateOf(page);
        QWidget* focused = QApplication::focusWidget();
        const QString readout = graph->infoGroup()->label()->text();
        const QRect readoutAt = graph->infoGroup()->label()->geometry();
        // Shown for the clicked band only, and then fitted to its text.
        QCOMPARE(graph->infoGroup()->label()->isVisible(), clickedBand != 0);
        if (clickedBand)
            QCOMPARE(readoutAt.width(), graph->infoGroup()->label()->sizeHint().width());
        // The click's light went with the focus: no marker is lit.
        auto litMarkers = [graph]() {
            QList<int> lit;
            for (PushButtonEQ* m : graph->markers())
                if (m->isHighlighted())
                    lit << m->key();
            return lit;
        };
        QCOMPARE(litMarkers(), QList<int>());
        // Not passed down the chain to a control nobody clicked: nothing holds it.
        QCOMPARE(focused, static_cast<QWidget*>(nullptr));
        // Nor is a value written again: no band row writes its band.
        QList<std::shared_ptr<QSignalSpy>> writes;
        for (WidgetCurveConfigItem* row : page->curveConfig()->rows())
            writes.append(std::make_shared<QSignalSpy>(row, &WidgetCurveConfigItem::evt_ConfigChanged));
        for (int round = 0; round < 2; ++round) {
            w->on_channelChecked(1);
            QVERIFY(page->isHidden());
            w->on_channelChecked(2);
            QVERIFY(page->isVisible());
            QCOMPARE(stateOf(page), first);
            QCOMPARE(QApplication::focusWidget(), focused);
            QCOMPARE(graph->infoGroup()->label()->text(), readout);
            QCOMPARE(graph->infoGroup()->label()->geometry(), readoutAt);
            QCOMPARE(graph->infoGroup()->label()->isVisible(), clickedBand != 0);
            QCOMPARE(litMarkers(), QList<int>());
            for (const auto& spy : writes)
                QCOMPARE(spy->count(), 0);
        }
    }

    // Nobody clicked an edit: after channel switches and resizes no edit
    // holds the focus and none shows its text selected.
    void noEditIsLeftFocusedOrSelected()
    {
        RV279_MainWindow* w = m_window.get();
        w->resize(1200, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QStringList faults;
        auto check = [&](const QString& after) {
            QWidget* focused = QApplication::focusWidget();
            if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
                faults << after + ": focus on " + focused->objectName() + " " + focused->metaObject()->className();
            for (QLineEdit* e : w->findChildren<QLineEdit*>())
                if (e->isVisible() && e->hasSelectedText())
                    faults << after + ": selected " + e->text();
        };
        w->on_channelChecked(2);
        check("switch");
        w->on_channelChecked(1);
        check("switch away");
        w->on_channelChecked(2);
        check("switch back");
        w->resize(1800, 1050);
        check("resize to 1800");
        w->resize(1200, 700);
        check("resize to 1200");
        QApplication::processEvents();
        check("events after");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // A switch between pages shown before repaints the page and what lies on
    // it, not what lies beneath it; and the screen then shows what a fresh
    // rendering of the window shows.
    void switchRepaintsNothingBeneathThePage_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1200") << 1200;
        QTest::newRow("1800") << 1800;
    }
    void switchRepaintsNothingBeneathThePage()
    {
        QFETCH(int, width);
        RV279_MainWindow* w = m_window.get();
        w->resize(width, width * 7 / 12);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->on_channelChecked(2);
        w->on_channelChecked(1);
        QTest::qWait(150);  // the switch's own focus timer
        EventTally paints{QEvent::Paint};
        auto withChildren = [](QWidget* top) {
            QList<QWidget*> all = top->findChildren<QWidget*>();
            all.prepend(top);
            return all;
        };
        const QList<QWidget*> beneath = withChildren(w->titleBar()) + withChildren(w->bottomBar());
        paints.watchAll(beneath);
        paints.watch(w);
        WidgetTop_2* next = w->page(2);
        paints.watch(next);
        w->on_channelChecked(2);
        QTRY_VERIFY(paints.count(next, QEvent::Paint) > 0);
        QCOMPARE(paints.count(w, QEvent::Paint), 0);
        for (QWidget* b : beneath)
            QVERIFY2(paints.count(b, QEvent::Paint) == 0, b->metaObject()->className());
        const QImage onScreen = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen, w->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // Every sheet that follows the width holds its sizes as fonts: once the
    // window is on screen, no new width restyles anything in it.
    void resizeRestylesNothingOnScreen()
    {
        RV279_MainWindow* w = m_window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        EventTally restyles{QEvent::StyleChange};
        QList<QWidget*> shown;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisible())
                shown << c;
        restyles.watchAll(shown);
        for (int width : {1800, 1500, 1200, 1800}) {
            w->resize(width, width * 7 / 12);
            QCoreApplication::processEvents();
        }
        for (QWidget* c : shown)
            QVERIFY2(restyles.count(c, QEvent::StyleChange) == 0,
                     qPrintable(QString("%1 %2 in %3")
                                    .arg(c->metaObject()->className(), c->objectName(),
                                         c->parentWidget()->metaObject()->className())));
    }

    // A drop-down list waiting hidden holds no sheet of its own (none is
    // parsed for it); shown, it wears the one it was built with and draws as
    // a list styled so from the start.
    void hiddenListsHoldNoSheet()
    {
        RV279_MainWindow* w = m_window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QList<Combobox*> boxes = w->findChildren<Combobox*>();
        QVERIFY(boxes.size() >= 7);
        int hidden = 0;
        for (Combobox* box : boxes) {
            QVERIFY(!box->boxSheet().isEmpty());
            QCOMPARE(box->styleSheet().isEmpty(), !box->isVisible());
            hidden += box->isVisible() ? 0 : 1;
        }
        QVERIFY(hidden >= 7);
        Combobox* list = w->findChild<WidgetPass_2*>()->findChild<Combobox*>();
        QVERIFY(list && !list->isVisible());
        list->show();
        QVERIFY(list->isVisible());
        QCOMPARE(list->styleSheet(), list->boxSheet());
        // Beside it, so that it takes the same rules from above.
        auto* styled = new QComboBox(list->parentWidget());
        styled->setStyleSheet(list->boxSheet());
        for (int i = 0; i < list->count(); ++i)
            styled->addItem(list->itemText(i));
        styled->setCurrentIndex(list->currentIndex());
        styled->setGeometry(list->geometry());
        styled->show();
        QCOMPARE(list->font(), styled->font());
        QCOMPARE(list->sizeHint(), styled->sizeHint());
        QCOMPARE(list->grab().toImage(), styled->grab().toImage());
        delete styled;
        list->hide();
    }

    // The title bar's menu buttons hold their sheet split: a new width
    // changes their fonts, restyles nothing, and they look as under the whole
    // sheet of that width. Their menus, hidden, are not restyled by a resize
    // either: they drop down wearing the sheet of the width they open at.
    void titleMenusTakeNewSizesAsFonts()
    {
        RV279_MainWindow* w = m_window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        WidgetTitle_2* bar = w->titleBar();
        const QList<QWidget*> buttons = QList<QWidget*>() << bar->presetsButton() << bar->optionsButton();
        const QList<QMenu*> menus = {bar->presetsMenu(), bar->optionsMenu(), bar->languageMenu()};
        EventTally restyles{QEvent::StyleChange};
        QList<QWidget*> parts = buttons;
        for (QMenu* m : menus)
            parts << m;
        restyles.watchAll(parts);
        for (int width : {1800, 1500, 1200, 1800}) {
            w->resize(width, width * 7 / 12);
            QCoreApplication::processEvents();
            const QString whole = StyleSheetMap["WidgetTitleMenu"];
            for (QWidget* part : buttons) {
                const QString tag = QString("%1 %2").arg(part->metaObject()->className()).arg(width);
                QVERIFY2(wearsSheet(part, whole), qPrintable(tag));
                QVERIFY2(restyles.count(part, QEvent::StyleChange) == 0, qPrintable(tag));
            }
            for (QMenu* m : menus)
                QVERIFY2(restyles.count(m, QEvent::StyleChange) == 0, qPrintable(QString("QMenu %1").arg(width)));
        }
        // The same pixels and size as the whole sheet gives at 1800.
        for (QWidget* part : buttons) {
            part->adjustSize();
            const QSize hint = part->sizeHint();
            const QImage split = part->grab().toImage();
            part->setStyleSheet(StyleSheetMap["WidgetTitleMenu"]);
            part->adjustSize();
            QCOMPARE(part->sizeHint(), hint);
            QCOMPARE(part->grab().toImage(), split);
        }
        for (QMenu* m : menus) {
            m->popup(QPoint(100, 100));
            QVERIFY(QTest::qWaitForWindowExposed(m));
            QVERIFY(wearsSheet(m, bar->menuSheet()));
            const QSize hint = m->sizeHint();
            m->hide();
            m->setStyleSheet(bar->menuSheet());
            m->adjustSize();
            QCOMPARE(m->sizeHint(), hint);
        }
    }

    // The graph's grid follows a new size before the paint: moving the
    // markers during the paint would have the graph painted again.
    void resizePaintsTheGraphAndItsMarkersOnce_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1200 -> 1800") << 1800;
        QTest::newRow("1200 -> 1500") << 1500;
    }
    void resizePaintsTheGraphAndItsMarkersOnce()
    {
        QFETCH(int, width);
        RV279_MainWindow* w = m_window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(150);  // the start's own focus timer
        WidgetOnPainting* graph = w->page(1)->curve()->paintingWidget();
        QList<PushButtonEQ*> shown;
        for (PushButtonEQ* m : graph->markers())
            if (m->isVisible())
                shown << m;
        QVERIFY(shown.size() > 30);
        EventTally paints{QEvent::Paint};
        paints.watch(graph);
        paints.watchAll(shown);
        w->resize(width, width * 7 / 12);
        QTRY_VERIFY(paints.count(graph, QEvent::Paint) > 0);
        QTest::qWait(50);
        QCOMPARE(paints.count(graph, QEvent::Paint), 1);
        for (PushButtonEQ* m : shown)
            QCOMPARE(paints.count(m, QEvent::Paint), 1);
        // What the screen holds is where a fresh rendering puts every marker.
        const QImage onScreen = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen, w->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // Off is a hollow ring on every strip and Delays row, the selected one
    // and those a solo disables alike; on is filled in its colour.
    void offLampsAreRingsOnLampsDiscs_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1200") << 1200;
        QTest::newRow("1800") << 1800;
    }
    void offLampsAreRingsOnLampsDiscs()
    {
        QFETCH(int, width);
        RV279_MainWindow* w = m_window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(width, width * 7 / 12);
        QTRY_COMPARE(w->isScaled(), width != RV279_MainWindow::kDesignWidth);
        WidgetChannel_2* strips = w->bottomBar()->channels();
        QCOMPARE(strips->currentChannel(), 1);
        const auto stripFaults = [&](int soloed) {
            QString out;
            for (int ch = 1; ch <= 6; ++ch) {
                WidgetChannelItem_2* s = strips->strip(ch);
                out += lampFaults(w, QString("strip %1").arg(ch), s->muteSwitch(), soloed && ch != soloed,
                                  s->soloSwitch(), ch == soloed);
            }
            return out;
        };
        QCOMPARE(stripFaults(0), QString());
        strips->clickSolo(3, true);
        QCOMPARE(stripFaults(3), QString());
        strips->clickSolo(3, false);
        QCOMPARE(stripFaults(0), QString());

        emit w->bottomBar()->delaysButton()->clicked(false);
        QCOMPARE(w->pageMode(), 2);
        DialogDelay* page = w->delayPage();
        QCOMPARE(page->selectedChannel(), 1);
        const auto rowFaults = [&](int soloed) {
            QString out;
            for (int row = 0; row < 6; ++row)
                out += lampFaults(w, QString("row %1").arg(row + 1), page->muteButton(row), soloed && row + 1 != soloed,
                                  page->m_soloButtons[row], row + 1 == soloed);
            return out;
        };
        QCOMPARE(rowFaults(0), QString());
        page->m_soloButtons[1]->click();
        QCOMPARE(rowFaults(2), QString());
        // A solo switch takes no click for a moment after one.
        QTRY_VERIFY_WITH_TIMEOUT(page->m_soloButtons[1]->isEnabled(), 5000);
        page->m_soloButtons[1]->click();
        QCOMPARE(rowFaults(0), QString());
    }

    // A name the amplifier can hold (20 bytes: ten Cyrillic letters) shows
    // whole in its box on the strips, while shown and while edited, and on
    // its Delays row, at both sizes.
    void tenCyrillicLettersShowWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        for (int width : {1200, 1800})
            for (const char* name : {"Низкочасто", "Сабвуферны", "Шумоподавл"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(width).arg(QString::fromUtf8(name))))
                    << width << QString::fromUtf8(name);
    }
    void tenCyrillicLettersShowWhole()
    {
        QFETCH(int, width);
        QFETCH(QString, name);
        QCOMPARE(DeviceTextCodec::encode(name).size(), 20);
        RV279_MainWindow* w = m_window.get();
        w->titleBar()->on_action_7();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(width, width * 7 / 12);
        QTRY_COMPARE(w->isScaled(), width != RV279_MainWindow::kDesignWidth);
        textedit* box = w->nameEdits()[4];
        QTest::mouseClick(w->namePens()[4], Qt::LeftButton);
        QVERIFY(box->isEnabled());
        box->setText(name);
        emit box->evt_returnPressed();
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->toPlainText(), name);
        // Shown: one whole line, drawn inside the box's text room.
        const int room = box->viewport()->width() - 2 * qRound(box->document()->documentMargin());
        QCOMPARE(box->shownText(), name);
        QVERIFY2(QFontMetrics(box->document()->defaultFont()).horizontalAdvance(name) <= room,
                 qPrintable(QString("%1 px in %2").arg(QFontMetrics(box->document()->defaultFont()).horizontalAdvance(name)).arg(room)));
        const QPair<int, int> shown = inkColumns(w, box->viewport());
        QVERIFY2(shown.first > 0 && shown.second < box->viewport()->width() - 1,
                 qPrintable(QString("ink %1..%2").arg(shown.first).arg(shown.second)));
        // Edited: the same, nothing scrolled past the left border.
        QTest::mouseClick(w->namePens()[4], Qt::LeftButton);
        QVERIFY(box->isEnabled());
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_End);
        QCoreApplication::processEvents();
        QCOMPARE(box->shownText(), name);
        QCOMPARE(box->horizontalScrollBar()->value(), 0);
        const QPair<int, int> edited = inkColumns(w, box->viewport());
        QVERIFY2(edited.first > 0 && edited.second < box->viewport()->width() - 1,
                 qPrintable(QString("ink %1..%2").arg(edited.first).arg(edited.second)));
        emit box->evt_returnPressed();

        // The Delays row of that channel.
        emit w->bottomBar()->delaysButton()->clicked(false);
        QCOMPARE(w->pageMode(), 2);
        Label_2* row = w->delayPage()->m_channelNames[4];
        QCOMPARE(w->delayPage()->channelName(4), name);
        QCOMPARE(row->text(), name);
        QVERIFY2(QFontMetrics(row->shownFont()).horizontalAdvance(name) <= row->contentsRect().width(),
                 qPrintable(QString("%1 px in %2").arg(QFontMetrics(row->shownFont()).horizontalAdvance(name))
                                .arg(row->contentsRect().width())));
        w->titleBar()->on_action_6();
    }

    void screenshotsAtBothSizesAndLanguages_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        QTest::newRow("1200 en") << 1200 << int(LANGUAGE_ENGLISH);
        QTest::newRow("1800 en") << 1800 << int(LANGUAGE_ENGLISH);
        QTest::newRow("1200 ru") << 1200 << int(LANGUAGE_RUSSIAN);
        QTest::newRow("1800 ru") << 1800 << int(LANGUAGE_RUSSIAN);
    }
    void screenshotsAtBothSizesAndLanguages()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        RV279_MainWindow* w = m_window.get();
        // As the language menu does it: translator first, then every page.
        if (language == LANGUAGE_RUSSIAN)
            w->titleBar()->on_action_7();
        else
            w->titleBar()->on_action_6();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(width, width * 7 / 12);
        QTRY_COMPARE(w->isScaled(), width != RV279_MainWindow::kDesignWidth);
        QCOMPARE(w->language(), LANGUAGE_NUM(language));
        const QImage shot = w->grab().toImage();
        QCOMPARE(shot.size(), QSize(width, width * 7 / 12));
        DSP_COMPARE_SHOT(shot, QString("win_%1_%2").arg(width).arg(language == LANGUAGE_RUSSIAN ? "ru" : "en"));
    }

    void routePageTakesDefaultsAndMirrorsSourcesWithoutEcho()
    {
        RV279_MainWindow* w = m_window.get();
        QCOMPARE(w->routePage()->routeMask(0), RouteMask(0x01110101));
        QCOMPARE(w->routePage()->routeMask(3), RouteMask(0x02220208));
        int echoes = 0;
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
        QTest::qWait(2000);
        TimerEvents timers;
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

    void pureProcessorSwitchAndLogWindow()
    {
        RV279_MainWindow* w = m_window.get();
        emit w->dspSwitch()->clicked();
        QCOMPARE(m_sent.requests.size(), size_t(1));
        QCOMPARE(m_sent.requests[0]->moduleId, int(MODULE_PURE_PROCESSOR_SWITCH));
        QCOMPARE(int(m_sent.requests[0]->payload[0]), 1);
        const int before = QApplication::topLevelWidgets().size();
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
        QTest::keyClick(w, Qt::Key_F1, Qt::ControlModifier);
        QCOMPARE(QApplication::topLevelWidgets().size(), before + 1);
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->inherits("DialogLogger"))
                delete t;
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
