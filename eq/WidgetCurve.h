#pragma once
// The frame of one channel's EQ graph on its page: holds the painting widget,
// relays its signals to the page's panels and theirs back, remembers the band
// row that last took the focus, and paints the embedded background picture.
#include "widgets/Widget.h"

class WidgetOnPainting;

class WidgetCurve : public Widget {
    Q_OBJECT
public:
    WidgetCurve(int channel, QWidget* parent = nullptr);

    int channel() const { return m_channel; }
    WidgetOnPainting* paintingWidget() const { return m_painting; }
    int focusedBand() const { return m_focusedBand; }
    void setInputAndOutput(bool flag);
    void updateBackground();

signals:
    void evt_ByPass_H_L_Freq(int num, int valHL, float Freq);
    void evt_EQButtonClick(int num);
    void evt_CurveChanged(int num);
    void evt_CurvePFChanged(int num);
    void evt_ConfigChanged(int num);
    void evt_ConfigPFChanged(int num);
    void evt_PEQPASSChanged(int value);
    void evt_ConfigLightChanged(int num, bool flag);

public slots:
    void on_drawOnPainting();
    void on_getNowSliderFocuNum(int num, bool flag);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_channel;
    WidgetOnPainting* m_painting;
    int m_focusedBand = 1;
};
