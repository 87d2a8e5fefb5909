#pragma once
// Float slider: an integer QSlider position stands for value x 100. User moves
// emit evt_valueChanged; programmatic updates stay silent.
#include "widgets/ScaledSlider.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <memory>

struct NumericAttr;
struct RequestData;
class Slider : public ScaledSlider {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);

    static void setup(Slider* slider, int x, int y, int w, int h, const QString& style,
                      const NumericAttr& attr, const QString& activeStyle);
    static void setAttributes(Slider* slider, const NumericAttr& attr);
    void setRangeValue(double max, double min, double value);
    void setSelfStepping(bool on) { m_selfStepping = on; }
    bool selfStepping() const { return m_selfStepping; }
    void setActiveStyle(bool active);
    // For a slider that may never be on screen: its sheets wait until it is
    // first shown instead of being parsed and matched for nothing.
    void holdSheetUntilShown() { m_sheetHeld = true; }
    bool sheetHeld() const { return m_sheetHeld; }

    float currentValue() const;
    float deviceValue() const;
    uint16_t requestId() const { return m_requestId; }
    int requestKind() const { return m_requestKind; }
    int position() const { return m_position; }
    int maxPosition() const { return m_maxPosition; }
    int minPosition() const { return m_minPosition; }
    float step() const { return m_step; }
    float upperLimitPosition() const { return m_upperLimitPosition; }
    float lowerLimitPosition() const { return m_lowerLimitPosition; }
    bool limitsEnabled() const { return m_limitsEnabled; }
    QString activeStyleSheet() const { return m_activeStyle; }
    QString normalStyleSheet() const { return m_normalStyle; }

    void setDeviceValue(float v);
    void setFrequencyDeviceValue(float hz);
    void stepUp();
    void stepDown();

    void setLimits(float lower, float upper);
    void setFrequencyLowerLimit(float hz);
    void setFrequencyUpperLimit(float hz);
    void setLowerLimit(float value);
    void setUpperLimit(float value);
    void storeLowerLimit(float value);
    void storeUpperLimit(float value);
    void storeFrequencyLowerLimit(float hz);

    // Set by the EQ band panel on the sliders of the band it highlights; the
    // next press on the handle consumes it and takes the focus 300 ms later.
    bool itemActivateArmed = false;

signals:
    void evt_valueChanged(float value);
    void evt_itemActivate();
    void evt_addValue();
    void evt_subValue();
    void evt_dataChanged(RequestData* data);
    void evt_lastValueChanged(float value);

public slots:
    void on_valueChanged(int v);
    void on_actionTriggered(int action);
    void on_itemActivate();
    void on_updateUi(float value);
    void on_updateUi1(float hz);

public:
    // Whether on_updateUi(value) would leave the slider as it is.
    bool showsValue(float value) const;

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applySheet(const QString& sheet);

    bool m_sheetHeld = false;
    QString m_heldSheet;
    // Stores a new position and moves the handle without reporting it.
    void moveQuietly(int position);
    void pullToLimit(float limitPosition);

    bool m_selfStepping = true;
    float m_scale = 100.0f;
    int m_maxPosition = 0;
    int m_minPosition = 0;
    float m_step = 0;
    int m_position = 0;
    bool m_quiet = false;
    float m_deviceOffset = 0;
    float m_deviceScale = 1;
    bool m_limitsEnabled = false;
    float m_upperLimitPosition = 0;
    float m_lowerLimitPosition = 0;
    bool m_barColorEnabled = false;
    QColor m_barColor;
    float m_barRange = 0;
    QString m_activeStyle;
    QString m_normalStyle;
    uint16_t m_requestId = 0;
    int m_requestKind = 0;
    QString m_unit;
    int m_decimals = 0;
    QString m_textAtMax;
    QString m_textAtMin;
    uint8_t m_spare = 0;
};
