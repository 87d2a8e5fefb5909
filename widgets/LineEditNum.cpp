/*
 * Holds a float and shows it as text with a unit or as a limit word. Typed text, steps and device
 * values all end in showValue, which clamps, draws and stores in that order. User paths then emit
 * evt_valueChanged with the stored value, while updates from code stop at showValue. Enter and
 * focus-out first try the text as a limit word, then as a number, and fall back to the last value.
 */
#include "widgets/LineEditNum.h"

#include "app/NumericAttr.h"
#include "config/UIGlobalConfig.h"
#include "widgets/FrequencyIndex.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <cmath>

LineEditNum::LineEditNum(QWidget* parent) : LineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    connect(this, &QLineEdit::returnPressed, this, &LineEditNum::on_Enter);
}

void LineEditNum::setup(LineEditNum* edit, int x, int y, int w, int h, const QString& style,
                        const NumericAttr& attr)
{
    edit->setStyleSheet(style);
    edit->resize(w, h);
    edit->move(x, y);
    setAttributes(edit, attr);
}

// Everything that clamp and textFor read has to be in place before showValue runs at the end.
void LineEditNum::setAttributes(LineEditNum* edit, const NumericAttr& attr)
{
    edit->m_step = attr.step;
    edit->m_unit = attr.unit;
    edit->m_maximum = attr.maximum;
    edit->m_minimum = attr.minimum;
    edit->m_requestId = attr.requestId;
    edit->m_requestKind = attr.requestKind;
    edit->m_decimals = attr.decimals;
    edit->m_spare = attr.spare;
    edit->m_textAtMax = attr.textAtMax;
    edit->m_textAtMin = attr.textAtMin;
    edit->m_deviceOffset = attr.deviceOffset;
    edit->m_deviceScale = attr.effectiveScale();
    if (attr.altLimits) {
        edit->m_limitsEnabled = true;
        edit->m_upperLimit = attr.altMaximum;
        edit->m_lowerLimit = attr.altMinimum;
    } else {
        // With the limits off, clamp uses the range itself; these copies only keep the limit
        // getters meaningful.
        edit->m_limitsEnabled = false;
        edit->m_upperLimit = attr.maximum;
        edit->m_lowerLimit = attr.minimum;
    }
    if (attr.integerDisplay)
        edit->m_integerDisplay = true;
    // showValue clamps its argument in place, so it needs a copy of the const attribute.
    float initial = attr.initial;
    edit->showValue(initial);
}

void LineEditNum::setupGeometry(LineEditNum* edit, int x, int y, int w, int h, const QString& style)
{
    edit->setStyleSheet(style);
    edit->resize(w, h);
    edit->move(x, y);
}

void LineEditNum::setUnit(LineEditNum* edit, const QString& unit)
{
    edit->m_unit = unit;
}

// Replaces the unit and one of the two limit words. The text on screen stays until the next
// showValue.
void LineEditNum::setLimitText(LineEditNum* edit, const NumericAttr& attr, bool atMax)
{
    edit->m_unit = attr.unit;
    if (atMax)
        edit->m_textAtMax = attr.textAtMax;
    else
        edit->m_textAtMin = attr.textAtMin;
}

void LineEditNum::applyStyle(QWidget* widget, const QString& style)
{
    widget->setStyleSheet(style);
}

// Takes the maximum first. Value and text stay as they are until the next showValue.
void LineEditNum::setRange(float max, float min)
{
    m_maximum = max;
    m_minimum = min;
}

// Inverse of setDeviceValue: with scale 10 and offset 5, a value of 2 gives 25, and 25 comes back
// as (25 - 5) / 10 = 2.
float LineEditNum::deviceValue() const
{
    return m_value * m_deviceScale + m_deviceOffset;
}

// The narrower limits replace the range when enabled; the two are not combined.
void LineEditNum::clamp(float& v) const
{
    const float upper = m_limitsEnabled ? m_upperLimit : m_maximum;
    const float lower = m_limitsEnabled ? m_lowerLimit : m_minimum;
    if (v > upper)
        v = upper;
    else if (v < lower)
        v = lower;
}

// Limit words belong to the full range, not to the narrower limits: with maximum 20 and an upper
// limit of 10, a value of 10 is shown as a number.
QString LineEditNum::textFor(float v) const
{
    if (v >= m_maximum && !m_textAtMax.isEmpty())
        return m_textAtMax;
    if (v <= m_minimum && !m_textAtMin.isEmpty())
        return m_textAtMin;
    // With integer display and one decimal, 9999.5 keeps its decimal while 12500 is shown without
    // one.
    const int d = (v >= 10000 && m_integerDisplay) ? 0 : m_decimals;
    return QString::number(v, 'f', d) + m_unit;
}

void LineEditNum::showValue(float& v)
{
    clamp(v);
    setText(textFor(v));
    m_value = v;
}

// Clamps its own copy, so an out-of-range v counts as shown when the edit already stands at that
// limit.
bool LineEditNum::showsValue(float v) const
{
    clamp(v);
    return m_value == v && text() == textFor(v);
}

// Silent, so a value read back from the device is not reported as a user edit. The scale must not
// be zero.
void LineEditNum::setDeviceValue(float v)
{
    float value = (v - m_deviceOffset) / m_deviceScale;
    showValue(value);
}

void LineEditNum::on_updateUi(float v)
{
    showValue(v);
}

void LineEditNum::on_updateUi1(float index)
{
    float hz = FrequencyIndex::frequency(index);
    showValue(hz);
}

// Same conversion as on_updateUi1, but reported through evt_valueChanged.
void LineEditNum::setCurrentValue1(float index)
{
    float hz = FrequencyIndex::frequency(index);
    showValue(hz);
    emit evt_valueChanged(m_value);
}

void LineEditNum::setValue(float v)
{
    showValue(v);
    emit evt_valueChanged(m_value);
}

// Example with step 0.1 and one decimal: 0.3 is 3 steps, so up gives 4 x 0.1 = 0.4. From 0.23,
// which is off the grid, up gives 0.33, rounded to 0.3. The result is not clamped here; showValue
// does that.
float LineEditNum::steppedValue(int direction) const
{
    // The step as the decimal it was written as (0.1f is not 0.1), and a value
    // on the step's grid as a whole number of steps: n steps are n x step, so
    // no float error piles up from press to press.
    const double step = std::round(double(m_step) * 1e6) / 1e6;
    // A zero or negative step, or one that rounds to zero at six decimals, leaves the value alone.
    if (!(step > 0))
        return m_value;
    const double units = double(m_value) / step;
    const double n = std::round(units);
    const int sign = direction > 0 ? 1 : -1;
    // The 1e-3 tolerance absorbs float error in the stored value; anything further off the grid
    // moves by one step from where it is.
    double v = std::abs(units - n) < 1e-3 ? (n + sign) * step : double(m_value) + sign * step;
    // Then the number as the edit shows it, where the step is no finer than that.
    const double shown = std::pow(10.0, m_decimals);
    // A finer step must skip the rounding: with step 0.05 and one decimal, 1.0 down to 0.95 would
    // round back to 1.0 and stick.
    if (step * shown >= 1.0 - 1e-9)
        v = std::round(v * shown) / shown;
    return float(v);
}

// Emits even when the value is already at its limit and does not move.
void LineEditNum::addValue()
{
    float v = steppedValue(+1);
    showValue(v);
    emit evt_valueChanged(m_value);
}

void LineEditNum::subValue()
{
    float v = steppedValue(-1);
    showValue(v);
    emit evt_valueChanged(m_value);
}

// Emits only when the new limits push the value: 15 with limits 0 to 10 becomes 10 and is
// reported, while 5 stays and nothing is sent.
void LineEditNum::setLimits(float lower, float upper)
{
    m_lowerLimit = lower;
    m_upperLimit = upper;
    if (m_value > upper) {
        showValue(m_upperLimit);
        emit evt_valueChanged(m_value);
    }
    if (m_value < lower) {
        showValue(m_lowerLimit);
        emit evt_valueChanged(m_value);
    }
}

void LineEditNum::setLowerLimit(float lower)
{
    m_lowerLimit = lower;
    if (m_value < lower) {
        showValue(m_lowerLimit);
        emit evt_valueChanged(m_value);
    }
}

void LineEditNum::setUpperLimit(float upper)
{
    m_upperLimit = upper;
    if (m_value > upper) {
        showValue(m_upperLimit);
        emit evt_valueChanged(m_value);
    }
}

// Removes the unit wherever it occurs, so both "12.5dB" and a bare "12.5" come out as "12.5".
QString LineEditNum::textWithoutUnit() const
{
    QString t = text();
    if (!m_unit.isEmpty())
        t.remove(m_unit, Qt::CaseSensitive);
    return t;
}

// Goes through showValue, so limits changed since the last display also clamp the stored value,
// without a signal.
void LineEditNum::restoreText()
{
    float v = m_value;
    showValue(v);
}

bool LineEditNum::takeTypedValue(float* out)
{
    bool ok = false;
    // toFloat accepts "inf" and "nan" as numbers, hence the extra finite test.
    const float p = textWithoutUnit().toFloat(&ok);
    // Text that is no number must not turn into 0 and reach the amplifier.
    if (!ok || !std::isfinite(p)) {
        restoreText();
        return false;
    }
    *out = p;
    return true;
}

// Has to run before the number parse, which would reject the word. It emits even if the value was
// already at that limit.
bool LineEditNum::takeLimitText()
{
    const QString t = textWithoutUnit();
    if (!m_textAtMax.isEmpty() && t == m_textAtMax) {
        showValue(m_maximum);
    } else if (!m_textAtMin.isEmpty() && t == m_textAtMin) {
        showValue(m_minimum);
    } else {
        return false;
    }
    emit evt_valueChanged(m_value);
    return true;
}

// Reports a valid number even when unchanged, unlike focus-out.
void LineEditNum::on_Enter()
{
    if (!takeLimitText()) {
        float p = 0;
        if (takeTypedValue(&p)) {
            showValue(p);
            emit evt_valueChanged(m_value);
        }
    }
    emit evt_itemActivate(false);
}

void LineEditNum::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Returns before the skip flag is cleared and before evt_itemActivate(false) is sent.
    if (ignoreFocusOut)
        return;
    if (skipNextFocusOut) {
        skipNextFocusOut = false;
    } else {
        if (!takeLimitText()) {
            float p = 0;
            if (takeTypedValue(&p)) {
                const float old = m_value;
                // p comes back clamped, so the comparison and the signal use the value really
                // shown: at 20 with maximum 20, typing 25 emits nothing.
                showValue(p);
                if (p != old)
                    emit evt_valueChanged(p);
            }
        }
    }
    emit evt_itemActivate(false);
}

// Calls QLineEdit directly, passing over LineEdit's handler, so get_edit_num is not emitted and
// the selection is queued once.
void LineEditNum::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    UIGlobalConfig::instance()->setCurrentFocusWidget(this);
    selectAllLater();
    emit evt_itemActivate(true);
}

// Leaves the context menu event unhandled, so QLineEdit's own edit menu does not open.
bool LineEditNum::event(QEvent* event)
{
    if (event->type() == QEvent::ContextMenu)
        return false;
    return LineEdit::event(event);
}

void LineEditNum::wheelEvent(QWheelEvent* event)
{
    event->ignore();
    const QPoint d = event->angleDelta();
    // Falls back to the horizontal delta when the vertical one is zero.
    const int delta = d.y() != 0 ? d.y() : d.x();
    if (delta < 0)
        subValue();
    else
        addValue();
}

// The base class handles the key first; the arrows then step the value or leave the field,
// wherever the cursor stands.
void LineEditNum::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Up:
        addValue();
        break;
    case Qt::Key_Down:
        subValue();
        break;
    case Qt::Key_Right:
        if (m_rightKeySignal) {
            emit evt_end_Key_Right();
        } else {
            // A synthetic Tab lets Qt's normal tab order pick the next widget.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(this, &tab);
        }
        break;
    case Qt::Key_Left:
        if (m_leftKeySignal) {
            emit evt_home_Key_Left();
        } else {
            QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::NoModifier);
            QCoreApplication::sendEvent(this, &backtab);
        }
        break;
    default:
        break;
    }
}
