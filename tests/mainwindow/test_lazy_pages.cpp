// Channel pages after a full read from the simulated amplifier, each shown in
// turn across language switches and resizes, compared with pictures taken
// when every page was built at start; and the mode file saved right after the
// read, before any page was shown, compared byte for byte with the file saved
// then.
#include "app/GlobalFlags.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "device/DeviceEnvironment.h"
#include "device/DeviceLinkStartup.h"
#include "device/VirtualDeviceRV278Executor.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/OutputChannelRecord.h"
#include "mainwindow/ModeRecordPacker.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/delayroute/WidgetCar.h"
#include "widgets/Dialog.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonChoose.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DialogRoute.h"
#include "pages/delayroute/WidgetRouteSetting.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "ShotCompare.h"
#include "widgets/PushButtonConnect.h"
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {
const float kMasterVolume = -20.0f;
// A system-record float the window keeps but does not show: the full read
// is in once it is. (The built-in file, asked for before the link is open,
// never reaches the amplifier: the re-target of the connect drops it.)
const float kReadMark = 7.0f;
const int kMarkOffset = 56;

// ISO third-octave band starts, as a band row starts.
const float kBandHz[31] = {20,   25,   31.5f, 40,   50,   63,   80,   100,  125,   160,   200,
                           250,  315,  400,   500,  630,  800,  1000, 1250, 1600,  2000,  2500,
                           3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};

// A record of its own for every output channel, so each page looks different.
OutputChannelRecord recordFor(int ch)
{
    OutputChannelRecord r;
    r.routeMask = 1u << ((ch - 1) % 8);
    r.Channel_Phase = uint8_t(ch % 2);
    r.gain = -2.0f * ch;
    r.Channel_Delay = 0.5f * ch;
    r.hpf.frequency = 40.0f * ch;
    r.hpf.slope = uint8_t(1 + ch % 8);
    r.hpf.type = uint8_t(ch % 3);
    r.lpf.frequency = 20000.0f - 1000.0f * ch;
    r.lpf.slope = uint8_t(8 - ch % 4);
    r.lpf.type = 2;
    r.lpf.bypass = ch == 4 ? 1 : 0;
    r.eqOn = ch == 5 ? 1 : 0;
    for (int n = 0; n < 31; ++n) {
        r.bands[n].frequency = kBandHz[n];
        r.bands[n].gainCode = uint8_t(120 + ((n + ch) % 7 - 3) * 10);
        r.bands[n].qCode = uint8_t(20 + ch);
    }
    return r;
}

QString referenceFile(const QString& name)
{
    return QStringLiteral(DSP_REF_DIR "/") + name;
}

// The reference bytes, or written in their place with DSP_UPDATE_SHOTS=1.
bool sameAsReference(const QByteArray& bytes, const QString& name, QString* why)
{
    QFile ref(referenceFile(name));
    if (qEnvironmentVariableIntValue("DSP_UPDATE_SHOTS") == 1) {
        if (!ref.open(QIODevice::WriteOnly) || ref.write(bytes) != bytes.size()) {
            *why = "cannot write " + ref.fileName();
            return false;
        }
        return true;
    }
    if (!ref.open(QIODevice::ReadOnly)) {
        *why = "no reference " + ref.fileName();
        return false;
    }
    const QByteArray expected = ref.readAll();
    if (expected == bytes)
        return true;
    int at = 0;
    while (at < qMin(expected.size(), bytes.size()) && expected[at] == bytes[at])
        ++at;
    *why = QString("%1: %2 bytes, reference %3; first difference at byte %4")
               .arg(name).arg(bytes.size()).arg(expected.size()).arg(at);
    return false;
}

// The window as it settles: grabbed until two pictures in a row agree, so
// the pages' short timers (parking a filter, focus) have run.
QImage settledGrab(QWidget* w)
{
    QImage last = w->grab().toImage();
    for (int i = 0; i < 60; ++i) {
        QTest::qWait(50);
        const QImage next = w->grab().toImage();
        if (next == last && i >= 4)
            return next;
        last = next;
    }
    return last;
}
}  // namespace

class TestLazyPages : public QObject {
    Q_OBJECT
    std::shared_ptr<SimulatedHidBackend> m_hid;
    std::shared_ptr<SimulatedAmplifier> m_amp;
    std::unique_ptr<RV279_MainWindow> m_window;
    QTimer m_closer;
    bool m_defaultFileAsked = false;

    // Saves a mode file now and compares it with a reference, byte for byte.
    void saveAndCompare(const QString& fileName, const QString& reference)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        m_window->on_saveModeFile2(path);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() == ModeFile::kSize, 5000);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QString why;
        QVERIFY2(sameAsReference(saved.readAll(), reference, &why), qPrintable(why));
    }

private slots:
    void initTestCase()
    {
        g_xmlConfiguration.XMLInit1(QString(":/res/xml/64.xml"));
        loadStyleSheets();
        VirtualDeviceRV278Executor::setTimings({800, 1900, 200, 50});
        DeviceEnvironment::setFirmwareVersionSource([]() { return QString("R310 ZQ-6DSP-V1.00"); });
        DeviceEnvironment::setInputViewSource([]() { return InputViewFlag.load(); });

        m_hid = SimulatedHidBackend::install();
        m_amp = m_hid->plugAmplifier();
        m_amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        {
            QMutexLocker lock(&m_amp->lock());
            AmplifierState& s = m_amp->state();
            for (int ch = 1; ch <= AmplifierState::OUTPUT_CHANNELS; ++ch)
                s.outputs[ch] = ModeRecordPacker::toBytes(recordFor(ch));
            for (int ch = 1; ch <= 8; ++ch) {
                const QByteArray name = "Amp " + QByteArray::number(ch);
                std::memcpy(s.channelNames.data() + 20 * (ch - 1), name.constData(), size_t(name.size()));
            }
            s.setMasterVolume(kMasterVolume);
            qToLittleEndian<float>(kReadMark, s.system.data() + kMarkOffset);
        }
        DeviceLinkStartup::start();
        m_window = std::make_unique<RV279_MainWindow>();
        // Seen before the link takes (and frees) the request.
        connect(m_window.get(), &RV279_MainWindow::evt_systemFunc, this, [this](SystemData* d, bool) {
            if (d->type == SYSTEM_LOAD_MODE_FILE)
                m_defaultFileAsked = true;
        });
        QCOMPARE(DeviceLinkStartup::wireWindow(m_window.get()), 4);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        connect(&m_closer, &QTimer::timeout, []() {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        m_closer.start(200);

        // The built-in file goes to the link before the connection is asked
        // for, so its records are shown before the amplifier's.
        QTRY_VERIFY_WITH_TIMEOUT(m_defaultFileAsked, 5000);
        WidgetTitle_2* title = m_window->titleBar();
        QTRY_VERIFY_WITH_TIMEOUT(title->connectButton()->isEnabled(), 5000);
        title->connectButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(title->isConnected(), 15000);
        // The system record comes last in a full read.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->mainVolume()->volume(), kMasterVolume, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(title->noiseAutoThreshold(), kReadMark, 15000);
    }

    void cleanupTestCase()
    {
        m_closer.stop();
        DeviceLinkStartup::shutdown();
        m_window.reset();
        m_amp.reset();
        m_hid.reset();
        SimulatedHidBackend::uninstall();
    }

    void onlyChannelOnesPageIsBuiltAfterTheRead()
    {
        for (int ch = 1; ch <= RV279_MainWindow::CHANNEL_PAGES; ++ch)
            QCOMPARE(m_window->pageBuilt(ch), ch == 1);
        QVERIFY(!m_window->delayPageBuilt());
        QVERIFY(!m_window->routePageBuilt());
        QVERIFY(!m_window->routeSettingBuilt());
        QVERIFY(!m_window->levelMatrixBuilt());
        QVERIFY(!m_window->bottomBar()->carBuilt());
    }

    // Straight after the read, before any other page was shown.
    void modeFileAfterTheFullRead()
    {
        saveAndCompare("after-read.dat", "lazy_full_read.dat");
    }

    // In order: each step changes what a page built later must show.
    void pagesShownInTurn_data()
    {
        QTest::addColumn<QString>("step");  // "ch N", "ru", "en" or a width
        QTest::addColumn<QString>("shot");
        QTest::newRow("channel 1") << "ch 1" << "lazy_1200_en_ch1";
        QTest::newRow("channel 3 after a record") << "ch 3" << "lazy_1200_en_ch3";
        QTest::newRow("channel 7 from the file") << "ch 7" << "lazy_1200_en_ch7";
        QTest::newRow("Russian") << "ru" << "";
        QTest::newRow("channel 4 after the language") << "ch 4" << "lazy_1200_ru_ch4";
        QTest::newRow("channel 3 again") << "ch 3" << "lazy_1200_ru_ch3";
        QTest::newRow("wide") << "1800" << "";
        QTest::newRow("channel 5 after the resize") << "ch 5" << "lazy_1800_ru_ch5";
        QTest::newRow("channel 3 wide") << "ch 3" << "lazy_1800_ru_ch3";
        QTest::newRow("English") << "en" << "";
        QTest::newRow("channel 2 wide") << "ch 2" << "lazy_1800_en_ch2";
        QTest::newRow("channel 8 wide") << "ch 8" << "lazy_1800_en_ch8";
        QTest::newRow("narrow") << "1200" << "";
        QTest::newRow("channel 6 narrow again") << "ch 6" << "lazy_1200_en_ch6";
        QTest::newRow("channel 5 built wide") << "ch 5" << "lazy_1200_en_ch5";
    }
    void pagesShownInTurn()
    {
        QFETCH(QString, step);
        QFETCH(QString, shot);
        RV279_MainWindow* w = m_window.get();
        m_amp->clearLog();
        if (step.startsWith("ch "))
            w->on_channelChecked(step.mid(3).toInt());
        else if (step == "ru")
            w->titleBar()->on_action_7();
        else if (step == "en")
            w->titleBar()->on_action_6();
        else
            w->resize(step.toInt(), step.toInt() * 7 / 12);
        if (shot.isEmpty())
            return;
        DSP_COMPARE_SHOT(settledGrab(w), shot);
        // A page shown, built then or before, writes nothing to the
        // amplifier: the only writes are heartbeats (reads of the start may
        // still be under way).
        QVERIFY(w->pageBuilt(w->currentChannel()));
        for (const AmplifierFrame& f : m_amp->frames())
            if (f.command == CMD_WRITE)
                QCOMPARE(int(f.addressLo), 0x15);
    }

    // Showing pages changes nothing that is saved.
    void modeFileAfterEveryPageWasShown()
    {
        saveAndCompare("after-pages.dat", "lazy_pages_shown.dat");
    }

    // The routing, delay and routing setting pages and the level matrix, each
    // first shown under another language or width, then shown again under
    // every pair of them. (The delay page is first shown at the design width:
    // a page built at start that whole-window pictures resized while hidden
    // has rows a pixel off of one resized once when first shown.)
    void otherPagesShownInTurn_data()
    {
        QTest::addColumn<QString>("step");  // "ru", "en", a width, or a page
        QTest::addColumn<QString>("shot");
        const struct {
            const char* steps;  // settings first, then the pages shown
        } kPhases[] = {
            {"ru 1200 route delay"},
            {"1800 delay route"},
            {"en setting delay route"},
            {"1200 matrix setting delay route"},
            {"ru matrix setting"},
            {"1800 matrix setting"},
            {"en matrix"},
        };
        QString language = "en";
        QString width = "1200";
        for (const auto& phase : kPhases) {
            for (const QString& step : QString(phase.steps).split(' ')) {
                if (step == "ru" || step == "en")
                    language = step;
                else if (step.at(0).isDigit())
                    width = step;
                const bool page = !(step == "ru" || step == "en" || step.at(0).isDigit());
                const QString shot = page ? QString("lazy_%1_%2_%3").arg(width, language, step) : QString();
                QTest::newRow(qPrintable(width + " " + language + " " + step)) << step << shot;
            }
        }
    }
    void otherPagesShownInTurn()
    {
        QFETCH(QString, step);
        QFETCH(QString, shot);
        RV279_MainWindow* w = m_window.get();
        m_amp->clearLog();
        QImage picture;
        if (step == "ru") {
            w->titleBar()->on_action_7();
        } else if (step == "en") {
            w->titleBar()->on_action_6();
        } else if (step.at(0).isDigit()) {
            w->resize(step.toInt(), step.toInt() * 7 / 12);
        } else if (step == "route") {
            w->on_newRoute(true);
            picture = settledGrab(w);
            w->on_mainshow(true);
        } else if (step == "delay") {
            w->on_newDealy(true);
            picture = settledGrab(w);
            w->on_mainshow(true);
        } else if (step == "setting") {
            // Shown beneath the output view's channel page: the picture is
            // the page alone, as is that of the level matrix, which the
            // window never shows.
            w->on_routeSwitch(true);
            picture = settledGrab(w->routeSetting());
            w->on_routeSwitch(false);
        } else if (step == "matrix") {
            picture = settledGrab(w->levelMatrixPage());
        }
        if (shot.isEmpty())
            return;
        DSP_COMPARE_SHOT(picture, shot);
        for (const AmplifierFrame& f : m_amp->frames())
            if (f.command == CMD_WRITE)
                QCOMPARE(int(f.addressLo), 0x15);
    }

    // Nor does showing the other pages.
    void modeFileAfterTheOtherPagesWereShown()
    {
        saveAndCompare("after-other-pages.dat", "lazy_pages_shown.dat");
    }

    // The delay page, shown before and then hidden while the window goes
    // wide and back a few times, looks as one shown through the resizes.
    void delayPageHiddenThroughResizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shot");
        QTest::newRow("narrow") << 1200 << "lazy_1200_en_delay";
        QTest::newRow("wide") << 1800 << "lazy_1800_en_delay";
    }
    void delayPageHiddenThroughResizes()
    {
        QFETCH(int, width);
        QFETCH(QString, shot);
        RV279_MainWindow* w = m_window.get();
        w->titleBar()->on_action_6();
        w->resize(1200, 700);
        w->on_newDealy(true);
        QVERIFY(w->delayPage()->isVisible());
        w->on_mainshow(true);
        QVERIFY(!w->delayPage()->isVisible());
        for (int i = 0; i < 3; ++i) {
            w->resize(1800, 1050);
            QCoreApplication::processEvents();
            w->resize(1200, 700);
            QCoreApplication::processEvents();
        }
        w->resize(width, width * 7 / 12);
        w->on_newDealy(true);
        const QImage picture = settledGrab(w);
        w->on_mainshow(true);
        w->resize(1200, 700);
        DSP_COMPARE_SHOT(picture, shot);
    }

    // The car page, first opened from a strip's delay read-out after all
    // that, shows the delays of the read and sends nothing.
    void carPageOpenedLast()
    {
        RV279_MainWindow* w = m_window.get();
        m_amp->clearLog();
        WidgetBottom_2* bar = w->bottomBar();
        QVERIFY(!bar->carBuilt());
        bar->channels()->strip(2)->delayReadout()->click();
        QVERIFY(bar->carBuilt());
        QTRY_VERIFY_WITH_TIMEOUT(!bar->carDialog()->isVisible(), 5000);
        // The records' delays (the read's outputs 1..6) on the page's step grid.
        for (int ch = 1; ch <= 6; ++ch) {
            const double kept = WidgetCar::keptDelay(0.5f * ch);
            QVERIFY(qAbs(kept - 0.5 * ch) < 0.0235);
            QCOMPARE(bar->car()->delayEdit(ch)->text(), QString::number(kept, 'f', 3));
            QCOMPARE(bar->channels()->strip(ch)->delayReadout()->text(), QString::number(kept, 'f', 2));
        }
        for (int ch = 7; ch <= WidgetCar::kChannels; ++ch)
            QCOMPARE(bar->car()->storedDelay(ch), bar->channels()->strip(ch)->delayReadout()->text().toFloat());
        // Its circle on the strip selected before it was built.
        QCOMPARE(bar->channels()->currentChannel(), 5);
        QCOMPARE(bar->car()->currentCircle()->tag(), 5);
        for (const AmplifierFrame& f : m_amp->frames())
            if (f.command == CMD_WRITE)
                QCOMPARE(int(f.addressLo), 0x15);
        // Its edits end the focus list of the page shown.
        const QList<QWidget*> focus = UIGlobalConfig::instance()->currentFocusList();
        QCOMPARE(focus.last(), static_cast<QWidget*>(bar->car()->delayEdit(WidgetCar::kChannels)));
    }
};

QTEST_MAIN(TestLazyPages)
#include "test_lazy_pages.moc"
