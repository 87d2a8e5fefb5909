#include "eq/PushButtonQ.h"

#include <QDebug>
#include <QMouseEvent>

PushButtonQ::PushButtonQ(QWidget* parent) : PushButton(parent) {}

void PushButtonQ::setup(PushButtonQ* button, int x, int y, int w, int h, const QString& style)
{
    button->move(x, y);
    button->resize(w, h);
    button->setStyleSheet(style);
}

void PushButtonQ::setBounds(int minX, int maxX, int minY, int maxY)
{
    m_box = DragBox{minX, maxX, minY, maxY};
}

void PushButtonQ::mousePressEvent(QMouseEvent* event)
{
    qDebug() << "mousePressEvent";
    PushButton::mousePressEvent(event);
    m_pressOffset = event->globalPos() - pos();
    m_dragging = true;
    emit evt_buttonClicked();
}

void PushButtonQ::mouseMoveEvent(QMouseEvent* event)
{
    qDebug() << "mouseMoveEvent";
    PushButton::mouseMoveEvent(event);
    if (!m_dragging)
        return;
    const QPoint p = m_box.place(event->globalPos(), m_pressOffset);
    move(p);
    emit evt_buttonMoved(p.x(), p.y());
}

void PushButtonQ::mouseReleaseEvent(QMouseEvent* event)
{
    PushButton::mouseReleaseEvent(event);
    m_dragging = false;
}
