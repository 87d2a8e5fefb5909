#include "widgets/Slider.h"
#include "widgets/SheetChange.h"

#include "app/NumericAttr.h"
#include "widgets/FrequencyIndex.h"
#include "widgets/TruncateToInt.h"

#include <QDebug>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

Slider::Slider(QWidget* parent) : ScaledSlider(parent)
{
    connect(this, &QSlider::valueChanged, this, &Slider::on_valueChanged);
    connect(this, &QSlider::actionTriggered, this, &Slider::on_actionTriggered);
    connect(this, &QSlider::sliderPressed, this, &Slider::evt_itemActivate);
    connect(this, &QSlider::sliderPressed, this, &Slider::on_itemActivate);
}

void Slider::setup(Slider* slider, int x, int y, int w, int h, const QString& style,
                   const NumericAttr& attr, const QString& activeStyle)
{
    slider->move(x, y);
    slider->resize(w, h);
    slider->applySheet(style);
    slider->m_normalStyle = style;
    slider->m_activeStyle = activeStyle;
    setAttributes(slider, attr);
}

void Slider::setAttributes(Slider* slider, const NumericAttr& attr)
{
    slider->m_step = attr.step;
    slider->m_unit = attr.unit;
    slider->m_requestId = attr.requestId;
    slider->m_requestKind = attr.requestKind;
    slider->m_decimals = attr.decimals;
    slider->m_spare = attr.spare;
    slider->m_textAtMax = attr.textAtMax;
    slider->m_textAtMin = attr.textAtMin;
    slider->m_deviceOffset = attr.deviceOffset;
    slider->m_deviceScale = attr.effectiveScale();
    slider->m_limitsEnabled = attr.altLimits;
    const float s = slider->m_scale;
    slider->m_upperLimitPosition = s * (attr.altLimits ? attr.altMaximum : attr.maximum);
    slider->m_lowerLimitPosition = s * (attr.altLimits ? attr.altMinimum : attr.minimum);
    slider->m_barColorEnabled = attr.barColorEnabled;
    if (attr.barColorEnabled)
        slider->m_barColor = attr.barColor;
    slider->m_barRange = 100.0f * truncToInt(attr.maximum) - 100.0f * truncToInt(attr.minimum);
    slider->setRangeValue(attr.maximum, attr.minimum, attr.initial);
}

void Slider::setRangeValue(double max, double min, double value)
{
    const int lo = truncToInt(min * m_scale);
    const int hi = truncToInt(max * m_scale);
    setRange(lo, hi);
    m_maxPosition = hi;
    m_minPosition = lo;
    m_position = truncToInt(value * m_scale);
    setValue(m_position);
    emit evt_valueChanged(static_cast<float>(value));
}

void Slider::setActiveStyle(bool active)
{
    applySheet(active ? m_activeStyle : m_normalStyle);
}

void Slider::applySheet(const QString& sheet)
{
    if (m_sheetHeld)
        m_heldSheet = sheet;
    else
        setStyleSheetIfChanged(this, sheet);
}

void Slider::showEvent(QShowEvent* event)
{
    if (m_sheetHeld) {
        m_sheetHeld = false;
        setStyleSheetIfChanged(this, m_heldSheet);
    }
    QSlider::showEvent(event);
}

float Slider::currentValue() const
{
    return m_position / m_scale;
}

float Slider::deviceValue() const
{
    return m_position / m_scale * m_deviceScale + m_deviceOffset;
}

void Slider::moveQuietly(int position)
{
    m_position = position;
    const int shown = qBound(minimum(), position, maximum());
    if (shown != value())
        m_quiet = true;
    setValue(shown);
    // The notification has been swallowed by now, unless none came (signals
    // blocked); then the next user move must still be reported.
    m_quiet = false;
}

void Slider::on_updateUi(float value)
{
    moveQuietly(roundToInt(static_cast<double>(value) * m_scale));
}

bool Slider::showsValue(float value) const
{
    const int position = roundToInt(static_cast<double>(value) * m_scale);
    return m_position == position && this->value() == qBound(minimum(), position, maximum());
}

void Slider::on_updateUi1(float hz)
{
    moveQuietly(truncToInt(static_cast<double>(FrequencyIndex::index(hz)) * m_scale));
}

void Slider::setDeviceValue(float v)
{
    const float value = (v - m_deviceOffset) / m_deviceScale;
    const double candidate = static_cast<double>(value) * m_scale;
    if (!(candidate >= m_minPosition && candidate <= m_maxPosition))
        return;
    moveQuietly(roundToInt(candidate));
}

void Slider::setFrequencyDeviceValue(float hz)
{
    setDeviceValue(static_cast<float>(FrequencyIndex::index(hz)));
}

void Slider::stepUp()
{
    int p = truncToInt(m_position + m_step * m_scale);
    if (m_limitsEnabled) {
        if (p > m_upperLimitPosition)
            p = truncToInt(m_upperLimitPosition);
    } else if (p > m_maxPosition) {
        p = m_maxPosition;
    }
    // A stored position outside the range (from the device) must not make a
    // step report a value outside it.
    p = qBound(m_minPosition, p, m_maxPosition);
    moveQuietly(p);
    emit evt_valueChanged(m_position / m_scale);
}

void Slider::stepDown()
{
    int p = truncToInt(m_position - m_step * m_scale);
    if (m_limitsEnabled) {
        if (p < m_lowerLimitPosition)
            p = truncToInt(m_lowerLimitPosition);
    } else if (p < m_minPosition) {
        p = m_minPosition;
    }
    p = qBound(m_minPosition, p, m_maxPosition);
    moveQuietly(p);
    emit evt_valueChanged(m_position / m_scale);
}

void Slider::pullToLimit(float limitPosition)
{
    m_position = truncToInt(limitPosition);
    setValue(m_position);
}

void Slider::setLimits(float lower, float upper)
{
    m_lowerLimitPosition = m_scale * lower;
    m_upperLimitPosition = m_scale * upper;
    if (m_position > m_upperLimitPosition) {
        pullToLimit(m_upperLimitPosition);
        emit evt_valueChanged(m_position / m_scale);
    }
    if (m_position < m_lowerLimitPosition) {
        pullToLimit(m_lowerLimitPosition);
        emit evt_valueChanged(m_position / m_scale);
    }
}

void Slider::setFrequencyLowerLimit(float hz)
{
    m_lowerLimitPosition = FrequencyIndex::index(hz) * m_scale;
    if (m_position < m_lowerLimitPosition)
        pullToLimit(m_lowerLimitPosition);
}

void Slider::setFrequencyUpperLimit(float hz)
{
    m_upperLimitPosition = FrequencyIndex::index(hz) * m_scale;
    if (m_position > m_upperLimitPosition)
        pullToLimit(m_upperLimitPosition);
}

void Slider::setLowerLimit(float value)
{
    m_lowerLimitPosition = m_scale * value;
    if (m_position < m_lowerLimitPosition)
        pullToLimit(m_lowerLimitPosition);
}

void Slider::setUpperLimit(float value)
{
    m_upperLimitPosition = m_scale * value;
    if (m_position > m_upperLimitPosition)
        pullToLimit(m_upperLimitPosition);
}

void Slider::storeLowerLimit(float value)
{
    m_lowerLimitPosition = m_scale * value;
}

void Slider::storeUpperLimit(float value)
{
    m_upperLimitPosition = m_scale * value;
}

void Slider::storeFrequencyLowerLimit(float hz)
{
    m_lowerLimitPosition = FrequencyIndex::index(hz) * m_scale;
}

void Slider::on_valueChanged(int v)
{
    if (v > m_maxPosition || v < m_minPosition)
        return;
    if (m_quiet) {
        m_quiet = false;
        return;
    }
    m_position = v;
    setValue(v);
    emit evt_valueChanged(v / m_scale);
}

void Slider::on_actionTriggered(int)
{
    int p = sliderPosition();
    emit evt_itemActivate();
    if (m_limitsEnabled) {
        p = qMin(p, truncToInt(m_upperLimitPosition));
        p = qMax(p, truncToInt(m_lowerLimitPosition));
        m_position = p;
        setSliderPosition(p);
    }
}

void Slider::on_itemActivate()
{
    if (!itemActivateArmed)
        return;
    qDebug() << "Slider::on_itemActivate";
    itemActivateArmed = false;
    setFocusPolicy(Qt::ClickFocus);
    QTimer::singleShot(300, this, [this] {
        setFocusPolicy(Qt::NoFocus);
        setFocus(Qt::OtherFocusReason);
    });
}

void Slider::timerEvent(QTimerEvent*)
{
    // No auto-repeat of a held press on the groove: one press, one page step.
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    ScaledSlider::mouseReleaseEvent(event);
}

void Slider::wheelEvent(QWheelEvent* event)
{
    const QPoint d = event->angleDelta();
    const int delta = d.y() != 0 ? d.y() : d.x();
    if (delta < 0) {
        if (m_selfStepping)
            stepDown();
        else
            emit evt_subValue();
    } else {
        if (m_selfStepping)
            stepUp();
        else
            emit evt_addValue();
    }
    event->accept();
}

void Slider::keyPressEvent(QKeyEvent* event)
{
    qDebug() << "keyPressEvent";
    switch (event->key()) {
    case Qt::Key_Up:
        if (m_selfStepping)
            stepUp();
        else
            emit evt_addValue();
        break;
    case Qt::Key_Down:
        if (m_selfStepping)
            stepDown();
        else
            emit evt_subValue();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    default:
        QAbstractSlider::keyPressEvent(event);
        break;
    }
}

void Slider::focusOutEvent(QFocusEvent* event)
{
    QSlider::focusOutEvent(event);
    applySheet(m_normalStyle);
}

void Slider::paintEvent(QPaintEvent* event)
{
    ScaledSlider::paintEvent(event);
    if (!m_barColorEnabled || m_barRange == 0)
        return;
    const float r = (m_position < 0 || m_minPosition < 0) ? float(m_position - m_minPosition)
                                                          : float(m_position);
    const int W = width();
    const int H = height();
    QPainter p(this);
    if (orientation() == Qt::Horizontal) {
        const int u = H / 32;
        p.setClipRect(W * 14 / 126, H / 2 - 5 * u, 1000, 10 * u);
        p.setPen(QPen(m_barColor, 3 * u));
        p.drawLine(QPointF(W * 12 / 126, H / 2 - u),
                   QPointF((W - 30) * r / m_barRange + 3 * u, H / 2 - u));
    } else {
        const int u = H / 130;
        p.setClipRect(W / 2 - 5, H * 18 / 130, 10, H * 97 / 130);
        p.setPen(QPen(m_barColor, 3 * u));
        const double startY = H * 112 / 130;
        const double endY = 34 * u + (1 - r / m_barRange) * (H - 40);
        if (endY < startY)
            p.drawLine(QPointF(W / 2, startY), QPointF(W / 2, endY));
    }
}
