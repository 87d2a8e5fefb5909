#pragma once
// One band of a channel's 31-band EQ as a narrow vertical strip: gain edit,
// gain slider and frequency edit. Keeps the band in step in its controls, in
// the channel's curve model and on the amplifier (one band write per change
// made here); values from the amplifier are shown and modelled, never sent.
#include "widgets/Widget.h"

#include <QList>
#include <QString>

class CurveDataManager;
class Label;
class LineEditNum;
class PushButtonSwitch;
class Slider;

class WidgetCurveConfigItem : public Widget {
    Q_OBJECT
public:
    WidgetCurveConfigItem(int moduleId, int channel, Widget* parent = nullptr);
    ~WidgetCurveConfigItem() override;

    // The looks of every row's controls, scaled to the store's current texts,
    // for the sheet of the panel that holds the rows: parsed once per panel,
    // the controls carry no sheet of their own.
    static QString rowSheet();

    static void setup(WidgetCurveConfigItem* row, int band, float frequency, float q, int x, int y,
                      int w, int h);

    // The band write of the edits' current values; nothing while a channel
    // record from the amplifier is being applied.
    void sendBandRequest();

    double savedGain() const { return m_savedGain; }
    void setSavedGain(double gain) { m_savedGain = gain; }
    int bandSwitchValue() const;
    int bandSwitchState() const { return bandSwitchValue(); }
    void setBandSwitch(uint8_t value);
    void setBandSwitchState(uint8_t value) { setBandSwitch(value); }
    int bandNumber() const { return m_band; }
    int moduleId() const { return m_moduleId; }
    int channel() const { return m_channel; }
    QList<QWidget*>* focusWidgets();
    void focusGainEdit();
    void setFrequencyQDisabled(bool disabled);
    void setRowDisabled(bool disabled);
    void setRowDisabledKeepFreqQ(bool disabled);
    void setSliderActive(bool active);
    // A look of the frequency edit's own (a lit or a mode look); an empty
    // sheet gives it back the row look of the panel's sheet.
    void setFrequencyEditLook(const QString& sheet);
    bool isScaled() const { return m_scaled; }

    LineEditNum* gainEdit() const { return m_gainEdit; }
    LineEditNum* frequencyEdit() const { return m_freqEdit; }
    LineEditNum* qEdit() const { return m_qEdit; }
    Slider* gainSlider() const { return m_gainSlider; }
    PushButtonSwitch* bandSwitch() const { return m_bandSwitch; }

    // True when the gain counts as non-zero for the band's on/off switch.
    static bool gainIsOn(double gain);
    // Whether on_deal_EQPass_Change(val) would leave the row and its band as they are.
    bool showsEqPassGain(float val) const;

signals:
    void evt_deal_Gain_Before(int ch, int num, float gain);
    void evt_Hz_Q_valueChanged(QString HzValue, QString QValue);
    void evt_drawOnPainting();
    void evt_ConfigChanged(int num);
    void evt_itemActivate();
    void evt_ConfigLightChanged(int num, bool flag);
    void evt_checkSwitchValueChanged(int index, int value);
    void evt_QvaleChanged(float value);
    void evt_FreqChanged(float value);

public slots:
    void on_LineEditQChanged(double value);
    void on_LineEditQChanged_2(QString val);
    void on_LineEditGainChanged(double value);
    void on_LineEditHzChanged(double value);
    void on_LineEditHzChanged_2(QString val);
    void on_SliderChanged(double value);
    void on_deal_EQPass_Change(float val);
    void on_CurveChanged(bool isSend);
    void on_itemEditActivate(bool flag);
    void on_itemSliderActivate();
    void on_itemEQButtonActivate();
    void on_checkSwitchChanged();
    void on_checkSwitchChanged2();
    void on_checkSwitchChangedV2();
    void on_panelFreqIndexChanged(float index);
    void on_panelFreqChanged(float hz);
    void on_panelQChanged(float q);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Writes the band to the curve model (linked channels too) and tells the graph.
    void writeBand(float q, float gain, float freq, bool notify = true);
    void writeFromEdits();
    void showGain(float gain);
    void setSwitchFromGain(double gain);
    static float roundedText(const LineEditNum* edit);
    // Puts the edit's value on a band step; true when that changed it.
    static bool putOnGrid(LineEditNum* edit, float (*grid)(float));

    bool m_styleGuard = false;
    bool m_scaled = false;
    Slider* m_gainSlider = nullptr;
    LineEditNum* m_qEdit = nullptr;
    LineEditNum* m_gainEdit = nullptr;
    LineEditNum* m_freqEdit = nullptr;
    Label* m_numberLabel = nullptr;
    int m_moduleId;
    QList<QWidget*> m_focusList;
    CurveDataManager* m_curveManager = nullptr;
    int m_band = 0;
    int m_channel;
    int m_payloadKind;
    double m_lastGain = 0;
    double m_savedGain = 0;
    PushButtonSwitch* m_bandSwitch = nullptr;
    // Set while setup() writes the initial band: nothing is sent meanwhile.
    bool m_settingUp = false;
};
