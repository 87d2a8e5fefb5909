#pragma once
// The drawing surface of one channel's EQ graph: grid and labels, the
// channel's summed curve, the overlaid channels' curves, the band markers and
// the read-out. Marker drags and the band panels' changes meet here.
#include "eq/CurveGrid.h"
#include "widgets/Widget.h"

#include <QColor>
#include <QImage>
#include <QMap>

class CurveData;
class EQPointInfo;
class InfoShowGroup;
class PushButtonEQ;

class WidgetOnPainting : public Widget {
    Q_OBJECT
public:
    WidgetOnPainting(int channel, QWidget* parent = nullptr);
    ~WidgetOnPainting() override;

    void buildGrid();
    void buildGridRussian();
    void setLanguage(int language);
    int language() const { return m_language; }
    void setInputAndOutput(bool flag);
    void setGraphicEqMode(bool on);
    void redraw();
    void setEqPassShown(bool on);
    bool eqPassShown() const { return m_eqPassShown; }
    void setCurveFillColor(const QColor& color);
    void setGridLineColor(const QColor& color);

    int channel() const { return m_channel; }
    CurveData* model() const { return m_model; }
    const QMap<int, PushButtonEQ*>& markers() const { return m_markers; }
    PushButtonEQ* marker(int key) const { return m_markers.value(key); }
    InfoShowGroup* infoGroup() const { return m_infoGroup; }
    PushButtonEQ* selectedMarker() const { return m_selectedMarker; }
    float hpfFreq() const { return m_hpfFreq; }
    float lpfFreq() const { return m_lpfFreq; }

signals:
    void evt_CurveChanged(int num);
    void evt_CurvePFChanged(int num);
    void evt_PEQPASSChanged(int value);
    void evt_EQButtonClick(int num);

public slots:
    void on_ByPass_H_L_Freq(int num, int valHL, float Freq);
    void on_buttonClick();
    void on_buttonMoved(int x, int y);
    void on_QButtonMoved(PushButtonEQ* pEQPointInfo, float Q);
    void on_QButtonClick(EQPointInfo* pEQPointInfo);
    void on_buttonPFMoved(int x, int y);
    void on_ConfigChanged(int num);
    void on_ConfigPFChanged(int num);
    void on_ConfigLightChanged(int num, bool flag);
    void on_PEQPASSChanged(int value);
    void on_hideShowInfoWidget();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Builds the grid for the present size unless it was built for it.
    void gridForSize();
    void rebuild(GridLabels labels);
    void placeMarkers();
    void addMarker(int key, bool crossover);
    // Writes a crossover band with gain 0 and frequency f.
    void writeCrossover(int key, float f);
    // The lower end of a crossover marker's range by the channel's speaker band.
    void applyLowerLimit(PushButtonEQ* m);
    bool isHighRangeOutput() const;
    float crossoverFreq(int key) const;
    int labelPointSize() const;
    QImage newLayer() const;
    void paintBackLayer(int W, int H);
    void paintOverlayLayer();

    int m_channel;
    bool m_eqPassShown = false;
    CurveData* m_model = nullptr;
    int m_language = 0;
    float m_hpfFreq = 20.0f;
    float m_lpfFreq = 20000.0f;
    int m_bandCount = 0;
    QColor m_curveFillColor = QColor(0, 0, 0, 255);
    QColor m_gridLineColor = QColor(0, 0, 0, 255);
    // The size the grid was last built for by a resize or a paint.
    QSize m_gridSize;
    bool m_gridQueued = false;
    QMap<int, PushButtonEQ*> m_markers;
    InfoShowGroup* m_infoGroup = nullptr;
    PushButtonEQ* m_selectedMarker = nullptr;

    // What lies under and over the own curve is kept as two pictures, drawn
    // again only when what they show changes: a marker drag then repaints
    // just the own curve, however many channels are overlaid.
    struct BackKey {
        QSize size;
        qreal dpr = 0;
        quint64 grid = 0;
        QRgb gridColor = 0;
        int labelPointSize = 0;
        QString eqPass;  // the notice in the language of the day; empty: none
        bool operator==(const BackKey& o) const
        {
            return size == o.size && dpr == o.dpr && grid == o.grid && gridColor == o.gridColor
                && labelPointSize == o.labelPointSize && eqPass == o.eqPass;
        }
    };
    struct OverlayKey {
        QSize size;
        qreal dpr = 0;
        QList<int> channels;
        QList<quint64> revisions;
        bool operator==(const OverlayKey& o) const
        {
            return size == o.size && dpr == o.dpr && channels == o.channels && revisions == o.revisions;
        }
    };
    BackKey m_backKey;
    OverlayKey m_overlayKey;
    QImage m_backLayer;
    QImage m_overlayLayer;
};
