#pragma once
// Routing page: which input sources feed each output channel (a matrix of
// on/off buttons, one RouteMask per row), and below it the five input sources
// with their switches and volumes.
#include "pages/delayroute/RouteMask.h"
#include "widgets/Widget.h"

#include <QList>
#include <QStringList>

class Label;
class LineEditNum;
class PushButtonSwitch;
class PushButtonSwitchText;
class Slider;

class DialogRoute_2 : public Widget {
    Q_OBJECT
public:
    static constexpr int kRows = 8;
    static constexpr int kVisibleRows = 6;
    static constexpr int kSources = 5;

    explicit DialogRoute_2(QWidget* parent = nullptr);
    ~DialogRoute_2() override;

    // Rows outside 0..7 are ignored; reading one gives 0.
    void setRouteMask(int output, RouteMask mask);
    RouteMask routeMask(int output) const;
    void retranslate(int language);

    void setSourceSwitch(int type, int value);
    void setSourceVolume(int type, float dB);
    int sourceSwitch(int type) const;
    float sourceVolume(int type) const;
    // The volume a source keeps of one it is given, in dB.
    static float shownSourceVolume(float dB);
    void updateSourceButtons(int k, int on);

    PushButtonSwitchText* routeButton(int row, int column) const { return m_routeButtons.value(12 * row + column); }
    // The on/off switch of source k (0 High, 1 Low, 2 Optical, 3 Bluetooth, 4 USB).
    PushButtonSwitch* sourceSwitchButton(int k) const { return m_sourceSwitches.value(k); }
    // A title-bar source press: switch k toggles and sends as by a click,
    // without evt_Route_Btn back (k outside 0..4 is ignored).
    void mirrorSourceClick(int k);

    QWidget* m_background = nullptr;
    bool m_resizing = false;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    QString m_cellOnStyle;
    QString m_cellOffStyle;
    QString m_columnMarkerStyle;
    QString m_rowMarkerStyle;
    Slider* m_volumeSlider = nullptr;
    LineEditNum* m_volumeEdit = nullptr;
    QList<Label*> m_gridLabels;
    QList<Label*> m_columnMarkers;
    QList<Label*> m_rowMarkers;
    QList<PushButtonSwitch*> m_columnHeaders;
    QList<PushButtonSwitch*> m_rowHeaders;
    QList<PushButtonSwitchText*> m_routeButtons;
    QList<LineEditNum*> m_sourceVolumeEdits;
    QList<PushButtonSwitch*> m_sourceSelectButtons;
    QStringList m_sourceNames;

signals:
    void evt_Route_Btn(int num);

public slots:
    void on_dela_Slider_Edit_Volume(float value);
    void on_deal_Edit_Volume(float value);
    void on_List_btn_Route();
    void on_Link_btn_Route();
    void on_btn_Route();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    RouteMask m_routeMasks[kRows] = {};
    QList<PushButtonSwitch*> m_sourceSwitches;
    // Cleared while a title-bar press is mirrored here.
    bool m_emitRouteButton = true;

    void buildMatrix();
    void buildSources();
    // Each source's volume read-out ends where its button ends.
    void alignSourceVolumes();
    void connectMatrix(bool on);
};
