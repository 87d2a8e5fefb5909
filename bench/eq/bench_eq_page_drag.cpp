// One marker drag step on a channel page as the user makes it: the mouse
// move on the marker, the models (linked channels included), the band panel
// and its band write, and the repaint of what changed. Run:
//   QT_QPA_PLATFORM=offscreen taskset -c 0 bench_eq_page_drag
#include "communication/records/RequestData.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveDataManager.h"
#include "eq/OverlayChannelList.h"
#include "eq/PushButtonEQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "pages/eq/WidgetTop_2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Sink : QObject {
    int count = 0;
    void take(RequestData* d)
    {
        ++count;
        delete d;
    }
};

void move(QWidget* w, const QPoint& global)
{
    QMouseEvent e(QEvent::MouseMove, w->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Median of per-step times over `steps` steps of an up-and-down drag, in us.
void dragSteps(const char* name, WidgetTop_2* page, int band, int steps)
{
    PushButtonEQ* marker = page->curve()->paintingWidget()->marker(band);
    const QPoint centre(marker->width() / 2, marker->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, centre, marker->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(marker, &press);
    const QPoint start = marker->mapToGlobal(centre);
    QApplication::processEvents();
    std::vector<double> us;
    for (int i = 0; i < steps; ++i) {
        const int dy = (i % 40) < 20 ? -(i % 20) : (i % 20) - 20;
        QElapsedTimer t;
        t.start();
        move(marker, start + QPoint((i % 7) - 3, dy));
        // What the window system would do next: paint the dirty regions.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, centre, marker->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(marker, &release);
    std::sort(us.begin(), us.end());
    double mean = 0;
    for (double v : us)
        mean += v;
    mean /= us.size();
    std::printf("%-48s median %9.1f us   mean %9.1f us   p90 %9.1f us\n", name, us[us.size() / 2], mean,
                us[us.size() * 9 / 10]);
}

}  // namespace

int main(int argc, char* argv[])
{
    g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/64.xml"));
    QApplication app(argc, argv);
    loadStyleSheets();

    Sink sink;
    std::vector<std::unique_ptr<WidgetTop_2>> pages;
    for (int c = 1; c <= 17; ++c) {
        pages.emplace_back(new WidgetTop_2(channelModuleId(c, 0), c, 31));
        QObject::connect(pages.back().get(), &Widget::evt_dataChanged, &sink, &Sink::take);
    }
    WidgetTop_2* page = pages.front().get();
    page->resize(1200, 484);
    page->show();
    QApplication::processEvents();

    OverlayChannelList.clear();
    dragSteps("page drag step, one channel", page, 12, 300);

    for (int c = 2; c <= 17; ++c)
        OverlayChannelList.append(c);
    for (int c = 1; c <= 17; ++c)
        CurveDataManager::instance()->setLinkGroup(c, 1);
    page->curve()->paintingWidget()->redraw();
    QApplication::processEvents();
    dragSteps("page drag step, 17 linked, 16 overlays", page, 12, 300);
    std::printf("band writes sent: %d\n", sink.count);
    return 0;
}
