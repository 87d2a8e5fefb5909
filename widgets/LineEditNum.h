#pragma once
// Numeric field beside a slider: a float shown with fixed decimals and a unit,
// clamped into a range or narrower limits. User edits emit; updates from code
// (on_updateUi, setDeviceValue) stay silent.
#include "widgets/LineEdit.h"

#include <cstdint>

struct NumericAttr;

class LineEditNum : public LineEdit {
    Q_OBJECT
public:
    explicit LineEditNum(QWidget* parent = nullptr);

    static void setup(LineEditNum* edit, int x, int y, int w, int h, const QString& style,
                      const NumericAttr& attr);
    static void setAttributes(LineEditNum* edit, const NumericAttr& attr);
    static void setupGeometry(LineEditNum* edit, int x, int y, int w, int h, const QString& style);
    static void setUnit(LineEditNum* edit, const QString& unit);
    static void setLimitText(LineEditNum* edit, const NumericAttr& attr, bool atMax);
    static void applyStyle(QWidget* widget, const QString& style);
    using LineEdit::applyStyle;

    void setDecimals(int decimals) { m_decimals = decimals; }
    void setStep(float step) { m_step = step; }
    void setRange(float max, float min);

    float value() const { return m_value; }
    float deviceValue() const;
    uint16_t requestId() const { return m_requestId; }
    int requestKind() const { return m_requestKind; }
    float maximum() const { return m_maximum; }
    float minimum() const { return m_minimum; }
    float step() const { return m_step; }
    QString unit() const { return m_unit; }
    int decimals() const { return m_decimals; }
    float upperLimit() const { return m_upperLimit; }
    float lowerLimit() const { return m_lowerLimit; }
    bool limitsEnabled() const { return m_limitsEnabled; }

    void setDeviceValue(float v);
    void setValue(float v);
    // Clamps v in place, shows it (or a limit text) and stores it.
    void showValue(float& v);
    // Whether showValue(v) would leave the edit as it is.
    bool showsValue(float v) const;

    void setLimits(float lower, float upper);
    void setLowerLimit(float lower);
    void setUpperLimit(float upper);
    void storeLowerLimit(float lower) { m_lowerLimit = lower; }
    void storeUpperLimit(float upper) { m_upperLimit = upper; }
    void setLimitsEnabled(bool on) { m_limitsEnabled = on; }
    void setLeftKeySignal(bool on) { m_leftKeySignal = on; }
    void setRightKeySignal(bool on) { m_rightKeySignal = on; }

    // Set by an owner just before it moves the focus here from code: the next
    // focus-out clears it instead of taking the text.
    bool skipNextFocusOut = false;
    // While set, losing the focus does nothing (the edit commits on Enter only).
    bool ignoreFocusOut = false;

signals:
    void evt_itemActivate(bool flag);
    void evt_home_Key_Left();
    void evt_end_Key_Right();

public slots:
    void on_updateUi(float v);
    void on_updateUi1(float index);
    void setCurrentValue1(float index);
    void addValue();
    void subValue();
    void on_Enter();

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void clamp(float& v) const;
    // One step up (direction > 0) or down from the value, on the step's grid.
    float steppedValue(int direction) const;
    QString textFor(float v) const;
    QString textWithoutUnit() const;
    // Takes the typed text as the user's value; false when it is not a number,
    // in which case the text shown before is restored.
    bool takeTypedValue(float* out);
    // A field left showing a limit word stands for that limit: shows and
    // reports it. False when the text is no limit word.
    bool takeLimitText();
    void restoreText();

    float m_maximum = 0;
    float m_minimum = 0;
    float m_step = 0.1f;
    QString m_unit;
    int m_decimals = 0;
    float m_value = 0;
    float m_deviceOffset = 0;
    float m_deviceScale = 1;
    bool m_integerDisplay = false;
    bool m_limitsEnabled = false;
    float m_upperLimit = 0;
    float m_lowerLimit = 0;
    QString m_textAtMax;
    QString m_textAtMin;
    uint16_t m_requestId = 0;
    int m_requestKind = 0;
    bool m_leftKeySignal = false;
    bool m_rightKeySignal = false;
    uint8_t m_spare = 0;
};
