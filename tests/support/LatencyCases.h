#pragma once
// The late-reply cases that the link suites share: replies 150, 250 and
// 400 ms late, with up to 300 ms of jitter, in the minimal reply form and
// the long one.
#include <QtTest>

namespace LatencyCases {

inline void addRows()
{
    QTest::addColumn<int>("latencyMs");
    QTest::addColumn<int>("jitterMs");
    QTest::addColumn<bool>("longForm");
    QTest::newRow("150 ms") << 150 << 0 << false;
    QTest::newRow("250 ms") << 250 << 0 << false;
    QTest::newRow("400 ms") << 400 << 0 << false;
    QTest::newRow("150 ms, jitter 300 ms") << 150 << 300 << false;
    QTest::newRow("400 ms, jitter 300 ms") << 400 << 300 << false;
    QTest::newRow("250 ms, long replies") << 250 << 0 << true;
}

}  // namespace LatencyCases
