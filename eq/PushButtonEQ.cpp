#include "eq/PushButtonEQ.h"
#include "widgets/SheetChange.h"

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
    m_box = DragBox{minX, maxX, minY, maxY};
}

void PushButtonEQ::setHighlighted(bool on)
{
    setStyleSheetIfChanged(this, on ? m_onStyle : m_offStyle);
}

bool PushButtonEQ::isHighlighted() const
{
    return styleSheet() == m_onStyle;
}

void PushButtonEQ::mousePressEvent(QMouseEvent* event)
{
    PushButton::mousePressEvent(event);
    m_pressOffset = event->globalPos() - pos();
    m_dragging = true;
    m_pressPos = pos();
    emit evt_buttonClicked();
}

void PushButtonEQ::mouseMoveEvent(QMouseEvent* event)
{
    PushButton::mouseMoveEvent(event);
    if (!m_dragging)
        return;
    QPoint p = m_box.place(event->globalPos(), m_pressOffset);
    if (m_verticalOnly)
        p.setX(m_pressPos.x());
    move(p);
    emit evt_buttonMoved(p.x() + width() / 2, p.y() + height() / 2);
}

void PushButtonEQ::mouseReleaseEvent(QMouseEvent* event)
{
    PushButton::mouseReleaseEvent(event);
    m_dragging = false;
}
