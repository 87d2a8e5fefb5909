// The time-alignment arithmetic as tables: quantisers, converters, the
// farthest-speaker rule and the ms change an edit makes.
#include "pages/delayroute/DelayConversions.h"
#include "pages/delayroute/TimeAlignment.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace TimeAlignment;

// Checks the delay arithmetic against tables of worked values, with no page or window involved.
// One step is 0.023 ms, 0.78 cm or 0.31 in, and the upper end of 870 steps is 20.01 ms, 678.6 cm
// or 269.7 in, which ties the rows of the different tables together. The _data slots fill a table,
// and the slot of the same name runs once per row and reads it with QFETCH.
class TestTimeAlignment : public QObject {
    Q_OBJECT

private slots:
    void quantisers_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("expected");
        QTest::newRow("cm on a step") << "cm" << 0.78f << 0.78f;
        QTest::newRow("cm 1.50 up to two steps") << "cm" << 1.50f << 1.56f;
        QTest::newRow("cm a hair below a step") << "cm" << 0.77f << 0.78f;
        // Rounding in cm is not to the nearest step: 0.60 / 0.78 is 0.77 of a step and still drops
        // to 0, while the 1.92 steps of 1.50 cm go up to 2.
        QTest::newRow("cm below the bias") << "cm" << 0.60f << 0.0f;
        // 680 / 0.78 is 871.8, which comes down to 871 steps or 679.38 cm. The quantiser does not
        // stop at 870 steps; cappedCm brings such a value back to 678.6.
        QTest::newRow("cm slider end") << "cm" << 680.0f << 679.38f;
        QTest::newRow("cm zero") << "cm" << 0.0f << 0.0f;
        QTest::newRow("inch on a step") << "in" << 0.31f << 0.31f;
        // Inches round up much earlier than cm: 0.17 / 0.31 is 0.55 of a step and already gives
        // one, while the 32.26 steps of 10 in go down to 32.
        QTest::newRow("inch a hair below") << "in" << 0.17f << 0.31f;
        QTest::newRow("inch 10") << "in" << 10.0f << 9.92f;
        QTest::newRow("inch maximum") << "in" << 269.7f << 269.7f;
        QTest::newRow("ms 0.02 to a step") << "ms" << 0.02f << 0.023f;
        QTest::newRow("ms maximum") << "ms" << 20.01f << 20.01f;
        // 1 / 0.023 is 43.48 steps and goes up to 44, while the 0.30 of a step in 0.007 ms is
        // dropped.
        QTest::newRow("ms 1 lands on 44 steps") << "ms" << 1.0f << 1.012f;
        QTest::newRow("ms 0.007 to nothing") << "ms" << 0.007f << 0.0f;
    }

    void quantisers()
    {
        QFETCH(QString, unit);
        QFETCH(float, value);
        QFETCH(float, expected);
        const float q = unit == "cm" ? quantizeCm(value) : unit == "in" ? quantizeInch(value) : quantizeMs(value);
        QVERIFY2(std::fabs(q - expected) < 1e-4f, qPrintable(QString::number(q, 'f', 5)));
    }

    void converters_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("expected");
        QTest::newRow("one step ms -> cm") << "ms" << "cm" << 0.023f << 0.78f;
        QTest::newRow("one step ms -> in") << "ms" << "in" << 0.023f << 0.31f;
        QTest::newRow("max cm -> ms") << "cm" << "ms" << 678.6f << 20.01f;
        QTest::newRow("max in -> ms") << "in" << "ms" << 269.7f << 20.01f;
        QTest::newRow("max cm -> in") << "cm" << "in" << 678.6f << 269.7f;
        QTest::newRow("max in -> cm") << "in" << "cm" << 269.7f << 678.6f;
    }

    void converters()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(float, value);
        QFETCH(float, expected);
        float r = 0;
        if (from == "ms")
            r = to == "cm" ? TimeAlignment::msToCm(value) : TimeAlignment::msToInch(value);
        else if (from == "cm")
            r = to == "ms" ? TimeAlignment::cmToMs(value) : TimeAlignment::cmToInch(value);
        else
            r = to == "ms" ? TimeAlignment::inchToMs(value) : TimeAlignment::inchToCm(value);
        QVERIFY2(std::fabs(r - expected) < 1e-3f, qPrintable(QString::number(r, 'f', 5)));
        // And back again.
        float back = 0;
        // The way back applies the opposite converter to the computed result, not to the table
        // value, so two factors that do not undo each other fail here even if the forward value
        // passed.
        if (to == "ms")
            back = from == "cm" ? TimeAlignment::msToCm(r) : TimeAlignment::msToInch(r);
        else if (to == "cm")
            back = from == "ms" ? TimeAlignment::cmToMs(r) : TimeAlignment::cmToInch(r);
        else
            back = from == "ms" ? TimeAlignment::inchToMs(r) : TimeAlignment::inchToCm(r);
        QVERIFY(std::fabs(back - value) < 1e-3f);
    }

    void farthestRule_data()
    {
        QTest::addColumn<QVector<float>>("distances");
        QTest::addColumn<int>("farthest");
        QTest::addColumn<QVector<float>>("delays");
        // A row at distance 0 waits for the full 450 cm: 576.9 steps, about 13.27 ms.
        const float far = 450.0f / 0.78f * 0.023f;
        // Rows 1 and 2 tie at 450 and the lower index is reported. Row 0 is 150 cm nearer, so it
        // waits 150 / 0.78 * 0.023 = 4.423 ms; that is 192.3 steps, so these delays are not
        // rounded to whole steps.
        QTest::newRow("first maximum wins")
            << QVector<float>{300, 450, 450, 0, 0, 0, 0, 0, 0, 0} << 1
            << QVector<float>{4.423f, 0, 0, far, far, far, far, far, far, far};
        QTest::newRow("all equal: the first row")
            << QVector<float>{5, 5, 5, 5, 5, 5, 5, 5, 5, 5} << 0 << QVector<float>(10, 0.0f);
        QTest::newRow("last row farthest")
            << QVector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 7.8f} << 9
            << QVector<float>{0.23f, 0.23f, 0.23f, 0.23f, 0.23f, 0.23f, 0.23f, 0.23f, 0.23f, 0};
    }

    void farthestRule()
    {
        QFETCH(QVector<float>, distances);
        QFETCH(int, farthest);
        QFETCH(QVector<float>, delays);
        QCOMPARE(farthestRow(distances.constData(), distances.size()), farthest);
        QVector<float> out(distances.size());
        delaysFromDistances(distances.constData(), distances.size(), kStepCm, out.data());
        for (int i = 0; i < out.size(); ++i)
            QVERIFY2(std::fabs(out[i] - delays[i]) < 1e-3f, qPrintable(QString("row %1: %2").arg(i).arg(out[i])));
    }

    void farthestRuleInInches()
    {
        // With 3.1 in as the farthest, 0.31 in is 9 steps nearer (0.207 ms) and 0 is 10 steps
        // nearer (0.23 ms). The step passed in must be in the same unit as the distances.
        const float d[3] = {0.31f, 3.1f, 0};
        float out[3];
        delaysFromDistances(d, 3, kStepInch, out);
        QVERIFY(std::fabs(out[0] - 0.207f) < 1e-4f);
        QCOMPARE(out[1], 0.0f);
        QVERIFY(std::fabs(out[2] - 0.23f) < 1e-4f);
    }

    void msDeltaIsTheDifference_data()
    {
        QTest::addColumn<float>("newMs");
        QTest::addColumn<float>("oldMs");
        // The change is new minus old, so a shortened delay gives -1 and not 1.
        QTest::newRow("down one ms") << 2.001f << 3.001f;
        QTest::newRow("up from zero") << 0.023f << 0.0f;
        QTest::newRow("to the top") << 20.01f << 0.0f;
    }

    void msDeltaIsTheDifference()
    {
        QFETCH(float, newMs);
        QFETCH(float, oldMs);
        QVERIFY(std::fabs(msDelta(newMs, oldMs) - (newMs - oldMs)) < 1e-4f);
    }

    void payloadCaps()
    {
        // The 870 steps come to 20.01 ms, but a payload carries 20.0 at most; values below the cap
        // pass unchanged.
        QCOMPARE(cappedMs(20.01f), 20.0f);
        QCOMPARE(cappedMs(19.5f), 19.5f);
        QCOMPARE(cappedCm(679.38f), 678.6f);
        QCOMPARE(cappedCm(10.0f), 10.0f);
    }

    void outsideValuesAreMadeSafe_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("safe");
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
        QTest::newRow("-inf") << -std::numeric_limits<float>::infinity() << 0.0f;
        // Infinity becomes 0 like NaN, whereas a finite value that is too large is lowered to the
        // limit: 21 becomes 20.01.
        QTest::newRow("+inf") << std::numeric_limits<float>::infinity() << 0.0f;
        QTest::newRow("negative") << -1.0f << 0.0f;
        QTest::newRow("above") << 21.0f << 20.01f;
        QTest::newRow("inside") << 3.5f << 3.5f;
    }

    void outsideValuesAreMadeSafe()
    {
        QFETCH(float, value);
        QFETCH(float, safe);
        QCOMPARE(sanitizeDelay(value, 20.01f), safe);
    }
};

// Plain arithmetic needs no application object, so this main creates none.
QTEST_APPLESS_MAIN(TestTimeAlignment)
#include "test_time_alignment.moc"
