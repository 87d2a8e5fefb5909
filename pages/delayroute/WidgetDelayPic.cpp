/*
 * Turns the place of a draggable marker into delays for six points on the picture's edge. The
 * marker's move signal only stores the listener point and asks for a repaint; paintEvent() then
 * works out distances and delays and reports them with ctrl false. A release reports the stored
 * delays with ctrl true, so what goes out then is what the last paint left in m_delay.
 */
#include "pages/delayroute/WidgetDelayPic.h"

#include "config/StyleSheetMap.h"
#include "pages/delayroute/PushButtonCar.h"

#include <QDebug>
#include <QPainter>
#include <cmath>

WidgetDelayPic::WidgetDelayPic(QWidget* parent) : Widget(parent)
{
    // The widget is not visible yet, so Qt holds the resize event back until it is shown;
    // resizeEvent() needs the marker, which does not exist here.
    resize(94, 147);
    setStyleSheet(StyleSheetMap["WidgetCarDelayPic"]);
    m_pushButtonCar = new PushButtonCar(this);
    PushButtonCar::setup(m_pushButtonCar, 0, 0, 14, 14, StyleSheetMap["WidgetCarDelayPic"]);
    // Needs the marker's size, so it follows setup().
    updateBounds();
    m_listenerX = width() / 2;
    m_listenerY = height() / 2;
    m_pushButtonCar->move(m_listenerX - m_pushButtonCar->width() / 2, m_listenerY - m_pushButtonCar->height() / 2);
    connect(m_pushButtonCar, &PushButtonCar::evt_buttonMoved, this, &WidgetDelayPic::on_buttonMoved);
    connect(m_pushButtonCar, &PushButtonCar::evt_buttonClicked, this, &WidgetDelayPic::on_buttonDown);
    connect(m_pushButtonCar, &PushButtonCar::evt_buttonRelease, this, &WidgetDelayPic::on_buttonUp);
    update();
}

void WidgetDelayPic::updateBounds()
{
    // The top left corner may go half a marker past the edges, so that the centre can reach them:
    // a marker 14 wide in a width of 94 moves from -7 to 87, its centre from 0 to 94.
    const int minX = -(m_pushButtonCar->width() / 2);
    const int minY = -(m_pushButtonCar->height() / 2);
    m_pushButtonCar->setBounds(minX, minX + width(), minY, minY + height());
}

// Odd ids lie on the left edge and even ones on the right, from top to bottom.
QPoint WidgetDelayPic::speakerPoint(int id) const
{
    const int w = width();
    const int h = height();
    switch (id) {
    case 1:
        return {0, 0};
    case 2:
        return {w, 0};
    case 3:
        return {0, h / 2};
    case 4:
        return {w, h / 2};
    case 5:
        return {0, h};
    default:
        return {w, h};
    }
}

void WidgetDelayPic::paintEvent(QPaintEvent* event)
{
    Widget::paintEvent(event);
    const double w = width();
    const double h = height();
    m_diagonal = std::sqrt(w * w + h * h);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0, 183, 238), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QPoint from(m_listenerX, m_listenerY);
    for (int id : {1, 3, 5, 2, 4, 6}) {
        const QPoint to = speakerPoint(id);
        p.drawLine(from, to);
        const double dx = double(m_listenerX - to.x());
        const double dy = double(m_listenerY - to.y());
        const double d = std::sqrt(dx * dx + dy * dy);
        m_distance[id - 1] = d;
        // At 94 by 147 the diagonal is about 174.5; a listener at (47, 73) is about 86.8 from
        // point 1, which gives about 10.05 ms. A widget without a size has diagonal 0 and is kept
        // from the division.
        m_delay[id - 1] = m_diagonal > 0 ? float(20.0 - d / m_diagonal * 20.0) : 0.0f;
        emit evt_delayMoveChanged(id, m_delay[id - 1], false);
    }
}

void WidgetDelayPic::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    updateBounds();
    m_listenerX = width() / 2;
    m_listenerY = height() / 2;
    update();
}

void WidgetDelayPic::on_buttonMoved(int x, int y)
{
    m_listenerX = x;
    m_listenerY = y;
    update();
}

void WidgetDelayPic::on_buttonDown()
{
    qDebug() << "WidgetDelayPic::on_buttonDown";
    m_dragging = true;
    for (float& d : m_delay)
        d = 0;
}

void WidgetDelayPic::on_buttonUp()
{
    // A release without a press, or after clearDragging(), reports nothing.
    if (!m_dragging)
        return;
    qDebug() << "WidgetDelayPic::on_buttonUp";
    for (int id = 1; id <= 7; ++id)
        emit evt_delayMoveChanged(id, m_delay[id - 1], true);
    m_dragging = false;
}

void WidgetDelayPic::recentreListener()
{
    updateBounds();
    m_listenerX = width() / 2;
    m_listenerY = height() / 2;
    // The marker is moved along with the listener point, so that the lines still meet under its
    // centre.
    m_pushButtonCar->move(m_listenerX - m_pushButtonCar->width() / 2, m_listenerY - m_pushButtonCar->height() / 2);
    update();
}

void WidgetDelayPic::clearDragging()
{
    m_dragging = false;
}
