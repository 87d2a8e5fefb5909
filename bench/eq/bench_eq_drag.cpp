// What one marker drag step costs: one band recompute, one channel's summed
// curve, and a full repaint of the 923 x 180 graph with 16 overlaid channels
// into an offscreen image. Run: QT_QPA_PLATFORM=offscreen taskset -c 0 bench_eq_drag
#include "EqChannelFixture.h"

#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "eq/BandResponse.h"
#include "eq/OverlayChannelList.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Median and mean of `rounds` rounds of `perRound` calls, in microseconds per call.
void measure(const char* name, int rounds, int perRound, const std::function<void(int)>& op)
{
    std::vector<double> perCall;
    int n = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < perRound; ++i)
            op(n++);
        perCall.push_back(double(t.nsecsElapsed()) / perRound / 1000.0);
    }
    std::sort(perCall.begin(), perCall.end());
    double mean = 0;
    for (double v : perCall)
        mean += v;
    mean /= perCall.size();
    std::printf("%-48s median %9.1f us   mean %9.1f us   min %9.1f us\n", name,
                perCall[perCall.size() / 2], mean, perCall.front());
}

}  // namespace

int main(int argc, char* argv[])
{
    g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/64.xml"));
    QApplication app(argc, argv);
    loadStyleSheets();
    for (int c = 1; c <= 17; ++c)
        createDefaultChannel(c);

    // Every channel's graph, so each overlay curve has its geometry; a few
    // raised bands per channel.
    std::vector<std::unique_ptr<WidgetCurve>> graphs;
    for (int c = 1; c <= 17; ++c) {
        graphs.emplace_back(new WidgetCurve(c));
        for (int k = 1; k <= 31; k += 5)
            CurveDataManager::instance()->updateBand(c, k, peakBand(kPanelStartHz[k - 1], float((c + k) % 9) - 4));
    }
    WidgetCurve& own = *graphs.front();
    OverlayChannelList.clear();
    for (int c = 2; c <= 17; ++c)
        OverlayChannelList.append(c);
    CurveData* model = CurveDataManager::instance()->curveData(1);
    QImage image(own.size(), QImage::Format_ARGB32_Premultiplied);

    std::printf("EQ drag step, %d x %d graph, %d overlay curves\n", own.width(), own.height(),
                OverlayChannelList.size());
    auto recompute = [&](int i) {
        CurveDataManager::instance()->updateBand(1, 12, peakBand(200.0f + float(i % 400), float(i % 24) - 12));
    };
    measure("one band recompute", 20, 500, recompute);
    float x[kCurvePointCount], sum[kCurvePointCount];
    measure("one channel's summed curve", 20, 500, [&](int) { model->summedCurve(x, sum); });
    measure("repaint, graph only (16 overlays)", 20, 20, [&](int) {
        image.fill(Qt::black);
        own.paintingWidget()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    });
    measure("repaint, graph with markers (16 overlays)", 20, 20, [&](int) {
        image.fill(Qt::black);
        own.render(&image);
    });
    measure("drag step: recompute + repaint with markers", 20, 20, [&](int i) {
        recompute(i);
        image.fill(Qt::black);
        own.render(&image);
    });
    // Linked with the 16 overlaid channels: every overlay changes each step.
    for (int c = 1; c <= 17; ++c)
        CurveDataManager::instance()->setLinkGroup(c, 1);
    measure("linked: recompute only", 10, 10, [&](int i) { recompute(i); });
    measure("linked: overlay layer only", 10, 10, [&](int i) {
        recompute(i);
        image.fill(Qt::black);
        own.paintingWidget()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    });
    measure("drag step, all 17 channels linked", 10, 10, [&](int i) {
        recompute(i);
        image.fill(Qt::black);
        own.render(&image);
    });
    return 0;
}
