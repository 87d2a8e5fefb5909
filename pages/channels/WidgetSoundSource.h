#pragma once
// Tone controls of the input source: bass, mid and treble from -12 to +12 dB,
// seven presets, a next-preset button and a pass switch that sets the bands
// flat and gives them back. Every change writes the tone parameters, each
// band to its four groups.
#include "widgets/Widget.h"

class Combobox;
class Label;
class LineEditNum;
class PushButtonSwitchText;
class PushButtonSystem;
class Slider;

class WidgetSoundSource : public Widget {
    Q_OBJECT
public:
    static constexpr int kBandCount = 3;
    static constexpr int kFlatCode = 120;

    explicit WidgetSoundSource(QWidget* parent);

    void sendToneBands();
    void presetIndexFromBands();
    void setBandCode(int band, int code);
    int bandCode(int band) const;
    void retranslate();

    PushButtonSystem* nextButton() const { return m_next; }
    PushButtonSwitchText* passSwitch() const { return m_pass; }
    Combobox* presetBox() const { return m_presets; }
    Slider* bandSlider(int band) const;
    LineEditNum* bandEdit(int band) const;

public slots:
    void on_LineEditChanged_1(double value);
    void on_LineEditChanged_2(double value);
    void on_LineEditChanged_3(double value);
    void on_SliderChanged(double value);
    void on_rightClick();
    void on_PassChanged();
    void on_currentIndex(int value);

private:
    struct Band {
        Slider* slider = nullptr;
        LineEditNum* edit = nullptr;
        Label* label = nullptr;
    };
    void buildBand(int band);
    void bandChanged(int band, double value);
    void sendBand(int band);
    void showBands();
    static QStringList presetTexts();

    PushButtonSystem* m_next = nullptr;
    PushButtonSwitchText* m_pass = nullptr;
    Combobox* m_presets = nullptr;
    Label* m_title = nullptr;
    Band m_bands[kBandCount];
    int m_codes[kBandCount] = {kFlatCode, kFlatCode, kFlatCode};
    int m_savedCodes[kBandCount] = {kFlatCode, kFlatCode, kFlatCode};
};
