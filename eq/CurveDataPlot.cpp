// The channel's curve points and its summed, clamped curve.
#include "eq/CurveData.h"

#include "eq/BandResponse.h"
#include "eq/EQPointInfo.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

void CurveData::initCurvePoints()
{
    const float step = float(m_plotWidth) / 511.0f;
    // Every band samples the same frequencies.
    float freqs[kCurvePointCount];
    bool freqsKnown = false;
    for (EQPointInfo* band : qAsConst(m_bands)) {
        if (band->hasPoints())
            continue;
        if (!freqsKnown) {
            for (int i = 0; i < kCurvePointCount; ++i)
                freqs[i] = pixelToHz(int(float(i) * step));
            freqsKnown = true;
        }
        CurvePoint* points = band->addPoints(kCurvePointCount);
        for (int i = 0; i < kCurvePointCount; ++i)
            points[i].freq = freqs[i];
        // A band written before the graph existed gets its levels now.
        band->recomputeBand();
    }
    ++m_revision;
    // A resize moves the points sideways; their levels stay as they were.
    for (EQPointInfo* band : qAsConst(m_bands)) {
        const int n = band->pointCount();
        for (int i = 0; i < n; ++i) {
            CurvePoint* p = band->point(i);
            p->x = float(m_left) + float(i) * step;
            p->y = 0;
        }
    }
}

void CurveData::refreshSum() const
{
    if (m_sumRevision == m_revision)
        return;
    for (int i = 0; i < kCurvePointCount; ++i) {
        m_sumX[i] = 0;
        m_sumDb[i] = 0;
    }
    for (const EQPointInfo* band : m_bands) {
        if (!band->hasPoints())
            continue;
        const int n = std::min(band->pointCount(), kCurvePointCount);
        for (int i = 0; i < n; ++i) {
            const CurvePoint* p = band->point(i);
            m_sumX[i] = p->x;
            m_sumDb[i] += p->dB;
        }
    }
    m_sumRevision = m_revision;
    m_sumUpdates = 0;
}

void CurveData::summedCurve(float* x, float* sum) const
{
    refreshSum();
    const float maxDb = float(m_maxDb);
    const float minDb = float(m_minDb);
    for (int i = 0; i < kCurvePointCount; ++i) {
        x[i] = m_sumX[i];
        sum[i] = m_sumDb[i];
        if (sum[i] > maxDb)
            sum[i] = maxDb;
        else if (sum[i] < minDb)
            sum[i] = minDb;
        else if (std::isnan(sum[i]))
            sum[i] = 0;  // no band produces it; drawn on the 0 dB line rather than breaking the path
    }
}

void CurveData::drawSumCurve(QPaintDevice* device, const QColor& curveColor,
                             const QColor& fillColor, bool fill, CurveStroke stroke) const
{
    float x[kCurvePointCount];
    float sum[kCurvePointCount];
    summedCurve(x, sum);
    QPointF pts[kCurvePointCount];
    for (int i = 0; i < kCurvePointCount; ++i)
        pts[i] = QPointF(x[i], dbToY(sum[i]));

    QPainter painter(device);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(QRect(m_left, m_top + 1, m_plotWidth, m_plotHeight - 2), Qt::ReplaceClip);
    painter.save();
    if (stroke == CurveStroke::Light) {
        // Two one-pixel lines a pixel apart, unsmoothed: a two-pixel line in
        // full colour at a fraction of the wide stroke's cost, for the many
        // overlaid curves a drag redraws.
        QPen pen(QBrush(curveColor), 1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(0, -0.5);
        painter.drawPolyline(pts, kCurvePointCount);
        painter.translate(0, 1);
        painter.drawPolyline(pts, kCurvePointCount);
        painter.restore();
        return;
    }
    painter.setPen(QPen(QBrush(curveColor), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Stroked in short runs that share their end points: the antialiased
    // rasteriser's cost grows with a stroke's extent, so one stroke across the
    // whole plot costs several times as much for the same pixels.
    constexpr int kRun = 32;
    for (int a = 0; a < kCurvePointCount - 1; a += kRun)
        painter.drawPolyline(pts + a, std::min(kRun + 1, kCurvePointCount - a));
    painter.restore();
    if (fill) {
        QPainterPath path;
        path.moveTo(pts[0]);
        for (int i = 1; i < kCurvePointCount; ++i)
            path.lineTo(pts[i]);
        const float floorY = dbToY(float(m_minDb)) - 1;
        path.lineTo(x[kCurvePointCount - 1], floorY);
        path.lineTo(x[0], floorY);
        path.lineTo(pts[0]);
        painter.fillPath(path, QBrush(fillColor));
    }
}
