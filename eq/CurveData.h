#pragma once
// The response-curve model of one channel: its bands, their curve points, the
// plot geometry and grids, the band markers and the read-out.
#include "eq/CoordinatePoint.h"
#include "eq/BandResponse.h"
#include "eq/CurveInfo.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class CoordinatePointInfo;
class EQPointInfo;
class InfoShowGroup;
class PushButtonEQ;
class QPaintDevice;
class QWidget;

// How a curve's line is drawn: the channel's own curve wide, the overlaid
// ones lighter (a drag redraws all of them on every step).
enum class CurveStroke { Wide, Light };

class CurveData : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultFreqType = 5;

    explicit CurveData(int channel, QObject* parent = nullptr);
    ~CurveData() override;

    void setLinkGroup(int group) { m_linkGroup = group; }
    int linkGroup() const { return m_linkGroup; }
    int channel() const { return m_channel; }
    void setFreqType(int type) { m_freqType = type; }
    int freqType() const { return m_freqType; }

    // Bands.
    int bandCount() const { return m_bands.size(); }
    void addBand(int key, int kind);
    EQPointInfo* bandPoint(int key) const;
    CurveInfo* bandInfo(int key) const;
    QList<int> bandKeys() const { return m_bands.keys(); }
    void setBand(int key, const CurveInfo& info);
    void freezeBand(int key);
    void unfreezeBand(int key);
    // A fresh channel in the same object: every band back to its empty record.
    void resetInPlace();

    // Geometry and grids.
    void setGeometry(int top, int bottom, int left, int right, int plotWidth, int plotHeight,
                     int minHz, int maxHz, int minDb, int maxDb);
    void clearGrid();
    void addGridPoint(const CoordinatePoint& p);
    float pixelToHz(int offset) const;
    float xToHz(int x) const;
    float hzToX(float hz) const;
    float yToDb(int y) const;
    float dbToY(float db) const;
    void drawGrid(QPaintDevice* device, const QColor& lineColor, const QFont& labelFont,
                  const QColor& labelColor) const;
    int top() const { return m_top; }
    int bottom() const { return m_bottom; }
    int left() const { return m_left; }
    int right() const { return m_right; }
    int plotWidth() const { return m_plotWidth; }
    int plotHeight() const { return m_plotHeight; }
    int minHz() const { return m_minHz; }
    int maxHz() const { return m_maxHz; }
    int minDb() const { return m_minDb; }
    int maxDb() const { return m_maxDb; }
    const QList<CoordinatePointInfo*>& frequencyGrid() const { return m_freqGrid; }
    const QList<CoordinatePointInfo*>& levelGrid() const { return m_levelGrid; }

    // Grows whenever the drawn curve may change (bands, points, geometry),
    // so a painter can keep a drawn curve until it does.
    quint64 revision() const { return m_revision; }
    // Grows whenever the geometry or the grid changes.
    quint64 gridRevision() const { return m_gridRevision; }
    // What the grid was last built from, and the grid revision that build
    // left; the grid builder keeps a grid that still stands as built.
    struct GridSource {
        int width = -1;
        int height = -1;
        int labels = -1;
        quint64 revision = 0;
        bool operator==(const GridSource& o) const
        {
            return width == o.width && height == o.height && labels == o.labels && revision == o.revision;
        }
    };
    const GridSource& gridSource() const { return m_gridSource; }
    void setGridSource(const GridSource& source) { m_gridSource = source; }

    // Curve.
    void initCurvePoints();
    // The summed, clamped levels and their x positions (what drawSumCurve draws).
    void summedCurve(float* x, float* sum) const;
    void drawSumCurve(QPaintDevice* device, const QColor& curveColor, const QColor& fillColor,
                      bool fill, CurveStroke stroke = CurveStroke::Wide) const;

    // Markers and read-out.
    InfoShowGroup* createInfoGroup(QWidget* graph);
    InfoShowGroup* infoGroup() const;
    PushButtonEQ* createMarker(int key, QWidget* parent);
    void createAllMarkers(QWidget* parent);
    PushButtonEQ* marker(int key) const;
    QList<PushButtonEQ*> markers() const;
    void updateMarkerBounds();
    void updateCrossoverMarkerBounds();
    void setMarkersVerticalOnly(bool on);

public slots:
    void on_dataChanged(int changeType, int changeNum, CurveInfo info);

private:
    PushButtonEQ* makeMarker(int key, const QString& text, int w, int h, QWidget* parent);

    quint64 m_revision = 0;
    quint64 m_gridRevision = 0;
    GridSource m_gridSource;
    int m_linkGroup = 0;
    int m_channel;
    int m_freqType = kDefaultFreqType;
    int m_top = 0, m_bottom = 0, m_left = 0, m_right = 0, m_plotWidth = 0, m_plotHeight = 0;
    int m_minHz = 0, m_minDb = 0, m_maxHz = 0, m_maxDb = 0;
    QPointer<InfoShowGroup> m_infoGroup;
    QMap<int, EQPointInfo*> m_bands;
    // Markers are the graph's children; a guarded pointer drops out with it.
    QMap<int, QPointer<PushButtonEQ>> m_markers;
    QList<CoordinatePointInfo*> m_freqGrid;
    QList<CoordinatePointInfo*> m_levelGrid;

    // The unclamped sum of the bands as of m_sumRevision. A band write
    // updates it by that band's change alone, so a drag step does not walk
    // every band's points again; anything else makes it stale.
    void refreshSum() const;
    mutable quint64 m_sumRevision = ~quint64(0);
    mutable int m_sumUpdates = 0;
    mutable float m_sumX[kCurvePointCount] = {};
    mutable float m_sumDb[kCurvePointCount] = {};
};
