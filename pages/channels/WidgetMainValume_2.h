#pragma once
// Master volume: a vertical slider with an edit above and a caption below,
// written to the amplifier on every user change; a master mute switch and
// a second caption exist hidden.
#include "widgets/Widget.h"

#include <QList>
#include <cstdint>

class Label;
class LineEditNum;
class PushButtonSwitch;
class Slider;

class WidgetMainValume_2 : public Widget {
    Q_OBJECT
public:
    explicit WidgetMainValume_2(QWidget* parent);

    void retranslate(int language);
    void setMuteState(uint8_t value);
    uint8_t muteState() const;
    float volume() const;
    void setVolume(float dB);
    // How many volumes the user's gestures have sent so far.
    int volumesSent() const { return m_volumesSent; }
    void appendFocusWidgets(QList<QWidget*>& widgets) const;

    Label* captionLabel() const { return m_caption; }
    Slider* volumeSlider() const { return m_slider; }
    LineEditNum* volumeEdit() const { return m_edit; }
    PushButtonSwitch* muteSwitch() const { return m_mute; }
    Label* linkLabel() const { return m_linkLabel; }

public slots:
    void on_itemSliderActivate();
    void on_valueChanged(float value);
    void on_MuteChanged();
    void setInputAndOutput(bool flag);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* m_caption = nullptr;
    Slider* m_slider = nullptr;
    LineEditNum* m_edit = nullptr;
    PushButtonSwitch* m_mute = nullptr;
    Label* m_linkLabel = nullptr;
    int m_volumesSent = 0;
};
