#include "eq/PushButtonEQ.h"

#include <QMouseEvent>

PushButtonEQ::PushButtonEQ(int key, int channel, EQPointInfo* band, QWidget* parent)
    : PushButton(parent), m_key(key), m_channel(channel), m_band(band)
{
}

void PushButtonEQ::setup(const QString& text, int x, int y, int w, int h, const QString& offStyle,
                         const QString& onStyle)
{
    setText(text);
    move(x, y);
    resize(w, h);
    setStyleSheet(offStyle);
    m_offStyle = offStyle;
    m_onStyle = onStyle;
}

void PushButtonEQ::setDragBox(int minX, int maxX, int minY, int maxY)
{
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
}

void PushButtonEQ::setHighlighted(bool on)
{
    setStyleSheet(on ? m_onStyle : m_offStyle);
}

bool PushButtonEQ::isHighlighted() const
{
    return styleSheet() == m_onStyle;
}

void PushButtonEQ::mousePressEvent(QMouseEvent* event)
{
    PushButton::mousePressEvent(event);
    const QPoint global = event->globalPos();
    m_pressOffsetX = global.x() - pos().x();
    m_pressOffsetY = global.y() - pos().y();
    m_dragging = true;
    m_pressX = pos().x();
    m_pressY = pos().y();
    emit evt_buttonClicked();
}

void PushButtonEQ::mouseMoveEvent(QMouseEvent* event)
{
    PushButton::mouseMoveEvent(event);
    if (!m_dragging)
        return;
    const QPoint global = event->globalPos();
    int y = global.y() - m_pressOffsetY;
    if (y < m_minY)
        y = m_minY;
    if (y > m_maxY)
        y = m_maxY;
    int x;
    if (m_verticalOnly) {
        x = m_pressX;
    } else {
        x = global.x() - m_pressOffsetX;
        if (x < m_minX)
            x = m_minX;
        if (x > m_maxX)
            x = m_maxX;
    }
    move(x, y);
    emit evt_buttonMoved(x + width() / 2, y + height() / 2);
}

void PushButtonEQ::mouseReleaseEvent(QMouseEvent* event)
{
    PushButton::mouseReleaseEvent(event);
    m_dragging = false;
}
