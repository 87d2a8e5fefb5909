// The EQ graph: container, markers and their drag boxes, marker and Q-arrow
// drags with mouse events, the panels' slots, and the painted image.
#include "EqChannelFixture.h"
#include "GraphTestHelpers.h"

#include "app/DeviceLimitInfo.h"
#include "app/UiConstants.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "eq/ChannelFreqTypeIndex.h"
#include "eq/CoordinatePointInfo.h"
#include "eq/EQPointInfo.h"
#include "eq/InfoShowGroup.h"
#include "eq/OverlayChannelList.h"
#include "eq/PushButtonEQ.h"
#include "eq/PushButtonQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "widgets/Label.h"
#include "widgets/PushButton.h"

#include <QImage>
#include <QSignalSpy>

#include <cmath>

namespace {

CurveDataManager* mgr() { return CurveDataManager::instance(); }

QImage renderGraph(QWidget* w, QColor background = QColor(12, 16, 27))
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(background);
    w->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

// Whether some pixel of column x between y0 and y1 is near colour c.
bool columnHasColour(const QImage& img, int x, int y0, int y1, QColor c, int tolerance = 40)
{
    for (int y = y0; y <= y1; ++y) {
        const QColor p = img.pixelColor(x, y);
        if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < tolerance)
            return true;
    }
    return false;
}

}  // namespace

class TestGraph : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void containerBasics();
    void markersAndBoxes();
    void bandDragClampsToBox();
    void bandDragUpdatesLinkedChannels();
    void graphicEqDragKeepsFrequency();
    void crossoverConflicts_data();
    void crossoverConflicts();
    void crossoverFloors_data();
    void crossoverFloors();
    void qArrows();
    void readOut_data();
    void readOut();
    void readOutInsideGraph_data();
    void readOutInsideGraph();
    void readOutCoversNothing_data();
    void readOutCoversNothing();
    void readOutOfHiddenPage();
    void readOutHeld_data();
    void readOutHeld();
    void panelSlots();
    void markerLitLook_data();
    void markerLitLook();
    void inputViewAndLanguage();
    void levelLabelsFitTheirMargin_data();
    void levelLabelsFitTheirMargin();
    void paintedCurve();
    void overlayColours();

private:
    WidgetCurve* m_curve = nullptr;
    WidgetOnPainting* m_graph = nullptr;
    CurveData* m_cd = nullptr;
};

void TestGraph::initTestCase()
{
    g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/64.xml"));
    loadStyleSheets();
}

void TestGraph::init()
{
    for (int c = 1; c <= 17; ++c)
        createDefaultChannel(c);
    std::fill(ChannelFreqTypeIndex, ChannelFreqTypeIndex + kChannelFreqTypeCount, kFreqTypeIndexFull);
    OverlayChannelList.clear();
    m_curve = new WidgetCurve(1);
    m_curve->show();
    m_graph = m_curve->paintingWidget();
    m_cd = mgr()->curveData(1);
}

void TestGraph::cleanup()
{
    delete m_curve;
    m_curve = nullptr;
}

void TestGraph::containerBasics()
{
    QCOMPARE(m_curve->size(), QSize(923, 180));
    QCOMPARE(m_graph->pos(), QPoint(0, 0));
    QCOMPARE(m_graph->size(), QSize(923, 167));
    QCOMPARE(m_curve->focusedBand(), 1);
    emit m_curve->evt_ConfigLightChanged(7, false);
    QCOMPARE(m_curve->focusedBand(), 1);
    emit m_curve->evt_ConfigLightChanged(2050, true);
    QCOMPARE(m_curve->focusedBand(), 2050);

    // The shipped slot is empty: the container paints no background.
    m_curve->updateBackground();
    QImage img(m_curve->size(), QImage::Format_ARGB32);
    img.fill(Qt::red);
    m_curve->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    QCOMPARE(img.pixelColor(5, 175), QColor(Qt::red));
    QCOMPARE(img.pixelColor(400, 2), QColor(Qt::red));
}

void TestGraph::markersAndBoxes()
{
    QCOMPARE(m_graph->markers().size(), 33);
    PushButtonEQ* band = m_graph->marker(1);
    PushButtonEQ* h = m_graph->marker(BAND_KEY_HPF);
    PushButtonEQ* l = m_graph->marker(BAND_KEY_LPF);
    QCOMPARE(band->text(), QStringLiteral("1"));
    QCOMPARE(m_graph->marker(31)->text(), QStringLiteral("31"));
    QCOMPARE(band->size(), QSize(18, 16));
    QCOMPARE(h->text(), QStringLiteral("H"));
    QCOMPARE(l->text(), QStringLiteral("L"));
    QCOMPARE(h->size(), QSize(16, 16));
    QCOMPARE(band->band(), m_cd->bandPoint(1));

    QCOMPARE(band->minX(), 50);
    QCOMPARE(band->maxX(), 884);
    QCOMPARE(band->minY(), -4);
    QCOMPARE(band->maxY(), 144);
    QCOMPARE(h->minY(), 89);
    QCOMPARE(h->maxY(), 89);
    QCOMPARE(l->minY(), 109);
    // Band 18 (1 kHz, 0 dB) sits centred on its line; H centred on -3 dB.
    QCOMPARE(m_graph->marker(18)->pos(), QPoint(532 - 9, 80 - 8));
    QCOMPARE(h->pos(), QPoint(59 - 8, 89));

    mgr()->updateBand(1, BAND_KEY_HPF, crossoverBand(EQ_HPF_12, 80));
    mgr()->updateBand(1, BAND_KEY_LPF, crossoverBand(EQ_LPF_12, 3500));
    const int x80 = int(m_cd->hzToX(80)), x3500 = int(m_cd->hzToX(3500));
    m_cd->updateCrossoverMarkerBounds();
    QCOMPARE(h->minX(), 59 - 8);
    QCOMPARE(h->maxX(), x3500 - 8);
    QCOMPARE(l->minX(), x80 - 8);
    QCOMPARE(l->maxX(), 893 - 7);
    m_graph->buildGrid();
    QCOMPARE(h->minX(), x80 - 8);
    QCOMPARE(h->maxX(), x3500 - 7);
    QCOMPARE(l->minX(), x80 - 8);
    QCOMPARE(l->maxX(), x3500 - 7);
}

void TestGraph::bandDragClampsToBox()
{
    PushButtonEQ* m = m_graph->marker(5);  // 50 Hz, 0 dB
    QSignalSpy clicked(m_graph, &WidgetOnPainting::evt_EQButtonClick);
    QSignalSpy changed(m_graph, &WidgetOnPainting::evt_CurveChanged);
    const QPoint start = pressCentre(m);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 5);
    QCOMPARE(changed.count(), 0);  // the press moves nothing
    moveGlobal(m, start + QPoint(0, -500));
    QCOMPARE(m->y(), -4);
    QCOMPARE(mgr()->bandInfo(1, 5)->gain, 12.f);
    QCOMPARE(mgr()->bandInfo(1, 5)->freq, 50.f);
    moveGlobal(m, start + QPoint(5000, 5000));
    QCOMPARE(m->pos(), QPoint(884, 144));
    QCOMPARE(mgr()->bandInfo(1, 5)->freq, 20000.f);
    QCOMPARE(mgr()->bandInfo(1, 5)->gain, -12.f);
    releaseAt(m);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m_graph->selectedMarker(), m);
    QVERIFY(m_graph->infoGroup()->label()->isVisible());
    // Without a press a move does nothing.
    moveGlobal(m, start);
    QCOMPARE(m->pos(), QPoint(884, 144));

    // A box whose lower bound exceeds its upper one leaves the marker at the
    // upper bound: the lower is applied first.
    m->setDragBox(300, 200, 50, 40);
    dragBy(m, QPoint(-3, 3));
    QCOMPARE(m->pos(), QPoint(200, 40));
}

void TestGraph::bandDragUpdatesLinkedChannels()
{
    mgr()->setLinkGroup(1, 1);
    mgr()->setLinkGroup(4, 1);
    dragBy(m_graph->marker(9), QPoint(0, -20));
    QVERIFY(mgr()->bandInfo(1, 9)->gain > 2);
    QCOMPARE(mgr()->bandInfo(4, 9)->gain, mgr()->bandInfo(1, 9)->gain);
    QCOMPARE(mgr()->bandInfo(2, 9)->gain, 0.f);
    mgr()->clearLinkGroups();
}

void TestGraph::graphicEqDragKeepsFrequency()
{
    m_graph->setGraphicEqMode(true);
    QVERIFY(!m_graph->infoGroup()->leftButton()->isEnabled());
    QVERIFY(!m_graph->marker(BAND_KEY_HPF)->isVerticalOnly());
    PushButtonEQ* m = m_graph->marker(3);  // 31.5 Hz: not on a grid line
    const int x = m->x();
    dragBy(m, QPoint(137, -30));
    QCOMPARE(m->x(), x);
    QCOMPARE(mgr()->bandInfo(1, 3)->freq, 31.5f);
    QVERIFY(mgr()->bandInfo(1, 3)->gain > 4);
    m_graph->setGraphicEqMode(false);
    QVERIFY(m_graph->infoGroup()->leftButton()->isEnabled());
}

void TestGraph::crossoverConflicts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<float>("hp");
    QTest::addColumn<float>("lp");
    QTest::addColumn<int>("dx");
    QTest::addColumn<float>("expected");  // stored frequency of the dragged band
    QTest::newRow("H onto the low pass stops 1 Hz below") << int(BAND_KEY_HPF) << 300.f << 2000.f << 600 << 1999.f;
    QTest::newRow("L onto the high pass stops 1 Hz above") << int(BAND_KEY_LPF) << 300.f << 2000.f << -600 << 301.f;
    QTest::newRow("H far left is clamped to 20 Hz") << int(BAND_KEY_HPF) << 30.f << 2000.f << -600 << 20.f;
    QTest::newRow("L far right is clamped to 20 kHz") << int(BAND_KEY_LPF) << 300.f << 19990.f << 600 << 20000.f;
}

void TestGraph::crossoverConflicts()
{
    QFETCH(int, key);
    QFETCH(float, hp);
    QFETCH(float, lp);
    QFETCH(int, dx);
    QFETCH(float, expected);
    mgr()->updateBand(1, BAND_KEY_HPF, crossoverBand(EQ_HPF_24, hp));
    mgr()->updateBand(1, BAND_KEY_LPF, crossoverBand(EQ_LPF_24, lp));
    emit m_curve->evt_ByPass_H_L_Freq(0, 1, hp);
    emit m_curve->evt_ByPass_H_L_Freq(1, 1, lp);
    emit m_curve->evt_ConfigPFChanged(BAND_KEY_HPF);
    emit m_curve->evt_ConfigPFChanged(BAND_KEY_LPF);
    m_graph->buildGrid();
    PushButtonEQ* m = m_graph->marker(key);
    QSignalSpy pf(m_graph, &WidgetOnPainting::evt_CurvePFChanged);
    // Two steps: the first widens the box that a grid rebuild narrowed.
    const QPoint start = pressCentre(m);
    moveGlobal(m, start + QPoint(dx / 2, 0));
    moveGlobal(m, start + QPoint(dx, 0));
    releaseAt(m);
    QCOMPARE(mgr()->bandInfo(1, key)->freq, expected);
    QCOMPARE(mgr()->bandInfo(1, key)->gain, 0.f);
    QCOMPARE(pf.count(), 2);
    QCOMPARE(pf.at(0).at(0).toInt(), key);
    QVERIFY(mgr()->bandInfo(1, BAND_KEY_HPF)->freq <= mgr()->bandInfo(1, BAND_KEY_LPF)->freq);
    if (key == BAND_KEY_HPF && expected == 1999.f)
        QCOMPARE(m->maxX(), int(m_cd->hzToX(1999) - 8 + 1));
}

void TestGraph::crossoverFloors_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("highRange");
    QTest::addColumn<float>("floor");
    QTest::newRow("channel 17 stops at 20 Hz like the others") << 17 << false << 20.f;
    QTest::newRow("a high-range output stops at its floor") << 2 << true << 1000.f;
    QTest::newRow("a full-range output stops at 20 Hz") << 2 << false << 20.f;
}

void TestGraph::crossoverFloors()
{
    QFETCH(int, channel);
    QFETCH(bool, highRange);
    QFETCH(float, floor);
    if (highRange)
        ChannelFreqTypeIndex[channel - 1] = kFreqTypeIndexHigh;
    mgr()->updateBand(channel, BAND_KEY_HPF, crossoverBand(EQ_HPF_12, 2200));
    WidgetCurve curve(channel);
    curve.show();
    WidgetOnPainting* g = curve.paintingWidget();
    PushButtonEQ* h = g->marker(BAND_KEY_HPF);
    const QPoint start = pressCentre(h);
    moveGlobal(h, start + QPoint(-2, 0));
    const int x20 = int(g->model()->hzToX(20) - 8);
    QCOMPARE(h->minX(), highRange ? int(g->model()->hzToX(1000) - 8) : x20);
    moveGlobal(h, start + QPoint(-900, 0));
    moveGlobal(h, start + QPoint(-901, 0));
    releaseAt(h);
    QCOMPARE(mgr()->bandInfo(channel, BAND_KEY_HPF)->freq, floor);
    QVERIFY(h->x() >= x20);
}

void TestGraph::qArrows()
{
    InfoShowGroup* group = m_graph->infoGroup();
    PushButtonEQ* m = m_graph->marker(18);
    m->move(400, 60);
    group->selectMarker(m, true);
    PushButtonQ* left = group->leftButton();
    PushButtonQ* right = group->rightButton();
    QCOMPARE(left->minX(), 316);
    QCOMPARE(left->maxX(), 381);
    QCOMPARE(right->minX(), 424);
    QCOMPARE(right->maxX(), 489);
    QCOMPARE(left->pos(), QPoint(333, 60));
    QCOMPARE(right->pos(), QPoint(471, 60));

    QSignalSpy click(m_graph, &WidgetOnPainting::evt_EQButtonClick);
    QSignalSpy changed(m_graph, &WidgetOnPainting::evt_CurveChanged);
    const QPoint start = pressCentre(left);
    QCOMPARE(click.count(), 1);
    QCOMPARE(click.at(0).at(0).toInt(), 18);
    QCOMPARE(changed.count(), 0);
    moveGlobal(left, start + QPoint(200, 40));  // to the inner end, vertical ignored
    QCOMPARE(left->pos(), QPoint(381, 60));
    QCOMPARE(mgr()->bandInfo(1, 18)->q, 15.f);
    QCOMPARE(right->x(), 424);
    moveGlobal(left, start + QPoint(-200, 0));
    QCOMPARE(mgr()->bandInfo(1, 18)->q, 0.4f);
    QCOMPARE(right->x(), 489);
    moveGlobal(left, QPoint(left->mapToGlobal(centreOf(left)).x() + 1, start.y()));
    QVERIFY(std::fabs(mgr()->bandInfo(1, 18)->q - (0.4f + 14.6f / 65)) < 1e-4f);
    releaseAt(left);

    const QPoint rs = pressCentre(right);
    moveGlobal(right, rs + QPoint(-300, 0));
    QCOMPARE(mgr()->bandInfo(1, 18)->q, 15.f);
    QCOMPARE(left->x(), 381);
    releaseAt(right);
    QVERIFY(group->label()->text().endsWith("Q:15.0"));

    // A selected marker gets its arrows again, with the same ranges, after a
    // grid rebuild.
    QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, centreOf(m));
    QCOMPARE(m_graph->selectedMarker(), m);
    m_graph->buildGrid();
    QCOMPARE(m->pos(), QPoint(532 - 9, 80 - 8));
    QCOMPARE(left->maxX() - left->minX(), 65);
    QCOMPARE(left->maxX(), m->x() - 13 - 6);
}

// The markers and arrows the read-out covers; none.
static QStringList coveredBy(WidgetOnPainting* graph)
{
    const QRect label = graph->infoGroup()->label()->geometry();
    QStringList covered;
    for (PushButton* b : graph->findChildren<PushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->isHidden() && b->geometry().intersects(label))
            covered << QString("%1 at %2,%3").arg(b->text().isEmpty() ? QString("arrow") : b->text())
                           .arg(b->x()).arg(b->y());
    return covered;
}

// Beside its marker on the side its gain gives, unless markers stand there:
// the others of a flat curve stand in the 0 dB row.
void TestGraph::readOut_data()
{
    QTest::addColumn<float>("gain");
    QTest::addColumn<bool>("below");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative: the row above, so below") << -3.5f << true << 0 << "F:1000Hz. G:-3.5dB. Q:4.3";
    QTest::newRow("0.04 shows 0.0, above") << 0.04f << false << 0 << "F:1000Hz. G:0.0dB. Q:4.3";
    // The marker stands a pixel above the row: the text goes a pixel lower.
    QTest::newRow("0.05 shows 0.1, below the row") << 0.05f << true << 1 << "F:1000Hz. G:0.1dB. Q:4.3";
    QTest::newRow("positive: the row below, so above") << 3.5f << false << 0 << "F:1000Hz. G:3.5dB. Q:4.3";
}

void TestGraph::readOut()
{
    QFETCH(float, gain);
    QFETCH(bool, below);
    QFETCH(int, gap);
    QFETCH(QString, text);
    mgr()->updateBand(1, 18, peakBand(1000, gain));
    emit m_curve->evt_ConfigChanged(18);
    Label* label = m_graph->infoGroup()->label();
    PushButtonEQ* m = m_graph->marker(18);
    QCOMPARE(label->text(), text);
    QVERIFY(label->isVisible());
    QCOMPARE(coveredBy(m_graph), QStringList());
    QCOMPARE(label->y(), below ? m->y() + m->height() + gap : m->y() - label->height() - gap);
    QCOMPARE(label->x(), m->x() + m->width() / 2 - label->width() / 2);
}

// Centred on a marker at either end of the plot, the text would run past the
// graph's edge: it slides inside and still spans the marker's centre.
void TestGraph::readOutInsideGraph_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<float>("freq");
    QTest::addColumn<float>("gain");
    QTest::addColumn<bool>("below");
    QTest::newRow("right edge, above") << 31 << 20000.f << 0.f << false;
    QTest::newRow("right edge, raised: the row below, so above") << 31 << 20000.f << 3.f << false;
    QTest::newRow("left edge, lowered: the row above, so below") << 1 << 20.f << -3.f << true;
}

void TestGraph::readOutInsideGraph()
{
    QFETCH(int, band);
    QFETCH(float, freq);
    QFETCH(float, gain);
    QFETCH(bool, below);
    mgr()->updateBand(1, band, peakBand(freq, gain));
    emit m_curve->evt_ConfigChanged(band);
    Label* label = m_graph->infoGroup()->label();
    PushButtonEQ* m = m_graph->marker(band);
    QVERIFY(label->isVisible());
    QVERIFY2(m_graph->rect().contains(label->geometry()), qPrintable(QString("%1,%2 %3x%4 in %5 wide")
        .arg(label->x()).arg(label->y()).arg(label->width()).arg(label->height()).arg(m_graph->width())));
    QCOMPARE(label->width(), label->sizeHint().width());  // not cut to fit
    const int centre = m->x() + m->width() / 2;
    QVERIFY(label->x() <= centre && centre < label->x() + label->width());
    QCOMPARE(coveredBy(m_graph), QStringList());
    QCOMPARE(label->y(), below ? m->y() + m->height() : m->y() - label->height());
}

// Wherever a band stands among raised and lowered neighbours, its read-out
// covers no marker and no arrow.
void TestGraph::readOutCoversNothing_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<float>("gain");
    for (int band : {1, 4, 15, 18, 22, 28, 31})
        for (float gain : {-12.f, -6.f, -3.5f, -0.5f, 0.f, 0.5f, 3.5f, 6.f, 12.f})
            QTest::newRow(qPrintable(QString("band %1 at %2 dB").arg(band).arg(gain))) << band << gain;
}

void TestGraph::readOutCoversNothing()
{
    QFETCH(int, band);
    QFETCH(float, gain);
    // Every third band raised, every fifth lowered.
    for (int k = 1; k <= 31; ++k) {
        CurveInfo b = *mgr()->bandInfo(1, k);
        b.gain = k % 3 == 0 ? 4.5f : (k % 5 == 0 ? -4.5f : 0.f);
        mgr()->updateBand(1, k, b);
        emit m_curve->evt_ConfigChanged(k);
    }
    CurveInfo b = *mgr()->bandInfo(1, band);
    b.gain = gain;
    mgr()->updateBand(1, band, b);
    emit m_curve->evt_ConfigChanged(band);
    QVERIFY(m_graph->infoGroup()->label()->isVisible());
    QCOMPARE(coveredBy(m_graph), QStringList());
    QVERIFY(m_graph->rect().contains(m_graph->infoGroup()->label()->geometry()));
}

// A graph on a hidden page of a shown window takes the text at once and its
// place when the page is shown.
void TestGraph::readOutOfHiddenPage()
{
    QWidget window;
    window.resize(1000, 300);
    auto* page = new QWidget(&window);
    auto* curve = new WidgetCurve(2, page);
    window.show();
    page->hide();
    mgr()->updateBand(2, 5, peakBand(2000, -4.0f));
    emit curve->evt_ConfigChanged(5);
    Label* label = curve->paintingWidget()->infoGroup()->label();
    QCOMPARE(label->text(), QString("F:2000Hz. G:-4.0dB. Q:4.3"));
    page->show();
    PushButtonEQ* m = curve->paintingWidget()->marker(5);
    QVERIFY(label->isVisible());
    QCOMPARE(label->width(), label->sizeHint().width());
    // Below: the 0 dB row of the others is above.
    QCOMPARE(label->y(), m->y() + m->height());
    QCOMPARE(label->x(), m->x() + m->width() / 2 - label->width() / 2);
}

// Held, the read-out ends as the reports unheld leave it: where the last one
// puts it, fitted to its text when any report brought another text (the
// graph's relayout may have sized the label since), and a hide while held
// comes after the reports before it.
void TestGraph::readOutHeld_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("reports");  // band keys; 9999 hides
    QList<int> all;
    for (int k = 1; k <= 31; ++k)
        all << k;
    QTest::newRow("every band") << 25 << all;
    QTest::newRow("every band, from the last") << 31 << all;
    QTest::newRow("the last band again") << 31 << QList<int>{31};
    QTest::newRow("then hidden") << 25 << QList<int>{4, 18, 9999};
    QTest::newRow("hidden, then a band") << 25 << QList<int>{4, 9999, 18};
}

void TestGraph::readOutHeld()
{
    QFETCH(int, start);
    QFETCH(QList<int>, reports);
    for (int k = 1; k <= 31; ++k)
        mgr()->updateBand(1, k, peakBand(40.0f * k, k % 2 ? -2.0f - k / 10.0f : 1.5f + k / 10.0f));
    InfoShowGroup* group = m_graph->infoGroup();
    Label* label = group->label();
    auto state = [&]() {
        return QList<QVariant>{label->text(), label->geometry(), label->isVisible(),
                               group->leftButton()->geometry(), group->rightButton()->geometry(),
                               group->leftButton()->isVisible(), group->leftButton()->minX(),
                               group->rightButton()->maxX(),
                               QVariant::fromValue(static_cast<void*>(group->selectedMarker()))};
    };
    // From a read-out on band start, laid out, then given another size.
    auto begin = [&]() {
        emit m_curve->evt_ConfigChanged(start);
        label->resize(label->sizeHint() * 1.5);
    };
    auto report = [&]() {
        for (int k : reports)
            emit m_curve->evt_ConfigChanged(k);
    };
    begin();
    report();
    const QList<QVariant> unheld = state();
    begin();
    const QList<QVariant> before = state();
    group->holdPlacement();
    group->holdPlacement();
    report();
    group->releasePlacement();
    if (!reports.contains(9999))
        QCOMPARE(state().mid(0, 8), before.mid(0, 8));  // still held by the outer hold
    group->releasePlacement();
    QCOMPARE(state(), unheld);
}

void TestGraph::panelSlots()
{
    InfoShowGroup* group = m_graph->infoGroup();
    for (int k = 1; k <= 31; ++k)
        emit m_curve->evt_ConfigChanged(k);
    QCOMPARE(group->selectedMarker(), m_graph->marker(31));
    emit m_curve->evt_ConfigChanged(9999);
    QVERIFY(!group->label()->isVisible());
    QCOMPARE(m_graph->marker(31)->pos(), QPoint(int(m_cd->hzToX(20000)) - 9, 72));

    PushButtonEQ* five = m_graph->marker(5);
    auto shownFor = [group](PushButtonEQ* m) {
        return group->selectedMarker() == m && group->label()->isVisible() && group->leftButton()->isVisible()
            && group->rightButton()->isVisible() && group->leftButton()->y() == m->y()
            && group->label()->text().startsWith(QString("F:%1Hz").arg(double(m->band()->curveInfo()->freq), 0, 'f', 0));
    };
    emit m_curve->evt_ConfigLightChanged(5, true);
    QVERIFY(five->isHighlighted());
    QVERIFY(shownFor(five));
    // Released, the light goes and band 5 stays selected, read-out and arrows shown.
    emit m_curve->evt_ConfigLightChanged(5, false);
    QVERIFY(!five->isHighlighted());
    QVERIFY(shownFor(five));
    emit m_curve->evt_ConfigLightChanged(BAND_KEY_LPF, true);
    QVERIFY(!group->label()->isVisible());
    QVERIFY(!group->leftButton()->isVisible() && !group->rightButton()->isVisible());
    // The hide keeps the selection: placed again (as a resize does), band 5 is back.
    group->updatePosition();
    QVERIFY(shownFor(five));
    // So does the next grid rebuild for the clicked marker.
    PushButtonEQ* seven = m_graph->marker(7);
    QTest::mouseClick(seven, Qt::LeftButton, Qt::NoModifier, centreOf(seven));
    emit m_curve->evt_ConfigChanged(9999);
    QVERIFY(!group->label()->isVisible());
    m_graph->buildGrid();
    QVERIFY(shownFor(seven));
    // Reports of every band, held as a record's are, move the selection to
    // the last band, then hide it. The hide keeps that selection too: placed
    // again (a resize), and after a grid rebuild, band 31 is shown with its
    // own values.
    group->holdPlacement();
    for (int k = 1; k <= 31; ++k)
        emit m_curve->evt_ConfigChanged(k);
    emit m_curve->evt_ConfigChanged(9999);
    group->releasePlacement();
    PushButtonEQ* last = m_graph->marker(31);
    QCOMPARE(group->selectedMarker(), last);
    QVERIFY(!group->label()->isVisible() && !group->leftButton()->isVisible() && !group->rightButton()->isVisible());
    const CurveInfo* lastBand = last->band()->curveInfo();
    const QString lastText = QString("F:%1Hz. G:%2dB. Q:%3")
                                 .arg(double(lastBand->freq), 0, 'f', 0)
                                 .arg(double(lastBand->gain), 0, 'f', 1)
                                 .arg(double(lastBand->q), 0, 'f', 1);
    group->updatePosition();
    QVERIFY(shownFor(last));
    QCOMPARE(group->label()->text(), lastText);
    emit m_curve->evt_ConfigChanged(9999);
    QVERIFY(!group->label()->isVisible());
    m_graph->buildGrid();
    QVERIFY(shownFor(last));
    QCOMPARE(group->label()->text(), lastText);

    emit m_curve->evt_PEQPASSChanged(1);
    QVERIFY(m_graph->eqPassShown());
    emit m_curve->evt_PEQPASSChanged(2);
    QVERIFY(m_graph->eqPassShown());
    emit m_curve->evt_PEQPASSChanged(0);
    QVERIFY(!m_graph->eqPassShown());

    emit m_curve->evt_ByPass_H_L_Freq(0, 0, 400);
    QCOMPARE(m_graph->hpfFreq(), 20.f);
    emit m_curve->evt_ByPass_H_L_Freq(0, 1, 400);
    emit m_curve->evt_ByPass_H_L_Freq(1, 1, 9000);
    QCOMPARE(m_graph->hpfFreq(), 400.f);
    QCOMPARE(m_graph->lpfFreq(), 9000.f);
}

// The lit look is a property the graph's one sheet selects on: each change
// must be drawn, back and forth.
void TestGraph::markerLitLook_data()
{
    QTest::addColumn<QString>("steps");  // lit states set in turn
    QTest::addColumn<bool>("lit");
    QTest::newRow("never lit") << "" << false;
    QTest::newRow("lit") << "1" << true;
    QTest::newRow("lit, then not") << "1 0" << false;
    QTest::newRow("lit again") << "1 0 1" << true;
    QTest::newRow("lit twice") << "1 1" << true;
}

void TestGraph::markerLitLook()
{
    QFETCH(QString, steps);
    QFETCH(bool, lit);
    PushButtonEQ* five = m_graph->marker(5);
    QVERIFY(five->styleSheet().isEmpty());
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        emit m_curve->evt_ConfigLightChanged(5, step == "1");
        QCoreApplication::processEvents();
    }
    QCOMPARE(five->isHighlighted(), lit);
    // Inside the border, beside the number: the fill.
    const QImage img = five->grab().toImage();
    const QColor fill = img.pixelColor(2, img.height() / 2);
    const QColor accent(0x22, 0x95, 0xFF);
    const int off = std::abs(fill.red() - accent.red()) + std::abs(fill.green() - accent.green())
                    + std::abs(fill.blue() - accent.blue());
    QVERIFY2((off < 30) == lit, qPrintable(fill.name()));
    // Another marker keeps the plain look.
    const QImage other = m_graph->marker(6)->grab().toImage();
    QVERIFY(other.pixelColor(2, other.height() / 2).blue() < 120);
}

void TestGraph::inputViewAndLanguage()
{
    m_curve->setInputAndOutput(true);
    for (int k = 1; k <= 31; ++k)
        QCOMPARE(m_graph->marker(k)->isVisible(), k <= 10);
    QVERIFY(m_graph->marker(BAND_KEY_LPF)->isVisible());
    QVERIFY(m_graph->marker(BAND_KEY_HPF)->isVisible());
    m_curve->setInputAndOutput(false);
    for (PushButtonEQ* m : m_graph->markers())
        QVERIFY(m->isVisible());

    m_graph->setLanguage(2);
    QCOMPARE(m_cd->frequencyGrid().at(31)->label, QString::fromUtf8("20кГц"));
    m_graph->setLanguage(1);
    QCOMPARE(m_cd->frequencyGrid().at(31)->label, QString::fromUtf8("20кГц"));
    m_graph->setLanguage(0);
    QCOMPARE(m_cd->frequencyGrid().at(31)->label, QStringLiteral("20KHz"));
}

void TestGraph::levelLabelsFitTheirMargin_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("language");
    // The graph's widths in a 1200 and an 1800 wide window; its label font is
    // the same number of points up to 134 dpi, so that more pixels there.
    for (int width : {923, 1384})
        for (int dpi : {96, 120, 134})
            for (int language : {0, 2})
                QTest::addRow("%d wide, %d dpi, %s", width, dpi, language ? "Russian" : "English")
                    << width << dpi << language;
}

// Every level label ends before the plot's left line and stays an eighth of
// the graph's left margin (4 px in a 1200 wide window) clear of its edge.
void TestGraph::levelLabelsFitTheirMargin()
{
    QFETCH(int, width);
    QFETCH(int, dpi);
    QFETCH(int, language);
    m_graph->resize(width, width * 167 / 923);
    m_graph->setLanguage(language);
    QImage img(m_graph->size(), QImage::Format_ARGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::black);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(width * 8 / 996);
    font.setWeight(QFont::Light);
    mgr()->drawGrid(&img, 1, Qt::black, font, Qt::white);
    const int plotLeft = m_cd->left();
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < plotLeft; ++x)
            if (qGray(img.pixel(x, y)) > 40)
                ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isNull());
    const QString where = QString("labels from x %1 to %2, plot from x %3").arg(ink.left()).arg(ink.right()).arg(plotLeft);
    QVERIFY2(ink.left() >= plotLeft / 8, qPrintable(where));
    QVERIFY2(ink.right() < plotLeft - 1, qPrintable(where));
}

void TestGraph::paintedCurve()
{
    // The defaults: flat except the crossovers' edges, on the 0 dB line (y 80).
    const QColor own = QColor::fromRgb(ChannelColorValues[1]);
    QImage img = renderGraph(m_graph);
    QVERIFY(columnHasColour(img, 532, 79, 81, own));
    QVERIFY(!columnHasColour(img, 532, 5, 76, own));
    QVERIFY(columnHasColour(img, 532, 20, 60, ThemeColors::gridColor, 10));

    // Two +9 dB bands on 1 kHz sum to 18 dB: clamped to the +12 dB edge,
    // which lies on the clip's border, so the column shows no curve; the
    // flanks enter the plot from that edge.
    mgr()->updateBand(1, 17, peakBand(1000, 9));
    mgr()->updateBand(1, 18, peakBand(1000, 9));
    img = renderGraph(m_graph);
    QVERIFY(!columnHasColour(img, 532, 0, 166, own));
    bool flank = false;
    for (int x = 500; x < 564; ++x)
        flank = flank || columnHasColour(img, x, 5, 7, own);
    QVERIFY(flank);
    for (int x = 0; x < img.width(); ++x)
        QVERIFY(!columnHasColour(img, x, 0, 4, own));
    // A high pass's zero is clamped to the -12 dB edge, also clipped away.
    mgr()->updateBand(1, BAND_KEY_HPF, crossoverBand(EQ_HPF_12, 400));
    img = renderGraph(m_graph);
    const EQPointInfo* hp = m_cd->bandPoint(BAND_KEY_HPF);
    const int centre = hp->nearestPointIndex(400);
    QVERIFY(!columnHasColour(img, int(hp->point(centre - 116)->x), 0, 166, own));
    QVERIFY(columnHasColour(img, int(hp->point(centre)->x), 95, 99, own));  // -3 dB

    // The EQ-pass notice: in channel 1's colour over the middle of the plot,
    // above the 0 dB line, and gone again when hidden.
    m_graph->setEqPassShown(true);
    const QImage withNotice = renderGraph(m_graph);
    m_graph->setEqPassShown(false);
    img = renderGraph(m_graph);
    int inColour = 0;
    QRect notice;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (withNotice.pixel(x, y) != img.pixel(x, y)) {
                notice |= QRect(x, y, 1, 1);
                inColour += columnHasColour(withNotice, x, y, y, QColor(0x24, 0x5A, 0x10), 30) ? 1 : 0;
            }
    QVERIFY(inColour > 20);
    QVERIFY2(notice.left() > 300 && notice.right() < 650 && notice.bottom() < 76,
             qPrintable(QString("notice at %1, %2, %3 x %4").arg(notice.x()).arg(notice.y()).arg(notice.width())
                            .arg(notice.height())));
}

void TestGraph::overlayColours()
{
    // Channels 3 and 5 with their own grids, as the main window builds them.
    WidgetCurve three(3), five(5);
    mgr()->updateBand(1, 18, peakBand(1000, 3));
    mgr()->updateBand(3, 8, peakBand(100, 6));
    mgr()->updateBand(5, 25, peakBand(5000, -6));
    OverlayChannelList = {3, 5};
    const QImage img = renderGraph(m_graph);
    const QColor c1 = QColor::fromRgb(ChannelColorValues[1]);
    const QColor c3 = QColor::fromRgb(ChannelColorValues[3]);
    const QColor c5 = QColor::fromRgb(ChannelColorValues[5]);
    const int x100 = int(m_cd->hzToX(100));
    const int x5k = int(m_cd->hzToX(5000));
    const int y6 = int(m_cd->dbToY(6));
    const int ym6 = int(m_cd->dbToY(-6));
    QVERIFY(columnHasColour(img, x100, y6 - 1, y6 + 1, c3));
    QVERIFY(columnHasColour(img, x5k, ym6 - 1, ym6 + 1, c5));
    const int x1k = int(m_cd->hzToX(1000));
    const int y3 = int(m_cd->dbToY(3));
    QVERIFY(columnHasColour(img, x1k, y3 - 1, y3 + 1, c1));
    // Unfilled: below the overlay peak lies the page background.
    QCOMPARE(img.pixelColor(x100 + 1, y6 + 8), QColor(12, 16, 27));
    OverlayChannelList.clear();
}

QTEST_MAIN(TestGraph)
#include "test_graph.moc"
