// Band templates against levels derived independently from the written
// formulas: tests/eq/response_reference.py prints the table below (float32
// rounding emulated with struct, everything else in Python doubles).
#include "eq/BandResponse.h"
#include "eq/CurveInfo.h"
#include "eq/EQPointInfo.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Infinities are compared by sign, since subtracting two of them gives NaN and would fail. Finite
// levels may differ by 4e-6, scaled up with the level above 1 dB: about 0.0008 at -201 dB, but
// still 4e-6 at 0.2 dB.
bool closeToFloat(float actual, double expected)
{
    if (std::isinf(expected))
        return std::isinf(actual) && (actual < 0) == (expected < 0);
    return std::fabs(double(actual) - expected) <= 4e-6 * std::max(1.0, std::fabs(expected));
}

// A band with 512 points whose frequencies ascend, point 511 without one
// (as the channel model builds them).
void addPoints(EQPointInfo& band, float firstHz = 10, float stepHz = 10)
{
    // With the default arguments point i lies at 10 + 10 * i Hz. So 1000 Hz is point 99, and the
    // last point with a frequency, 510, lies at 5110 Hz. The tests below rely on these indexes.
    for (int i = 0; i < kCurvePointCount; ++i) {
        auto* p = new CurvePoint;
        p->freq = i == kCurvePointCount - 1 ? std::numeric_limits<float>::quiet_NaN()
                                            : firstHz + stepHz * i;
        band.addPoint(p);
    }
}

// Leaves kind and enabled as CurveInfo sets them; a test that depends on them fills them in
// itself.
CurveInfo band(int type, float freq, float gain, float q)
{
    CurveInfo info;
    info.filterType = type;
    info.freq = freq;
    info.gain = gain;
    info.q = q;
    return info;
}

}  // namespace

// Works on two levels. The first tests call computeBandResponse directly and state the centre
// index themselves; the later ones go through EQPointInfo, which finds the centre from the
// frequencies of its points and keeps the record and the levels.
class TestBandResponse : public QObject {
    Q_OBJECT
private slots:
    void referenceLevels_data();
    void referenceLevels();
    void flatBands_data();
    void flatBands();
    void bypassThresholds();
    void nearestPoint_data();
    void nearestPoint();
    void centreOutsidePoints();
    void frozenAndPointless();
    void sameRecordAfterReset();
};

// Each row names a filter, the point index it is centred on and one index whose level is checked.
// The centre is given apart from the frequency, so the same 1000 Hz peak can be asked for around
// point 256 or point 100.
void TestBandResponse::referenceLevels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("freq");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("expected");
    const double inf = std::numeric_limits<double>::infinity();
    struct Row { const char* label; int t; float f, g, q; int c, i; double v; };
    // The rows can be checked against each other. A peak has its full gain at the centre, a shelf
    // half of it: 3 dB for +6, -2 dB for -4. The steeper crossovers scale the 12 dB curve: -2.8533
    // doubled is -5.7067, and -3.0116 times 1.5 is -4.5174. The hpf6 rows pass a gain of 3, yet
    // the centre level is half of 20*log10(0.5), or -3.0103, so the gain has no part in it. Minus
    // infinity stands 116 points from the centre: 256 - 116 = 140 for the high pass, 300 + 116 =
    // 416 for the low pass.
    const Row rows[] = {
        {"peak+6q1", 0, 1000, 6, 1, 256, 256, 6.000000476837158},
        {"peak+6q1", 0, 1000, 6, 1, 256, 246, 5.329500198364258},
        {"peak+6q1", 0, 1000, 6, 1, 256, 266, 5.329500198364258},
        {"peak+6q1", 0, 1000, 6, 1, 256, 206, 1.4906564950942993},
        {"peak+6q1", 0, 1000, 6, 1, 256, 0, -2.915844561357517e-07},
        {"peak+6q1", 0, 1000, 6, 1, 256, 511, 7.49865375837544e-06},
        {"peak+12q4.3", 0, 1000, 12, 4.3f, 256, 256, 12.000005722045898},
        {"peak+12q4.3", 0, 1000, 12, 4.3f, 256, 250, 6.621894836425781},
        {"peak+12q4.3", 0, 1000, 12, 4.3f, 256, 262, 6.621894836425781},
        {"peak+12q4.3", 0, 1000, 12, 4.3f, 256, 246, 4.029114723205566},
        {"peak+12q4.3", 0, 1000, 12, 4.3f, 256, 200, 0.21220344305038452},
        {"peak-7.5q0.4c100", 0, 1000, -7.5f, 0.4f, 100, 0, -2.226861000061035},
        {"peak-7.5q0.4c100", 0, 1000, -7.5f, 0.4f, 100, 100, -7.500000476837158},
        {"peak-7.5q0.4c100", 0, 1000, -7.5f, 0.4f, 100, 150, -4.923616409301758},
        {"peak-7.5q0.4c100", 0, 1000, -7.5f, 0.4f, 100, 300, -0.20865267515182495},
        {"lowshelf+6", 1, 100, 6, 1, 256, 0, 6.0},
        {"lowshelf+6", 1, 100, 6, 1, 256, 119, 6.0},
        {"lowshelf+6", 1, 100, 6, 1, 256, 200, 5.629300594329834},
        {"lowshelf+6", 1, 100, 6, 1, 256, 256, 2.999999761581421},
        {"lowshelf+6", 1, 100, 6, 1, 256, 300, 0.6749506592750549},
        {"lowshelf+6", 1, 100, 6, 1, 256, 392, -1.4377499724105292e-07},
        {"highshelf-4", 2, 100, -4, 0.8f, 256, 150, -0.03500521928071976},
        {"highshelf-4", 2, 100, -4, 0.8f, 256, 256, -1.9999998807907104},
        {"highshelf-4", 2, 100, -4, 0.8f, 256, 380, -3.994926929473877},
        {"hpf12q.72", 4, 80, 0, 0.72f, 256, 256, -2.8533499240875244},
        {"hpf12q.72", 4, 80, 0, 0.72f, 256, 200, -14.74515438079834},
        {"hpf12q.72", 4, 80, 0, 0.72f, 256, 139, -100.52594757080078},
        {"hpf12q.72", 4, 80, 0, 0.72f, 256, 140, -inf},
        {"hpf12q.72", 4, 80, 0, 0.72f, 256, 400, 3.011089575011283e-06},
        {"hpf24q.72 (slope x2)", 6, 80, 0, 0.72f, 256, 256, -5.706699848175049},
        {"hpf24q.72 (slope x2)", 6, 80, 0, 0.72f, 256, 200, -29.49030876159668},
        {"hpf24q.72 (slope x2)", 6, 80, 0, 0.72f, 256, 139, -201.05189514160156},
        {"lpf18c300 (slope x1.5)", 10, 3000, 0, 0.707f, 300, 300, -4.517416954040527},
        {"lpf18c300 (slope x1.5)", 10, 3000, 0, 0.707f, 300, 250, -0.3356032073497772},
        {"lpf18c300 (slope x1.5)", 10, 3000, 0, 0.707f, 300, 350, -19.50493621826172},
        {"lpf18c300 (slope x1.5)", 10, 3000, 0, 0.707f, 300, 416, -inf},
        {"hpf6c10 (slope x0.5)", 7, 500, 3, 0.5f, 10, 0, -3.640138864517212},
        {"hpf6c10 (slope x0.5)", 7, 500, 3, 0.5f, 10, 10, -3.0102999210357666},
        {"hpf6c10 (slope x0.5)", 7, 500, 3, 0.5f, 10, 60, -0.8977324962615967},
        {"default hpf 20Hz", 4, 20, 0, 0.707f, 16, 0, -5.30997371673584},
        {"default hpf 20Hz", 4, 20, 0, 0.707f, 16, 16, -3.0116114616394043},
        {"default hpf 20Hz", 4, 20, 0, 0.707f, 16, 30, -1.663487195968628},
        {"default hpf 20Hz", 4, 20, 0, 0.707f, 16, 60, -0.3309137225151062},
        {"default lpf 20kHz", 3, 20000, 0, 0.707f, 496, 496, -3.0116114616394043},
        {"default lpf 20kHz", 3, 20000, 0, 0.707f, 496, 480, -1.516379475593567},
        {"default lpf 20kHz", 3, 20000, 0, 0.707f, 496, 450, -0.29134202003479004},
        {"default lpf 20kHz", 3, 20000, 0, 0.707f, 496, 511, -5.141701698303223},
    };
    for (const Row& r : rows) {
        // Several rows share a label, so the index is added to give each row a name of its own.
        QTest::addRow("%s @%d", r.label, r.i) << r.t << r.f << r.g << r.q << r.c << r.i << r.v;
    }
}

void TestBandResponse::referenceLevels()
{
    QFETCH(int, type);
    QFETCH(float, freq);
    QFETCH(float, gain);
    QFETCH(float, q);
    QFETCH(int, centre);
    QFETCH(int, index);
    QFETCH(double, expected);
    float out[kCurvePointCount];
    // The whole template is computed for each row, though only one of its points is compared.
    computeBandResponse(type, freq, gain, q, out, centre);
    QVERIFY2(closeToFloat(out[index], expected),
             qPrintable(QString("got %1, want %2").arg(double(out[index]), 0, 'g', 10).arg(expected, 0, 'g', 10)));
}

// Three kinds of input have to give a level of exactly 0 at every point: filters that change
// nothing or have an unknown code, crossovers beyond the bypass limits, and records with values no
// filter can be built from.
void TestBandResponse::flatBands_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("freq");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("peak 0 dB is exactly flat") << 0 << 1000.f << 0.f << 4.3f;
    QTest::newRow("code above 18") << 19 << 1000.f << 6.f << 1.f;
    QTest::newRow("bypassed low pass 20601") << 5 << 20601.f << 0.f << 0.707f;
    // Pins the edge of the bypass range: 20600 Hz itself is already bypassed, while
    // bypassThresholds shows that 20599.99 Hz is still drawn.
    QTest::newRow("low pass at exactly 20600") << 18 << 20600.f << 0.f << 0.707f;
    QTest::newRow("bypassed high pass 19.6") << 17 << 19.6f << 0.f << 0.707f;
    // Records no filter can be made of are drawn flat, not as NaN.
    QTest::newRow("q 0") << 0 << 1000.f << 6.f << 0.f;
    QTest::newRow("q negative") << 4 << 80.f << 0.f << -1.f;
    QTest::newRow("q NaN") << 0 << 1000.f << 6.f << nan;
    QTest::newRow("gain NaN") << 0 << 1000.f << nan << 1.f;
    QTest::newRow("gain infinite") << 1 << 100.f << inf << 1.f;
    // The gain is a finite number here, so a check of the inputs for NaN and infinity alone would
    // let it through; the overflow arises only in the calculation.
    QTest::newRow("gain overflowing the filter") << 0 << 1000.f << 4000.f << 1.f;
    QTest::newRow("freq 0 (unset band)") << 0 << 0.f << 6.f << 1.f;
    QTest::newRow("freq NaN") << 0 << nan << 6.f << 1.f;
    QTest::newRow("freq infinite") << 3 << inf << 0.f << 1.f;
    QTest::newRow("shelf slope beyond the shape") << 1 << 100.f << 12.f << 9.f;
}

void TestBandResponse::flatBands()
{
    QFETCH(int, type);
    QFETCH(float, freq);
    QFETCH(float, gain);
    QFETCH(float, q);
    float out[kCurvePointCount];
    // Starts from 99 so that a point the function leaves unwritten fails the comparison instead of
    // passing by chance.
    std::fill(out, out + kCurvePointCount, 99.f);
    computeBandResponse(type, freq, gain, q, out, 256);
    for (int i = 0; i < kCurvePointCount; ++i)
        QCOMPARE(out[i], 0.0f);
}

void TestBandResponse::bypassThresholds()
{
    // The float nearest 19.7 lies above the double 19.7: it is drawn.
    float out[kCurvePointCount];
    // With Q 0.707 a crossover that is drawn stands at 20*log10(0.707), about -3.01 dB, at its
    // centre, and a bypassed one at 0. The limit of -2.9 tells the two apart.
    computeBandResponse(EQ_HPF_12, 19.7f, 0, 0.707f, out, 256);
    QVERIFY(out[256] < -2.9f);
    // Floats near 20600 are about 0.002 apart, so 20599.99 stays below the limit when it is
    // rounded.
    computeBandResponse(EQ_LPF_12, 20599.99f, 0, 0.707f, out, 256);
    QVERIFY(out[256] < -2.9f);
}

// An answer of -1 means that no index was found. EQPointInfo still has to centre such a band
// somewhere, which centreOutsidePoints checks.
void TestBandResponse::nearestPoint_data()
{
    QTest::addColumn<double>("freq");
    QTest::addColumn<int>("index");
    // points at 10, 20, 30 ... 5110 Hz, the last without a frequency
    QTest::newRow("exactly on a point") << 30.0 << 2;
    QTest::newRow("midway goes to the lower") << 25.0 << 1;
    QTest::newRow("just above midway") << 25.01 << 2;
    QTest::newRow("below the first") << 5.0 << -1;
    // 5110 Hz is exactly point 510, but its upper neighbour has NaN for a frequency. The lookup
    // answers -1 here, as it does for a frequency outside the points.
    QTest::newRow("on the last with a frequency") << 5110.0 << -1;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << -1;
}

void TestBandResponse::nearestPoint()
{
    QFETCH(double, freq);
    QFETCH(int, index);
    EQPointInfo b(1, BAND_KIND_EQ);
    addPoints(b);
    QCOMPARE(b.nearestPointIndex(freq), index);
}

void TestBandResponse::centreOutsidePoints()
{
    // A band at or beyond the last point that has a frequency is centred on
    // that point, not on point 0.
    EQPointInfo b(1, BAND_KIND_EQ);
    addPoints(b);
    // 9000 Hz lies far above the last frequency of 5110 Hz, so the full 6 dB must appear at point
    // 510. If the -1 of the lookup were turned into index 0, the peak would stand at the left end
    // instead, which the check of point 0 rules out.
    b.setBandAndRecompute(band(EQ_PEAK, 9000, 6, 1));
    QVERIFY(closeToFloat(b.point(510)->dB, 6.000000476837158));
    QVERIFY(std::fabs(b.point(0)->dB) < 1e-3f);
    // At the other end, 5 Hz lies below the first point at 10 Hz, and point 0 is the right centre.
    b.setBandAndRecompute(band(EQ_PEAK, 5.f, 6, 1));
    QVERIFY(closeToFloat(b.point(0)->dB, 6.000000476837158));
}

// Follows one band through its states: a record without points, points added later, frozen and
// unfrozen.
void TestBandResponse::frozenAndPointless()
{
    EQPointInfo b(7, BAND_KIND_HPF);
    CurveInfo info = band(EQ_HPF_12, 80, 0, 0.72f);
    info.kind = BAND_KIND_EQ;  // the kind of a band never changes
    info.enabled = 1;
    b.setBandAndRecompute(info);  // before points: only the record
    QCOMPARE(b.curveInfo()->kind, int32_t(BAND_KIND_HPF));
    QCOMPARE(b.curveInfo()->freq, 80.f);
    QCOMPARE(int(b.curveInfo()->enabled), 1);
    addPoints(b);
    // Adding points does not work out their levels from the stored record. They stay at 0 until
    // the next setBandAndRecompute.
    QCOMPARE(b.point(300)->dB, 0.f);

    b.setBandAndRecompute(band(EQ_PEAK, 1000, 6, 1));
    // Point 99 lies at 1000 Hz, the centre of the peak.
    const float peak = b.point(99)->dB;
    QVERIFY(peak > 5.9f);
    b.freeze();
    // A frozen band turns the whole call down: the levels stay, and so does the record, whose gain
    // is still 6 rather than -6.
    b.setBandAndRecompute(band(EQ_PEAK, 1000, -6, 1));
    QCOMPARE(b.point(99)->dB, peak);
    QCOMPARE(b.curveInfo()->gain, 6.f);
    b.unfreeze();
    // The same record that was turned down is given again and now takes effect.
    b.setBandAndRecompute(band(EQ_PEAK, 1000, -6, 1));
    QVERIFY(b.point(99)->dB < -5.9f);
}

// A band given its record again keeps its levels; after a reset (levels
// cleared) or a change of its points the same record fills them anew.
void TestBandResponse::sameRecordAfterReset()
{
    EQPointInfo b(3, BAND_KIND_EQ);
    addPoints(b);
    const CurveInfo info = band(EQ_PEAK, 1000, 6, 1);
    b.setBandAndRecompute(info);
    const float peak = b.point(99)->dB;
    QVERIFY(peak > 5.9f);
    // Nothing has changed here, so the call may skip the calculation, but the levels must come out
    // the same.
    b.setBandAndRecompute(info);
    QCOMPARE(b.point(99)->dB, peak);

    b.reset(BAND_KIND_EQ);
    QCOMPARE(b.point(99)->dB, 0.f);
    // The record equals the one given before the reset, yet it must not be taken for unchanged,
    // because the reset has set the levels to 0.
    b.setBandAndRecompute(info);
    QCOMPARE(b.point(99)->dB, peak);

    // Points twice as far apart, in one block: 1000 Hz now lies at point 49.
    b.deletePoints();
    // The block form returns the first of the new points, and the caller fills in the frequencies
    // through that pointer. The band then uses these very points: point(7) is block + 7.
    CurvePoint* block = b.addPoints(kCurvePointCount);
    for (int i = 0; i < kCurvePointCount; ++i)
        block[i].freq = i == kCurvePointCount - 1 ? std::numeric_limits<float>::quiet_NaN() : 20.f + 20.f * i;
    QCOMPARE(b.pointCount(), kCurvePointCount);
    QCOMPARE(b.point(7), block + 7);
    b.setBandAndRecompute(info);
    // 20 + 20 * 49 is 1000, so the peak has moved to point 49 at the same height. Point 99 is now
    // 2000 Hz, well down the slope, so levels kept from the old points would be noticed.
    QCOMPARE(b.point(49)->dB, peak);
    QVERIFY(b.point(99)->dB < peak);
}

// These tests use only the calculation and the point model, so an application object without a GUI
// is enough.
QTEST_GUILESS_MAIN(TestBandResponse)
#include "test_bandresponse.moc"
