// Plot geometry, grid and conversions at the graph's 923 x 167 size, and the
// channel model's curve points and summed levels.
#include "EqChannelFixture.h"

#include "eq/BandResponse.h"
#include "eq/CoordinatePointInfo.h"
#include "eq/CurveData.h"
#include "eq/CurveGrid.h"
#include "eq/EQPointInfo.h"

#include <QtTest>

#include <cmath>

namespace {

// Uses the same keys and kinds as createDefaultChannel, but on a CurveData of the test's own and
// without giving the bands any record. The channel therefore starts flat.
void addChannelBands(CurveData& cd)
{
    cd.addBand(BAND_KEY_LPF, BAND_KIND_LPF);
    cd.addBand(BAND_KEY_HPF, BAND_KIND_HPF);
    for (int k = 1; k <= 31; ++k)
        cd.addBand(k, BAND_KIND_EQ);
}


}  // namespace

// Every test works on a fresh CurveData with its grid already built. Tests that need curve points
// add the bands first and then call initCurvePoints, which takes the positions and frequencies
// from that grid.
class TestCurveGeometry : public QObject {
    Q_OBJECT
private slots:
    void init();
    void geometryAndGrid();
    void conversions_data();
    void conversions();
    void russianLabels();
    void curvePoints();
    void summedCurve();
    void resizeKeepsShape();
    void rebuildKeepsAGridBuiltSo_data();
    void rebuildKeepsAGridBuiltSo();

private:
    // A plain pointer to the object that m_owner holds; it is set anew in init and must not be
    // deleted.
    CurveData* m_cd = nullptr;
    QScopedPointer<CurveData> m_owner;
};

// QTest calls init before each test function and each data row. Resetting the owner deletes the
// previous model, so no grid or band carries over.
void TestCurveGeometry::init()
{
    m_owner.reset(new CurveData(1));
    m_cd = m_owner.data();
    buildCurveGrid(m_cd, 923, 167, GridLabels::English);
}

// With these margins the plot covers x from 32 to 920 (32 + 888) and y from 4 to 152 (4 + 148).
// The expected values in conversions_data follow from these edges.
void TestCurveGeometry::geometryAndGrid()
{
    QCOMPARE(m_cd->top(), 4);
    QCOMPARE(m_cd->bottom(), 13);
    QCOMPARE(m_cd->left(), 32);
    QCOMPARE(m_cd->right(), 0);
    QCOMPARE(m_cd->plotWidth(), 888);
    QCOMPARE(m_cd->plotHeight(), 148);
    QCOMPARE(m_cd->minHz(), 0);
    QCOMPARE(m_cd->maxHz(), 21000);
    QCOMPARE(m_cd->minDb(), -12);
    QCOMPARE(m_cd->maxDb(), 12);
    // The 33 frequency lines stand about 27.75 pixels apart (888 / 32) whatever their values in Hz
    // are. The pixels count from the left edge of the plot.
    const QList<int> xs = {0, 27, 55, 83, 111, 139, 166, 194, 222, 250, 278, 305, 333, 361, 389, 417, 444,
                           472, 500, 528, 556, 583, 611, 639, 667, 695, 722, 750, 778, 806, 834, 861, 888};
    // Level pixels count upwards from the bottom of the plot, starting at -12 dB. The 0 dB line at
    // 72 is therefore drawn at y = 152 - 72 = 80.
    const QList<int> ys = {0, 17, 35, 55, 72, 91, 110, 129, 148};
    QList<int> gotX, gotY;
    for (const CoordinatePointInfo* p : m_cd->frequencyGrid())
        gotX << p->pixel;
    for (const CoordinatePointInfo* p : m_cd->levelGrid())
        gotY << p->pixel;
    QCOMPARE(gotX, xs);
    QCOMPARE(gotY, ys);
    QCOMPARE(m_cd->frequencyGrid().at(18)->label, QStringLiteral("1K"));
    QCOMPARE(m_cd->frequencyGrid().at(31)->label, QStringLiteral("20KHz"));
    // An empty label belongs to a line that is in the grid but carries no text.
    QCOMPARE(m_cd->frequencyGrid().at(2)->label, QString());
    QCOMPARE(m_cd->levelGrid().at(0)->label, QStringLiteral("-12 dB"));
}

void TestCurveGeometry::conversions_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("arg");
    QTest::addColumn<double>("expected");  // NaN: not a number
    const double nan = std::nan("");
    QTest::newRow("xToHz 50 Hz line") << "xToHz" << 32.0 + 139 << 50.0;
    QTest::newRow("xToHz 628 Hz line") << "xToHz" << 32.0 + 444 << 628.0;
    QTest::newRow("xToHz right edge") << "xToHz" << 32.0 + 888 << 21000.0;
    QTest::newRow("xToHz left of plot") << "xToHz" << 31.0 << nan;
    QTest::newRow("xToHz right of plot") << "xToHz" << 921.0 << nan;
    // Between two lines the frequency runs straight: x 546 is pixel 514, half way from the 1000 Hz
    // line at 500 to the 1250 Hz line at 528, which gives 1125.
    QTest::newRow("xToHz linear between lines") << "xToHz" << 546.0 << 1125.0;
    QTest::newRow("xToHz boundary to lower pair") << "xToHz" << 32.0 + 500 << 1000.0;
    // The two conversions treat the right edge differently: xToHz still answers 21000 there, while
    // pixelToHz gives NaN at pixel 888.
    QTest::newRow("pixelToHz last pixel") << "pixelToHz" << 888.0 << nan;
    // Pixel 887 is 26 of the 27 pixels from the 20000 Hz line at 861 to the 21000 Hz line at 888.
    QTest::newRow("pixelToHz 887") << "pixelToHz" << 887.0 << 20000.0 + 1000.0 * 26 / 27;
    QTest::newRow("hzToX 20") << "hzToX" << 20.0 << 59.0;
    QTest::newRow("hzToX 1000") << "hzToX" << 1000.0 << 532.0;
    // Frequencies outside the range are held at the plot's edges, x 920 and x 32.
    QTest::newRow("hzToX above range") << "hzToX" << 25000.0 << 920.0;
    QTest::newRow("hzToX below range") << "hzToX" << -5.0 << 32.0;
    QTest::newRow("dbToY 0") << "dbToY" << 0.0 << 80.0;
    QTest::newRow("dbToY -12") << "dbToY" << -12.0 << 152.0;
    QTest::newRow("dbToY 12") << "dbToY" << 12.0 << 4.0;
    // Levels outside the range are not held at the edge but put one pixel beyond it: 153 below and
    // 3 above. The last two rows show that yToDb gives NaN for just these two positions.
    QTest::newRow("dbToY -13") << "dbToY" << -13.0 << 153.0;
    QTest::newRow("dbToY 13") << "dbToY" << 13.0 << 3.0;
    QTest::newRow("dbToY -3") << "dbToY" << -3.0 << 97.0;
    QTest::newRow("yToDb 80") << "yToDb" << 80.0 << 0.0;
    QTest::newRow("yToDb above plot") << "yToDb" << 3.0 << nan;
    QTest::newRow("yToDb below plot") << "yToDb" << 153.0 << nan;
}

void TestCurveGeometry::conversions()
{
    QFETCH(QString, op);
    QFETCH(double, arg);
    QFETCH(double, expected);
    float got = 0;
    if (op == "xToHz")
        got = m_cd->xToHz(int(arg));
    else if (op == "pixelToHz")
        got = m_cd->pixelToHz(int(arg));
    else if (op == "hzToX")
        got = m_cd->hzToX(float(arg));
    else if (op == "dbToY")
        got = m_cd->dbToY(float(arg));
    else
        got = m_cd->yToDb(int(arg));
    // NaN is unequal to everything, itself included, so the expected NaN needs a test of its own.
    if (std::isnan(expected))
        QVERIFY2(std::isnan(got), qPrintable(QString::number(double(got))));
    else
        QVERIFY2(std::fabs(got - expected) < 1e-3, qPrintable(QString::number(double(got), 'g', 9)));
}

void TestCurveGeometry::russianLabels()
{
    buildCurveGrid(m_cd, 923, 167, GridLabels::Russian);
    // The second build replaces the English lines instead of adding to them, so the counts stay at
    // 33 and 9.
    QCOMPARE(m_cd->frequencyGrid().size(), 33);
    QCOMPARE(m_cd->levelGrid().size(), 9);
    QCOMPARE(m_cd->frequencyGrid().at(18)->label, QString::fromUtf8("1к"));
    QCOMPARE(m_cd->frequencyGrid().at(31)->label, QString::fromUtf8("20кГц"));
    QCOMPARE(m_cd->levelGrid().at(8)->label, QString::fromUtf8("12 дБ"));
}

// Sixteen points fall on each interval of the grid. The 20 Hz line is number 1 and gives point 16,
// the 1000 Hz line is number 18 and gives 18 * 16 = 288, and the 20000 Hz line is number 31 and
// gives 496.
void TestCurveGeometry::curvePoints()
{
    addChannelBands(*m_cd);
    m_cd->initCurvePoints();
    EQPointInfo* b = m_cd->bandPoint(1);
    QCOMPARE(b->pointCount(), 512);
    QCOMPARE(b->point(0)->x, 32.f);
    QCOMPARE(b->point(0)->freq, 0.f);
    QCOMPARE(b->point(16)->freq, 20.f);
    QVERIFY(std::isnan(b->point(511)->freq));
    QCOMPARE(b->nearestPointIndex(1000), 288);
    QCOMPARE(b->nearestPointIndex(10000), 448);
    QCOMPARE(b->nearestPointIndex(20000), 496);
    QCOMPARE(b->nearestPointIndex(20601), 505);
    // At or above point 510 the band centres on 510.
    QCOMPARE(b->centreIndex(20990), 510);
}

void TestCurveGeometry::summedCurve()
{
    addChannelBands(*m_cd);
    m_cd->initCurvePoints();
    float x[kCurvePointCount], sum[kCurvePointCount];
    // No band has a record yet, so each one adds exactly 0.
    m_cd->summedCurve(x, sum);
    for (int i = 0; i < kCurvePointCount; ++i)
        QCOMPARE(sum[i], 0.f);

    // Two +9 dB peaks on one point reach the +12 dB limit; a high pass's
    // zero is drawn at the -12 dB limit; bypassed crossovers add nothing.
    m_cd->setBand(3, peakBand(1000, 9));
    m_cd->setBand(4, peakBand(1000, 9));
    m_cd->setBand(BAND_KEY_HPF, crossoverBand(EQ_HPF_12, 200, 0.72f));
    m_cd->setBand(BAND_KEY_LPF, crossoverBand(EQ_LPF_48, 20601, 0.5f));
    m_cd->summedCurve(x, sum);
    // The two peaks add up to 18 dB at point 288 and are cut to 12.
    QCOMPARE(sum[288], 12.f);
    const int hpCentre = m_cd->bandPoint(BAND_KEY_HPF)->nearestPointIndex(200);
    QCOMPARE(sum[hpCentre - 116], -12.f);  // template position 140: minus infinity
    QCOMPARE(sum[0], -12.f);
    // Point 500 lies just below the centre of the low pass, which 20601 Hz puts at point 505. If
    // the filter were not bypassed, the level here would be pulled well down.
    QVERIFY(std::fabs(sum[500]) < 0.01f);

    m_cd->setBand(32, peakBand(1000, 9));  // not a band of the channel
    m_cd->summedCurve(x, sum);
    QCOMPARE(sum[288], 12.f);
}

void TestCurveGeometry::resizeKeepsShape()
{
    addChannelBands(*m_cd);
    m_cd->initCurvePoints();
    m_cd->setBand(5, peakBand(1000, -6, 1));
    float x1[kCurvePointCount], s1[kCurvePointCount];
    m_cd->summedCurve(x1, s1);
    buildCurveGrid(m_cd, 1400, 240, GridLabels::English);
    // The points have to be set up again after the grid has changed, as their positions come from
    // it. The band is not given again: its stored record is enough to bring the levels back.
    m_cd->initCurvePoints();
    float x2[kCurvePointCount], s2[kCurvePointCount];
    m_cd->summedCurve(x2, s2);
    for (int i = 0; i < kCurvePointCount; ++i)
        QCOMPARE(s2[i], s1[i]);
    // The curve is stretched to the wider plot, while its levels, which go by point index and not
    // by pixel, stay equal.
    QVERIFY(x2[511] > x1[511] + 100);
    QCOMPARE(x2[0], float(m_cd->left()));
}

namespace {
// Every grid line as built: axis, pixel, label, value.
QStringList gridLines(const CurveData& cd)
{
    // Turns the grid into text, so that two grids can be compared in one go and a failure shows
    // the line that differs.
    QStringList out;
    for (const CoordinatePointInfo* p : cd.frequencyGrid())
        out << QString("f %1 %2 %3").arg(p->pixel).arg(p->label).arg(p->value);
    for (const CoordinatePointInfo* p : cd.levelGrid())
        out << QString("l %1 %2 %3").arg(p->pixel).arg(p->label).arg(p->value);
    out << QString("plot %1 %2 %3 %4").arg(cd.left()).arg(cd.top()).arg(cd.plotWidth()).arg(cd.plotHeight());
    return out;
}
}  // namespace

void TestCurveGeometry::rebuildKeepsAGridBuiltSo_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<bool>("touched");
    QTest::addColumn<bool>("rebuilt");
    QTest::newRow("same size and labels") << 923 << false << false << false;
    QTest::newRow("other width") << 1400 << false << false << true;
    QTest::newRow("other labels") << 923 << true << false << true;
    QTest::newRow("grid cleared since") << 923 << false << true << true;
}

// Building the grid again for what it was built for leaves it as it stands
// (nothing drawn from it need be drawn again); anything else builds anew.
void TestCurveGeometry::rebuildKeepsAGridBuiltSo()
{
    QFETCH(int, width);
    QFETCH(bool, russian);
    QFETCH(bool, touched);
    QFETCH(bool, rebuilt);
    // The grid is cleared before the revisions are read, so that a change made by clearing is not
    // counted as a rebuild.
    if (touched)
        m_cd->clearGrid();
    const quint64 grid = m_cd->gridRevision();
    const quint64 curve = m_cd->revision();
    const GridLabels labels = russian ? GridLabels::Russian : GridLabels::English;
    buildCurveGrid(m_cd, width, 167, labels);
    // Both revisions have to move on a rebuild and stand still without one.
    QCOMPARE(m_cd->gridRevision() != grid, rebuilt);
    QCOMPARE(m_cd->revision() != curve, rebuilt);
    // A grid built from nothing serves as the measure. It shows that a build that was skipped also
    // left the right lines in place.
    CurveData fresh(2);
    buildCurveGrid(&fresh, width, 167, labels);
    QCOMPARE(gridLines(*m_cd), gridLines(fresh));
}

QTEST_GUILESS_MAIN(TestCurveGeometry)
#include "test_curvegeometry.moc"
