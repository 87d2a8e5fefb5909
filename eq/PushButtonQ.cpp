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
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
}

void PushButtonQ::mousePressEvent(QMouseEvent* event)
{
    qDebug() << "mousePressEvent";
    PushButton::mousePressEvent(event);
    const QPoint global = event->globalPos();
    m_pressOffsetX = global.x() - pos().x();
    m_pressOffsetY = global.y() - pos().y();
    m_dragging = true;
    emit evt_buttonClicked();
}

void PushButtonQ::mouseMoveEvent(QMouseEvent* event)
{
    qDebug() << "mouseMoveEvent";
    PushButton::mouseMoveEvent(event);
    if (!m_dragging)
        return;
    const QPoint global = event->globalPos();
    int y = global.y() - m_pressOffsetY;
    if (y < m_minY)
        y = m_minY;
    if (y > m_maxY)
        y = m_maxY;
    int x = global.x() - m_pressOffsetX;
    if (x < m_minX)
        x = m_minX;
    if (x > m_maxX)
        x = m_maxX;
    move(x, y);
    emit evt_buttonMoved(x, y);
}

void PushButtonQ::mouseReleaseEvent(QMouseEvent* event)
{
    PushButton::mouseReleaseEvent(event);
    m_dragging = false;
}
