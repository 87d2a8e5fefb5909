// Plot geometry, grid lists and the pixel <-> Hz / dB conversions of a channel.
#include "eq/CurveData.h"

#include "eq/CoordinatePointInfo.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Between a level label's end and the plot's left line.
constexpr int kLevelLabelGap = 2;

// Value at pixel offset a between two grid points.
float valueBetween(const CoordinatePointInfo* lo, const CoordinatePointInfo* hi, int a)
{
    return float(double(lo->value)
                 + (double(hi->value) - lo->value) * double(a - lo->pixel) / double(hi->pixel - lo->pixel));
}

// Pixel offset of value v between two grid points.
double offsetBetween(const CoordinatePointInfo* lo, const CoordinatePointInfo* hi, double v)
{
    return lo->pixel + (v - lo->value) / (double(hi->value) - lo->value) * double(hi->pixel - lo->pixel);
}

// The first pair whose pixels enclose a (closed interval), or -1.
int pairByPixel(const QList<CoordinatePointInfo*>& g, int a, bool halfOpen)
{
    for (int k = 1; k < g.size(); ++k) {
        if (g.at(k - 1)->pixel <= a && (halfOpen ? a < g.at(k)->pixel : a <= g.at(k)->pixel))
            return k;
    }
    return -1;
}

int pairByValue(const QList<CoordinatePointInfo*>& g, double v)
{
    for (int k = 1; k < g.size(); ++k) {
        if (g.at(k - 1)->value <= v && v <= g.at(k)->value)
            return k;
    }
    return -1;
}

}  // namespace

void CurveData::setGeometry(int top, int bottom, int left, int right, int plotWidth,
                            int plotHeight, int minHz, int maxHz, int minDb, int maxDb)
{
    ++m_revision;
    ++m_gridRevision;
    m_top = top;
    m_bottom = bottom;
    m_left = left;
    m_right = right;
    m_plotWidth = plotWidth;
    m_plotHeight = plotHeight;
    m_minHz = minHz;
    m_maxHz = maxHz;
    m_minDb = minDb;
    m_maxDb = maxDb;
}

void CurveData::clearGrid()
{
    // A point on both axes sits in both lists and is freed once.
    QSet<CoordinatePointInfo*> all;
    for (CoordinatePointInfo* p : qAsConst(m_freqGrid))
        all.insert(p);
    for (CoordinatePointInfo* p : qAsConst(m_levelGrid))
        all.insert(p);
    ++m_revision;
    ++m_gridRevision;
    qDeleteAll(all);
    m_freqGrid.clear();
    m_levelGrid.clear();
}

void CurveData::addGridPoint(const CoordinatePoint& p)
{
    ++m_revision;
    ++m_gridRevision;
    auto* info = new CoordinatePointInfo(p);
    if (p.axisKind == AXIS_FREQUENCY || p.axisKind == AXIS_BOTH)
        m_freqGrid.append(info);
    if (p.axisKind == AXIS_LEVEL || p.axisKind == AXIS_BOTH)
        m_levelGrid.append(info);
    if (p.axisKind != AXIS_FREQUENCY && p.axisKind != AXIS_LEVEL && p.axisKind != AXIS_BOTH)
        delete info;
}

float CurveData::pixelToHz(int offset) const
{
    const int k = pairByPixel(m_freqGrid, offset, true);
    return k < 0 ? kNaN : valueBetween(m_freqGrid.at(k - 1), m_freqGrid.at(k), offset);
}

float CurveData::xToHz(int x) const
{
    const int a = x - m_left;
    const int k = pairByPixel(m_freqGrid, a, false);
    return k < 0 ? kNaN : valueBetween(m_freqGrid.at(k - 1), m_freqGrid.at(k), a);
}

float CurveData::yToDb(int y) const
{
    const int a = m_top + m_plotHeight - y;
    const int k = pairByPixel(m_levelGrid, a, false);
    return k < 0 ? kNaN : valueBetween(m_levelGrid.at(k - 1), m_levelGrid.at(k), a);
}

float CurveData::hzToX(float hz) const
{
    if (std::isnan(hz))
        return kNaN;
    const int k = pairByValue(m_freqGrid, hz);
    if (k >= 0)
        return float(m_left + offsetBetween(m_freqGrid.at(k - 1), m_freqGrid.at(k), hz));
    if (hz < m_minHz)
        return float(m_left);
    if (hz > m_maxHz)
        return float(m_left + m_plotWidth);
    return kNaN;
}

float CurveData::dbToY(float db) const
{
    if (std::isnan(db))
        return kNaN;
    const int k = pairByValue(m_levelGrid, db);
    if (k >= 0)
        return float(m_top + m_plotHeight - offsetBetween(m_levelGrid.at(k - 1), m_levelGrid.at(k), db));
    if (db < m_minDb)
        return float(m_top + m_plotHeight + 1);
    if (db > m_maxDb)
        return float(m_top - 1);
    return kNaN;
}

void CurveData::drawGrid(QPaintDevice* device, const QColor& lineColor, const QFont& labelFont,
                         const QColor& labelColor) const
{
    QPainter painter(device);
    painter.setPen(QPen(QBrush(lineColor), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const int bottomEdge = m_top + m_plotHeight;
    for (const CoordinatePointInfo* p : m_freqGrid)
        painter.drawLine(m_left + p->pixel, m_top, m_left + p->pixel, bottomEdge);
    for (const CoordinatePointInfo* p : m_levelGrid) {
        const int y = bottomEdge - p->pixel;
        painter.drawLine(m_left, y, m_left + m_plotWidth, y);
    }

    painter.setFont(labelFont);
    painter.setPen(labelColor);
    const QFontMetrics fm = painter.fontMetrics();
    const int fontHeight = fm.ascent() + fm.descent();
    // One font height below the plot, but never so low that a descender
    // ("ц" of "20кГц") falls off the device: its last row stays clear.
    const int deviceHeight = int(device->height() / device->devicePixelRatioF());
    const int labelBaseline = std::min(bottomEdge + fontHeight, deviceHeight - 1 - fm.descent());
    for (const CoordinatePointInfo* p : m_freqGrid) {
        if (p->label.isEmpty())
            continue;
        const int w = fm.horizontalAdvance(p->label);
        painter.drawText(m_left + p->pixel - w / 2, labelBaseline, p->label);
    }
    // The level labels end before the plot and stay an eighth of the margin
    // clear of the graph's left edge: where the widest ("-12 дБ", or any at
    // a high font DPI) would not fit, they all take a smaller size.
    const int room = m_left - kLevelLabelGap - m_left / 8;
    const auto widest = [this](const QFontMetrics& m) {
        int w = 0;
        for (const CoordinatePointInfo* p : m_levelGrid)
            w = std::max(w, m.horizontalAdvance(p->label));
        return w;
    };
    QFont levelFont = labelFont;
    for (qreal size = labelFont.pointSizeF(); size > 1 && widest(QFontMetrics(levelFont, device)) > room;) {
        size -= 0.5;
        levelFont.setPointSizeF(size);
    }
    painter.setFont(levelFont);
    const QFontMetrics lm = painter.fontMetrics();
    for (const CoordinatePointInfo* p : m_levelGrid) {
        if (p->label.isEmpty())
            continue;
        const int w = lm.horizontalAdvance(p->label);
        painter.drawText(m_left - w - kLevelLabelGap, bottomEdge - p->pixel + lm.ascent() / 2, p->label);
    }
}
