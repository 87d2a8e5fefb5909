/*
 * Joins two input halves that may count in the same unit or in different ones. The request id and
 * kind stay 0 until setupFrequency or setAttributes stores them, so one of these must run before
 * on_valueChanged builds a request. The edit is the reference half: deviceValue reads it, and
 * setupFrequency makes its changes the group's evt_valueChanged.
 */
#pragma once
// A caption, a numeric edit and a horizontal slider showing one value in
// step: a change in either half moves the other and is reported once.
#include "widgets/Widget.h"

#include <QList>

struct NumericAttr;
class Label;
class LineEditNum;
class Slider;

class WidgetSliderGroup : public Widget {
    Q_OBJECT
public:
    explicit WidgetSliderGroup(QWidget* parent = nullptr);

    // Edit in hertz, slider on the 1/36-octave frequency index.
    static void setupFrequency(WidgetSliderGroup* group, const QString& text, int x, int y, int w,
                               int h, const QString& sliderStyle, const QString& editStyle,
                               const NumericAttr& attr, const QString& sliderActiveStyle);
    // For halves that need different attributes, such as different units; it also joins their
    // signals to each other.
    static void setSplitAttributes(WidgetSliderGroup* group, const NumericAttr& editAttr,
                                   const NumericAttr& sliderAttr);
    static void setAttributes(WidgetSliderGroup* group, const NumericAttr& attr);
    void setTitle(const QString& text);

    float deviceValue() const;
    void setFrequency(float hz);
    void setFrequencyLowerLimit(float hz);
    void setFrequencyUpperLimit(float hz);
    void storeFrequencyLowerLimit(float hz);
    void setLimits(float lower, float upper);
    void storeUpperLimit(float upper);
    void setLimitsEnabled(bool on);
    void appendEditTo(QList<QWidget*>* list) const;

    LineEditNum* edit() const { return m_edit; }
    Slider* slider() const { return m_slider; }
    Label* label() const { return m_label; }
    int requestId() const { return m_requestId; }
    int requestKind() const { return m_requestKind; }

signals:
    void evt_valueChanged(float value);
    void evt_ConfigLightChanged(bool flag);
    void evt_lastValueChanged(float value);

public slots:
    void on_curveChanged(float hz);
    // Slider activation moves the focus to the edit, and the edit's activation in turn switches
    // the slider's active style.
    void on_itemSliderActivate();
    void on_itemEQButtonActivate();
    void on_itemEditActivate(bool flag);
    void on_valueChanged(float value);

private:
    void connectSilentFollow();

    LineEditNum* m_edit = nullptr;
    Label* m_label = nullptr;
    Slider* m_slider = nullptr;
    // Copied into each request that on_valueChanged builds.
    int m_requestId = 0;
    int m_requestKind = 0;
};
