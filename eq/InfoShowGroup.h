#pragma once
// The read-out of the selected band (frequency, gain, Q) with the two Q
// arrows placed around its marker. The arrows' distance from the marker shows
// the Q; dragging one reports a new Q, which the graph writes into the band.
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>

class EQPointInfo;
class Label;
class PushButtonEQ;
class PushButtonQ;
class QWidget;

class InfoShowGroup : public QObject {
    Q_OBJECT
public:
    static constexpr float kMinQ = 0.4f;
    static constexpr float kMaxQ = 15.0f;
    static constexpr float kQSpan = kMaxQ - kMinQ;
    static constexpr int kArrowSteps = 5;  // the full Q range spans five arrow widths

    InfoShowGroup(QWidget* graph, QObject* parent = nullptr);

    void selectMarker(PushButtonEQ* marker, bool show);
    void updatePosition();
    void updateText();
    void hide();
    void show();
    void setQButtonsDisabled(bool disabled);
    void EQButtonClicked(PushButtonEQ* marker);
    // While held, selections are recorded and only the last is placed, when
    // the last hold ends: a refresh reports every band in turn.
    void holdPlacement();
    void releasePlacement();
    // Reports of every band (a page shown, its rows rewritten) ask for no
    // read-out: from begin to end the read-out keeps its band and stays shown
    // or hidden as it was, placed once at the end. An explicit hide counts.
    void beginRefresh();
    void endRefresh();
    // Asked for: a band was selected and no hide came since.
    bool isShown() const { return m_shown; }

    PushButtonEQ* selectedMarker() const;
    EQPointInfo* selectedBand() const { return m_selectedBand; }
    PushButtonQ* leftButton() const;
    PushButtonQ* rightButton() const;
    Label* label() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void evt_QButtonMoved(PushButtonEQ* pEQPointInfo, float Q);
    void evt_QButtonClick(EQPointInfo* pEQPointInfo);

public slots:
    void on_leftButtonMoved(int x, int y);
    void on_rightButtonMoved(int x, int y);
    void on_leftButtonClick();
    void on_rightButtonClick();

private:
    void place();
    // Where the laid-out text covers no marker nor arrow of the graph.
    QPoint clearPlace(QWidget* graph, int x, int y) const;
    QString readoutText() const;
    void arrowMoved(bool left, int x);
    void setAllVisible(bool visible);

    // The widgets are the graph's children; guarded in case the graph goes first.
    QPointer<PushButtonQ> m_leftButton;
    QPointer<PushButtonQ> m_rightButton;
    QPointer<PushButtonEQ> m_selectedMarker;
    QPointer<Label> m_label;
    QString m_laidOutText;
    QFont m_laidOutFont;
    int m_designPixelSize = 0;  // of the text beside a marker of the design size
    bool m_layoutPending = false;
    int m_holds = 0;
    bool m_placePending = false;
    bool m_heldTextChanged = false;
    EQPointInfo* m_selectedBand = nullptr;
    bool m_shown = false;
    int m_refreshes = 0;
    QPointer<PushButtonEQ> m_refreshMarker;
    EQPointInfo* m_refreshBand = nullptr;
    bool m_refreshShown = false;
};
