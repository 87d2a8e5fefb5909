/*
 * Drags the button with the mouse: a press records where it was grabbed, moves follow the pointer
 * within the bounds, and the release ends the drag.
 */
#include "pages/delayroute/PushButtonCar.h"

#include <QMouseEvent>
#include <QtMath>

PushButtonCar::PushButtonCar(QWidget* parent) : PushButton(parent) {}

void PushButtonCar::setBounds(int minX, int maxX, int minY, int maxY)
{
    // The bounds hold for the top-left corner, not for the centre that evt_buttonMoved reports.
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
}

void PushButtonCar::setup(QWidget* widget, int x, int y, int w, int h, const QString& style)
{
    widget->move(x, y);
    widget->resize(w, h);
    widget->setStyleSheet(style);
}

void PushButtonCar::applyStyle(const QString& style)
{
    setStyleSheet(style);
}

void PushButtonCar::mousePressEvent(QMouseEvent* event)
{
    PushButton::mousePressEvent(event);
    const QPointF g = event->screenPos();
    // Grabbed at screen x 500 with x() 120, the offset is 380, and a move to 510 asks for x 130.
    // Local coordinates would shift along with the button.
    m_grabDx = qRound(g.x()) - x();
    m_grabDy = qRound(g.y()) - y();
    m_pressX = x();
    m_pressY = y();
    m_dragging = true;
    emit evt_buttonClicked();
}

void PushButtonCar::mouseMoveEvent(QMouseEvent* event)
{
    PushButton::mouseMoveEvent(event);
    if (!m_dragging)
        return;
    const QPointF g = event->screenPos();
    const int nx = qBound(m_minX, qRound(g.x()) - m_grabDx, m_maxX);
    const int ny = qBound(m_minY, qRound(g.y()) - m_grabDy, m_maxY);
    move(nx, ny);
    emit evt_buttonMoved(nx + width() / 2, ny + height() / 2);
}

void PushButtonCar::mouseReleaseEvent(QMouseEvent* event)
{
    PushButton::mouseReleaseEvent(event);
    // Cleared before the signal, so its listeners see isDragging() false.
    m_dragging = false;
    emit evt_buttonRelease();
}
