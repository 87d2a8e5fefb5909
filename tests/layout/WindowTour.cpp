#include "LayoutWalk.h"

#include "app/Language.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "device/DeviceLinkStartup.h"
#include "device/protocol/EqBandEntry.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/delayroute/WidgetRouteSetting.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "ShotCompare.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/textedit.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <cstring>

namespace LayoutWalk {

struct WindowTour::Parts {
    std::shared_ptr<SimulatedHidBackend> hid;
    std::shared_ptr<SimulatedAmplifier> amp;
    std::unique_ptr<RV279_MainWindow> window;
    QTimer closer;
};

namespace {
const float kMasterVolume = -20.0f;
// A system-record float the window keeps but does not show: the full read
// is in once it is.
const float kReadMark = 7.0f;
const int kMarkOffset = 56;
// Where an output record keeps its bands, and a flat band's codes.
const int kFirstBandOffset = 30;
const int kBands = 31;
const quint8 kFlatGainCode = 120;
const quint8 kDefaultQCode = 43;
// The names the amplifier holds: the defaults of the visible channels, and a
// hidden one renamed, whose arrival says the name read is in.
const char* const kAmplifierNames[] = {"Front L High", "Front R High", "Front L Low", "Front R Low",
                                       "Subwoofer 1",  "Subwoofer 2",  "Rear L Full", "Rear R"};

// Pages settle through short single shots (focus, parked filters): a few
// turns of the loop let them run before anything is measured.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    return QTest::qWaitFor(done, ms);
}
}  // namespace

WindowTour::WindowTour() : m(new Parts)
{
    WholeWindow::setUp();
    ShotCompare::useProgramFont();
    QApplication::setCursorFlashTime(0);
    m->hid = SimulatedHidBackend::install();
    m->amp = m->hid->plugAmplifier();
    m->amp->setFirmwareVersion("ZQ-6DSP-V1.0");
    {
        QMutexLocker lock(&m->amp->lock());
        m->amp->state().setMasterVolume(kMasterVolume);
        qToLittleEndian<float>(kReadMark, m->amp->state().system.data() + kMarkOffset);
        QByteArray& names = m->amp->state().channelNames;
        for (int i = 0; i < 8; ++i) {
            const QByteArray name(kAmplifierNames[i]);
            names.replace(20 * i, name.size(), name);
        }
        // The EQ as a factory reset leaves it, as users meet it: every band
        // flat at its own frequency, the markers in one row.
        for (int ch = 1; ch < m->amp->state().outputs.size(); ++ch)
            for (int band = 0; band < kBands; ++band) {
                EqBandEntry e;
                e.frequency = WidgetCurveConfig::defaultFrequency(band + 1);
                e.gainCode = kFlatGainCode;
                e.qCode = kDefaultQCode;
                std::memcpy(m->amp->state().outputs[ch].data() + kFirstBandOffset + 6 * band, &e, sizeof e);
            }
    }
    DeviceLinkStartup::start();
    m->window = std::make_unique<RV279_MainWindow>();
    RV279_MainWindow* w = m->window.get();
    DeviceLinkStartup::wireWindow(w);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("layout walk: the window was never exposed");
    // The window's status boxes that come up on their own are answered;
    // dialogs of other windows are left to their tests.
    QObject::connect(&m->closer, &QTimer::timeout, [w]() {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        for (QWidget* p = d ? d->parentWidget() : nullptr; p; p = p->parentWidget())
            if (p == w) {
                d->reject();
                return;
            }
    });
    m->closer.start(200);
    WidgetTitle_2* title = w->titleBar();
    if (!waitFor([title]() { return title->connectButton()->isEnabled(); }, 10000))
        qWarning("layout walk: the connect button never came up");
    title->connectButton()->click();
    if (!waitFor([title]() { return title->isConnected(); }, 20000))
        qWarning("layout walk: no connection to the simulated amplifier");
    // The system record comes last in a full read.
    if (!waitFor([w, title]() { return w->mainVolume()->volume() == kMasterVolume
                                       && title->noiseAutoThreshold() == kReadMark; }, 20000))
        qWarning("layout walk: the full read did not end");
    // The names are read after the records.
    if (!waitFor([w]() { return w->nameEdits().value(7) && w->nameEdits().value(7)->toPlainText() == "Rear R"; }, 20000))
        qWarning("layout walk: the channel names never came");
    settle();
}

WindowTour::~WindowTour()
{
    m->closer.stop();
    DeviceLinkStartup::shutdown();
    m->window.reset();
    m->amp.reset();
    m->hid.reset();
    SimulatedHidBackend::uninstall();
}

RV279_MainWindow* WindowTour::window() const
{
    return m->window.get();
}

QStringList WindowTour::pages() const
{
    QStringList out;
    const QList<PushButtonSwitch*> buttons = m->window->channelButtons();
    for (int i = 0; i < buttons.size(); ++i)
        if (!buttons.at(i)->isHidden())
            out << QStringLiteral("ch%1").arg(i + 1);
    // The routing setting is shown beneath the channel page: nobody sees it.
    out << "delay" << "route";
    return out;
}

void WindowTour::setView(int width, int language)
{
    RV279_MainWindow* w = m->window.get();
    if (w->language() != LANGUAGE_NUM(language)) {
        if (language == LANGUAGE_RUSSIAN)
            w->titleBar()->on_action_7();
        else
            w->titleBar()->on_action_6();
    }
    if (w->width() != width)
        w->resize(width, width * 7 / 12);
    settle();
}

void WindowTour::visitPage(int width, int language, const QString& page, const Look& look)
{
    setView(width, language);
    RV279_MainWindow* w = m->window.get();
    if (page.startsWith("ch")) {
        w->on_channelChecked(page.mid(2).toInt());
    } else if (page == "delay") {
        w->on_newDealy(true);
    } else if (page == "route") {
        w->on_newRoute(true);
    }
    settle();
    Scene s;
    s.page = page;
    s.language = languageName(language);
    s.size = w->size();
    s.root = w;
    if (page == "delay")
        s.items = collect(w, {w->delayPage()});
    else if (page == "route")
        s.items = collect(w, {w->routePage()});
    else
        s.items = collect(w);
    look(s);
    if (page == "delay" || page == "route")
        w->on_mainshow(true);
    if (page != "ch1")
        w->on_channelChecked(1);
    settle();
}

void WindowTour::visit(int width, int language, const Look& look)
{
    for (const QString& page : pages())
        visitPage(width, language, page, look);
}
}  // namespace LayoutWalk
