// The band markers of a channel, their drag boxes, and the read-out group.
#include "eq/CurveData.h"

#include "eq/EQPointInfo.h"
#include "eq/InfoShowGroup.h"
#include "eq/PixelMath.h"
#include "eq/PushButtonEQ.h"

InfoShowGroup* CurveData::createInfoGroup(QWidget* graph)
{
    auto* group = new InfoShowGroup(graph);
    m_infoGroup = group;
    return group;
}

InfoShowGroup* CurveData::infoGroup() const
{
    return m_infoGroup;
}

PushButtonEQ* CurveData::marker(int key) const
{
    return m_markers.value(key);
}

// The stored pointers are guarded and turn null when the graph deletes its widgets, so markers
// that are gone are left out.
QList<PushButtonEQ*> CurveData::markers() const
{
    QList<PushButtonEQ*> out;
    for (const QPointer<PushButtonEQ>& m : m_markers) {
        if (m)
            out.append(m);
    }
    return out;
}

// A marker is tied to its band's data, so a key without a band yields null and leaves the marker
// map as it was.
PushButtonEQ* CurveData::makeMarker(int key, const QString& text, int w, int h, QWidget* parent)
{
    EQPointInfo* band = m_bands.value(key);
    if (!band)
        return nullptr;
    auto* m = new PushButtonEQ(key, m_channel, band, parent);
    m->setup(text, 0, 0, w, h);
    // A marker replaced here stays with its graph, which owns it.
    m_markers.insert(key, m);
    return m;
}

PushButtonEQ* CurveData::createMarker(int key, QWidget* parent)
{
    if (key == BAND_KEY_LPF)
        return makeMarker(key, QStringLiteral("L"), 16, 16, parent);
    if (key == BAND_KEY_HPF)
        return makeMarker(key, QStringLiteral("H"), 16, 16, parent);
    return makeMarker(key, QString::number(key), 18, 16, parent);
}

// Each marker here shows its key number and is 16 pixels wide, whereas createMarker uses letters
// for the crossover keys and a width of 18 for the others.
void CurveData::createAllMarkers(QWidget* parent)
{
    for (int key : m_bands.keys())
        makeMarker(key, QString::number(key), 16, 16, parent);
}

// Boxes limit a marker's top left corner, hence the half width and height taken off each edge.
// They hold pixels of the current grid, so they must be set again after a resize. In a graph 173
// high, a numbered marker 16 high may move from y -3 to 151.
void CurveData::updateMarkerBounds()
{
    const EQPointInfo* hp = m_bands.value(BAND_KEY_HPF);
    const EQPointInfo* lp = m_bands.value(BAND_KEY_LPF);
    for (auto it = m_markers.constBegin(); it != m_markers.constEnd(); ++it) {
        PushButtonEQ* m = it.value();
        if (!m)
            continue;
        const int w = m->width();
        const int h = m->height();
        if (!isCrossoverKey(it.key())) {
            m->setDragBox(truncPixel(hzToX(20) - w / 2), truncPixel(hzToX(20000) - w / 2),
                          m_top - h / 2, m_top + m_plotHeight - h / 2);
            continue;
        }
        if (!hp || !lp)
            continue;
        // Equal upper and lower limits let a crossover marker move sideways only. The low-pass one
        // sits 20 pixels lower, which keeps two markers 16 high from covering each other.
        int y = truncPixel(dbToY(-3) - h / 2);
        if (it.key() == BAND_KEY_LPF)
            y = truncPixel(dbToY(-3) - h / 2 + 20);
        m->setDragBox(truncPixel(hzToX(hp->curveInfo()->freq) - w / 2),
                      truncPixel(hzToX(lp->curveInfo()->freq) - w / 2 + 1), y, y);
    }
}

// Each crossover marker may travel up to the other's frequency, so the boxes depend on both bands
// and go stale when either frequency changes. updateMarkerBounds gives these two markers different
// boxes; whichever runs last decides.
void CurveData::updateCrossoverMarkerBounds()
{
    const EQPointInfo* hp = m_bands.value(BAND_KEY_HPF);
    const EQPointInfo* lp = m_bands.value(BAND_KEY_LPF);
    PushButtonEQ* h = m_markers.value(BAND_KEY_HPF);
    PushButtonEQ* l = m_markers.value(BAND_KEY_LPF);
    if (!hp || !lp || !h || !l)
        return;
    const int hy = truncPixel(dbToY(-3) - h->height() / 2);
    h->setDragBox(truncPixel(hzToX(20) - h->width() / 2),
                  truncPixel(hzToX(lp->curveInfo()->freq) - h->width() / 2), hy, hy);
    const int ly = truncPixel(dbToY(-3) - l->height() / 2 + 20);
    l->setDragBox(truncPixel(hzToX(hp->curveInfo()->freq) - l->width() / 2),
                  truncPixel(hzToX(20000) - l->width() / 2 + 1), ly, ly);
}

void CurveData::setMarkersVerticalOnly(bool on)
{
    for (auto it = m_markers.constBegin(); it != m_markers.constEnd(); ++it) {
        // Stopping here relies on ascending key order, with the numbered bands ahead of 2049 and
        // 2050.
        if (isCrossoverKey(it.key()))
            break;
        if (it.value())
            it.value()->setVerticalOnly(on);
    }
}
