// Start, resize and full-read figures of the main window, against a bare
// frameless 1200 x 700 widget with one style sheet timed in the same run.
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
#include "pages/eq/WidgetTop_2.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextStream>
#include <QThread>
#include <cstring>
#include <sys/resource.h>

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
    auto* bare = new QWidget;
    bare->setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    bare->resize(1200, 700);
    bare->setStyleSheet(StyleSheetMap["WidgetMain"]);
    const double bareMs = untilPainted(bare, clock);
    const long bareRss = peakRssKiB();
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
    const double windowMs = untilPainted(window, clock);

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
        QElapsedTimer t;
        t.start();
        for (RequestData* r : replies)
            window->on_updateUi(r);
        const double ms = t.nsecsElapsed() / 1e6;
        QApplication::processEvents();
        return ms;
    };
    const double applyMs = fullRead();

    // Resize steps between the two sizes, sheets rescaled and pages re-laid out.
    double worstResize = 0;
    for (int i = 0; i < 6; ++i) {
        clock.restart();
        window->resize(i % 2 ? 1200 : 1800, i % 2 ? 700 : 1050);
        QApplication::processEvents();
        worstResize = qMax(worstResize, clock.nsecsElapsed() / 1e6);
    }
    window->resize(1200, 700);
    QApplication::processEvents();
    // After a resize the hidden pages still hold the sheets of their last
    // size: the next read restyles their rows as it enables them.
    const double applyAfterResizeMs = fullRead();
    const long windowRss = peakRssKiB();

    out << "bare widget to first paint   " << bareMs << " ms\n";
    out << "one channel page constructed " << pageMs << " ms (" << pageWidgets << " widgets)\n";
    out << "window constructed           " << constructMs << " ms ("
        << window->findChildren<QWidget*>().size() << " widgets)\n";
    out << "window to first paint        " << windowMs << " ms (ratio " << windowMs / bareMs << ", goal <= 3)\n";
    out << "worst resize step            " << worstResize << " ms (goal <= 50)\n";
    out << "full read applied            " << applyMs << " ms (goal < 20)\n";
    out << "full read after resizing     " << applyAfterResizeMs << " ms\n";
    out << "peak RSS bare / window       " << bareRss / 1024 << " / " << windowRss / 1024 << " MiB (ratio "
        << double(windowRss) / bareRss << ", goal <= 1.5)\n";
    delete window;
    return 0;
}
