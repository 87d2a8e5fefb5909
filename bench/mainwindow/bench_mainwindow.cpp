// Start, resize and full-read figures of the main window, against a bare
// frameless 1200 x 700 widget with one style sheet timed in the same run;
// last, the real program and a separate bare one started alternately on X.
//   build/bench/mainwindow/bench_mainwindow            (offscreen by default)
#include "app/StartupEnvironment.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/OutputChannelRecord.h"
#include "device/protocol/RV279SystemData.h"
#include "mainwindow/RV279_MainWindow.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "widgets/Dialog.h"
#include <QApplication>
#include <QProcess>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <signal.h>
#include <sys/resource.h>
#include <vector>

namespace {
// Waits until the widget has been painted once.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Counts the timer events delivered to any object but the one that ends the count.
class TimerCount : public QObject {
public:
    QObject* own = nullptr;
    int timers = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Timer && o != own)
            ++timers;
        return false;
    }
};

// Runs the event loop for ms; returns the timer events others got meanwhile.
int timerEventsDuring(int ms)
{
    QEventLoop loop;
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, &loop, &QEventLoop::quit);
    TimerCount count;
    count.own = &stop;
    qApp->installEventFilter(&count);
    stop.start(ms);
    loop.exec();
    qApp->removeEventFilter(&count);
    return count.timers;
}

double untilPainted(QWidget* w, QElapsedTimer& clock)
{
    FirstPaint p;
    w->installEventFilter(&p);
    w->show();
    while (!p.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    w->removeEventFilter(&p);
    return clock.nsecsElapsed() / 1e6;
}

// CPU time of the calling (GUI) thread: a busy machine stretches wall time,
// not this.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Page faults of the calling thread: new pixel buffers of a larger size
// are faulted in page by page, the same for any window.
long threadPageFaults()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}

long peakRssKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

RequestData* channelReply(int ch, const QByteArray& record)
{
    auto* r = new RequestData;
    r->moduleId = MODULE_CHANNEL_DATA;
    r->replyKind = PAYLOAD_CHANNEL_RECORD;
    r->payload[0] = quint8(ch);
    r->setRecord(record.constData(), record.size());
    return r;
}

QByteArray outputRecord(int ch)
{
    OutputChannelRecord rec;
    rec.gain = -3.0f * ch;
    rec.Channel_Delay = 0.5f * ch;
    rec.hpf = {80.0f, 2, 0, 0};
    rec.lpf = {12000.0f, 2, 0, 0};
    for (int b = 0; b < 31; ++b) {
        rec.bands[b].frequency = 20.0f * (b + 1);
        rec.bands[b].gainCode = quint8(120 + (b % 5) * 10);
        rec.bands[b].qCode = 43;
    }
    return QByteArray(reinterpret_cast<const char*>(&rec), OutputChannelRecord::kSize);
}
}  // namespace

// The reference: a frameless 1200 x 700 widget with the window's sheet.
QWidget* newBareWidget()
{
    auto* w = new QWidget;
    w->setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    w->resize(1200, 700);
    w->setStyleSheet(StyleSheetMap["WidgetMain"]);
    return w;
}

double monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

// One start: exec to the first window mapped and painted, in ms, and the
// process's peak RSS then, in KiB, as the paint reporter loaded into it sees
// them; ms < 0 when it never painted.
struct Start {
    double ms = -1;
    double peakKiB = -1;
};

Start timedStart(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const double start = monotonicNs();
    p.start(program, args);
    Start result;
    QByteArray err;
    QElapsedTimer limit;
    limit.start();
    while (result.ms < 0 && limit.elapsed() < 60000 && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(100);
        err += p.readAllStandardError();
        const int at = err.indexOf("painted ");
        const int end = at >= 0 ? err.indexOf('\n', at) : -1;
        if (end > at) {
            const QList<QByteArray> fields = err.mid(at + 8, end - at - 8).split(' ');
            result.ms = (fields.value(0).toDouble() - start) / 1e6;
            result.peakKiB = fields.value(1).toDouble();
        }
    }
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return result;
}

QString minMedianMax(std::vector<double> v, int decimals = 0, const QString& unit = QStringLiteral("ms"))
{
    if (v.empty())
        return QStringLiteral("-");
    std::sort(v.begin(), v.end());
    return QStringLiteral("%1 / %2 / %3 %4")
        .arg(v.front(), 0, 'f', decimals)
        .arg(v[v.size() / 2], 0, 'f', decimals)
        .arg(v.back(), 0, 'f', decimals)
        .arg(unit);
}

// Min, median and max of one series over the same of another.
QString ratios(std::vector<double> of, std::vector<double> to)
{
    if (of.empty() || to.empty())
        return QStringLiteral("-");
    std::sort(of.begin(), of.end());
    std::sort(to.begin(), to.end());
    return QStringLiteral("%1 / %2 / %3")
        .arg(of.front() / to.front(), 0, 'f', 2)
        .arg(of[of.size() / 2] / to[to.size() / 2], 0, 'f', 2)
        .arg(of.back() / to.back(), 0, 'f', 2);
}

// The peaks of a series of starts, in MiB.
std::vector<double> peaksMiB(const std::vector<Start>& starts)
{
    std::vector<double> v;
    for (const Start& s : starts)
        v.push_back(s.peakKiB / 1024.0);
    return v;
}

std::vector<double> times(const std::vector<Start>& starts)
{
    std::vector<double> v;
    for (const Start& s : starts)
        v.push_back(s.ms);
    return v;
}

// Channel switches, each timed until its events have run: wall and GUI-thread time.
struct SwitchTimes {
    std::vector<double> wall;
    std::vector<double> cpu;
    void time(RV279_MainWindow* window, int ch)
    {
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = threadCpuMs();
        window->on_channelChecked(ch);
        QApplication::processEvents();
        cpu.push_back(threadCpuMs() - cpu0);
        wall.push_back(clock.nsecsElapsed() / 1e6);
    }
    QString line() const
    {
        return QStringLiteral("%1 wall, %2 GUI-thread time (min / median / max of %3)")
            .arg(minMedianMax(wall, 1), minMedianMax(cpu, 1))
            .arg(wall.size());
    }
};

// The X server the programs are started on: the environment's DISPLAY, or
// else an Xvfb of the bench's own on the first free display from :90.
class Display {
public:
    Display()
    {
        m_name = qEnvironmentVariable("DISPLAY");
        if (!m_name.isEmpty())
            return;
        int display = 90;
        while (display < 100 && (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display))
                                 || QFile::exists(QString("/tmp/.X%1-lock").arg(display))))
            ++display;
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QString(":%1").arg(display), "-screen", "0", "1920x1200x24", "-nolisten", "tcp"});
        if (!m_xvfb.waitForStarted(5000))
            return;
        QElapsedTimer wait;
        wait.start();
        while (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display)) && wait.elapsed() < 10000)
            QThread::msleep(20);
        m_name = QString(":%1").arg(display);
    }
    ~Display()
    {
        if (m_xvfb.state() == QProcess::NotRunning)
            return;
        m_xvfb.terminate();
        m_xvfb.waitForFinished(5000);
    }
    QString name() const { return m_name; }

private:
    QString m_name;
    QProcess m_xvfb;
};

// The real program, the bare one, the bare one with as many plain labels as
// the window's first paint has widgets, and Qt Designer (where installed),
// started alternately on an X server, 7 rounds.
void wholeProcessLines(QTextStream& out, int labels)
{
    const Display display;
    if (display.name().isEmpty()) {
        out << "exec to mapped and painted   skipped (no DISPLAY and no Xvfb)\n";
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_XCB_GL_INTEGRATION", "none");
    env.insert("QT_PLUGIN_PATH", DSP_PAINTREPORT_PLUGIN_PATH);
    env.insert("QT_QPA_GENERIC_PLUGINS", "dsppaintreport");
    // BENCH_PROGRAM times another build of the program (an older one, say).
    const QString tuner = qEnvironmentVariableIsEmpty("BENCH_PROGRAM") ? QStringLiteral(DSP_TUNER_PATH)
                                                                       : qEnvironmentVariable("BENCH_PROGRAM");
    const QString bareProgram = QStringLiteral(DSP_BARE_WINDOW_PATH);
    // Designer keeps its settings in a folder of this run's own, so every
    // start finds the same (none) and the user's are left alone.
    const QString designer = QStringLiteral("/usr/bin/designer");
    const bool withDesigner = QFileInfo(designer).isExecutable();
    QTemporaryDir designerConfig;
    QProcessEnvironment designerEnv = env;
    designerEnv.insert("XDG_CONFIG_HOME", designerConfig.path());
    std::vector<Start> program;
    std::vector<Start> bare;
    std::vector<Start> labelled;
    std::vector<Start> designerStarts;
    auto keep = [](std::vector<Start>& into, const Start& s) {
        if (s.ms > 0)
            into.push_back(s);
    };
    for (int round = 0; round < 7; ++round) {
        keep(bare, timedStart(bareProgram, {}, env));
        keep(program, timedStart(tuner, {}, env));
        keep(labelled, timedStart(bareProgram, {"--labels", QString::number(labels)}, env));
        if (withDesigner)
            keep(designerStarts, timedStart(designer, {}, designerEnv));
    }
    out << "exec to mapped and painted   program " << minMedianMax(times(program)) << ", bare "
        << minMedianMax(times(bare)) << " (ratio " << ratios(times(program), times(bare)) << ", goal <= 1.6)\n";
    out << "peak RSS at first paint      program " << minMedianMax(peaksMiB(program), 1, "MiB") << ", bare "
        << minMedianMax(peaksMiB(bare), 1, "MiB") << " (ratio " << ratios(peaksMiB(program), peaksMiB(bare))
        << ", goal <= 1.5)\n";
    out << "as many plain labels         " << labels << " on the bare widget: " << minMedianMax(times(labelled))
        << " (ratio " << ratios(times(labelled), times(bare)) << "), peak RSS "
        << minMedianMax(peaksMiB(labelled), 1, "MiB") << " (ratio " << ratios(peaksMiB(labelled), peaksMiB(bare))
        << ")\n";
    if (!withDesigner) {
        out << "Qt Designer to painted       skipped (not installed)\n";
        return;
    }
    out << "Qt Designer to painted       " << minMedianMax(times(designerStarts)) << " (program's ratio "
        << ratios(times(program), times(designerStarts)) << ", goal < 1)\n";
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program starts: with BENCH_RAW_ENV set, Qt's own defaults instead.
    if (qEnvironmentVariableIsEmpty("BENCH_RAW_ENV"))
        StartupEnvironment::prepare();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    g_xmlConfiguration.XMLInit1(QString(":/res/xml/64.xml"));
    QApplication app(argc, argv);
    loadStyleSheets();
    QTextStream out(stdout);

    QElapsedTimer clock;
    clock.start();
    QWidget* bare = newBareWidget();
    const double bareMs = untilPainted(bare, clock);
    const long bareRss = peakRssKiB();
    // The same steps for the bare widget: what a new size costs before any page.
    double bareResize = 0;
    long bareResizeFaults = 0;
    for (int i = 0; i < 6; ++i) {
        const double cpu0 = threadCpuMs();
        const long faults0 = threadPageFaults();
        bare->resize(i % 2 ? 1200 : 1800, i % 2 ? 700 : 1050);
        QApplication::processEvents();
        if (threadCpuMs() - cpu0 > bareResize) {
            bareResize = threadCpuMs() - cpu0;
            bareResizeFaults = threadPageFaults() - faults0;
        }
    }
    // The larger sizes raise the peak of any window: the window after its
    // resizes is weighed against this one.
    const long bareResizedRss = peakRssKiB();
    delete bare;

    // One channel page alone, to tell the pages' share of the start.
    clock.restart();
    auto* onePage = new WidgetTop_2(MODULE_CHANNEL_BASE, 1, 31, nullptr);
    const double pageMs = clock.nsecsElapsed() / 1e6;
    const int pageWidgets = onePage->findChildren<QWidget*>().size();
    delete onePage;

    clock.restart();
    auto* window = new RV279_MainWindow;
    const double constructMs = clock.nsecsElapsed() / 1e6;
    auto widgets = [window]() { return window->findChildren<QWidget*>().size(); };
    const int constructedWidgets = widgets();
    const double windowMs = untilPainted(window, clock);
    const int paintedWidgets = widgets();
    const long paintedRss = peakRssKiB();

    // Idle with no device: the start's one-shots run out, then wakeups are counted.
    timerEventsDuring(2000);
    const double wakeupsPerSecond = timerEventsDuring(4000) / 4.0;

    // A full read as the device link hands it over: names, outputs 1..6, system.
    auto fullRead = [window]() {
        QList<RequestData*> replies;
        auto* names = new RequestData;
        names->moduleId = RV278_System_Read_Channel_Name;
        names->replyKind = PAYLOAD_NAME_BLOCK;
        std::memcpy(names->payload, "Front L High", 12);
        replies << names;
        for (int ch = 1; ch <= 6; ++ch)
            replies << channelReply(ch, outputRecord(ch));
        RV279SystemData sys;
        sys.masterVolume = -10.0f;
        replies << channelReply(0, QByteArray(reinterpret_cast<const char*>(&sys), RV279SystemData::kSize));
        const double cpu0 = threadCpuMs();
        for (RequestData* r : replies)
            window->on_updateUi(r);
        const double ms = threadCpuMs() - cpu0;
        QApplication::processEvents();
        return ms;
    };
    const double applyMs = fullRead();
    const int readWidgets = widgets();
    // Channel 1 shown, nothing else built yet.
    const long readRss = peakRssKiB();

    // A channel page shown for the first time (built then), and again: both
    // ways between two pages shown before.
    clock.restart();
    window->on_channelChecked(2);
    QApplication::processEvents();
    const double firstShowMs = clock.nsecsElapsed() / 1e6;
    window->on_channelChecked(1);
    QApplication::processEvents();
    SwitchTimes again;
    for (int i = 0; i < 10; ++i) {
        again.time(window, 2);
        again.time(window, 1);
    }

    // Resize steps between the two sizes, sheets rescaled and pages re-laid out.
    double worstResize = 0;
    double worstResizeWall = 0;
    long worstResizeFaults = 0;
    for (int i = 0; i < 6; ++i) {
        clock.restart();
        const double cpu0 = threadCpuMs();
        const long faults0 = threadPageFaults();
        window->resize(i % 2 ? 1200 : 1800, i % 2 ? 700 : 1050);
        QApplication::processEvents();
        if (threadCpuMs() - cpu0 > worstResize) {
            worstResize = threadCpuMs() - cpu0;
            worstResizeFaults = threadPageFaults() - faults0;
        }
        worstResizeWall = qMax(worstResizeWall, clock.nsecsElapsed() / 1e6);
    }
    window->resize(1200, 700);
    QApplication::processEvents();
    // After a resize the hidden pages still hold the sheets of their last
    // size: the next read restyles their rows as it enables them.
    const double applyAfterResizeMs = fullRead();
    const long windowRss = peakRssKiB();
    const int resizedWidgets = widgets();

    // Every channel page shown once; the first shows of 3..8 (built then,
    // recorded ones) timed.
    SwitchTimes firstShows;
    for (int ch = 1; ch <= RV279_MainWindow::CHANNEL_PAGES; ++ch) {
        if (ch >= 3 && ch <= 8) {
            firstShows.time(window, ch);
        } else {
            window->on_channelChecked(ch);
            QApplication::processEvents();
        }
    }
    window->on_channelChecked(1);
    QApplication::processEvents();
    const long allPagesRss = peakRssKiB();
    const int allPagesWidgets = widgets();
    // Between an output that keeps its band gains for EQ pass (1..10) and a
    // channel that keeps none (11..17), both shown before.
    SwitchTimes otherKind;
    for (int i = 0; i < 10; ++i) {
        otherKind.time(window, 12);
        otherKind.time(window, 2);
    }
    window->on_channelChecked(1);
    QApplication::processEvents();

    // The car delay dialog, built when a strip's delay read-out first opens
    // it, and opened again.
    auto openCar = [window]() {
        const double cpu0 = threadCpuMs();
        window->bottomBar()->on_click(1);
        QApplication::processEvents();
        const double ms = threadCpuMs() - cpu0;
        window->bottomBar()->carDialog()->hide();
        QApplication::processEvents();
        return ms;
    };
    const double carFirstMs = openCar();
    const double carAgainMs = openCar();

    out << "bare widget to first paint   " << bareMs << " ms\n";
    out << "one channel page constructed " << pageMs << " ms (" << pageWidgets << " widgets)\n";
    out << "window constructed           " << constructMs << " ms (" << constructedWidgets << " widgets)\n";
    // The start goal is on the whole process, exec to painted (last lines):
    // this ratio leaves out what both programs load before their first widget.
    out << "window to first paint        " << windowMs << " ms (ratio " << windowMs / bareMs
        << " to the bare widget in this process; " << paintedWidgets << " widgets)\n";
    // In this process, which has loaded the XML and every sheet before the
    // bare widget: the start goal's memory line is the whole-process one.
    out << "in-process peak RSS at paint " << paintedRss / 1024 << " MiB (ratio " << double(paintedRss) / bareRss
        << " to the bare widget in this process; " << paintedWidgets << " widgets)\n";
    out << "worst resize step            " << worstResize << " ms GUI-thread time, " << worstResizeWall
        << " ms wall (bare + " << worstResize - bareResize << " ms, goal <= bare + 10; " << worstResizeFaults
        << " page faults; " << resizedWidgets << " widgets)\n";
    out << "bare widget resize step      " << bareResize << " ms GUI-thread time (" << bareResizeFaults
        << " page faults)\n";
    out << "wakeups with no device       " << wakeupsPerSecond << " per second (goal 0)\n";
    out << "full read applied            " << applyMs << " ms GUI-thread time (goal < 10; " << readWidgets
        << " widgets)\n";
    out << "peak RSS after full read     " << readRss / 1024 << " MiB (ratio " << double(readRss) / bareRss
        << ", goal <= 2; " << readWidgets << " widgets)\n";
    out << "full read after resizing     " << applyAfterResizeMs << " ms GUI-thread time\n";
    out << "first show of channel 2      " << firstShowMs << " ms wall (goal <= 50)\n";
    out << "first show of channels 3..8  " << firstShows.line() << " (goal <= 50)\n";
    out << "switch 1 <-> 2, shown before " << again.line() << " (goal <= 8)\n";
    out << "car dialog opened            " << carFirstMs << " ms GUI-thread time the first time (built then), "
        << carAgainMs << " ms again\n";
    out << "switch 2 <-> 12, shown before " << otherKind.line() << " (goal <= 8)\n";
    out << "peak RSS after resizing      " << windowRss / 1024 << " MiB (bare after the same resizes "
        << bareResizedRss / 1024 << " MiB, ratio " << double(windowRss) / bareResizedRss << "; " << resizedWidgets
        << " widgets)\n";
    out << "every page shown, peak RSS   " << allPagesRss / 1024 << " MiB (ratio " << double(allPagesRss) / bareRss
        << "; " << allPagesWidgets << " widgets)\n";
    delete window;
    out.flush();
    // Qt's floor for as many widgets as the first paint has comes with them.
    wholeProcessLines(out, paintedWidgets);
    return 0;
}
