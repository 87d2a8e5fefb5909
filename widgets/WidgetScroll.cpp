/*
 * Slides a content widget sideways under a scroll bar whose value, 0 to 100, sets the shift.
 */
#include "widgets/WidgetScroll.h"

#include <QDebug>
#include <QScrollBar>

WidgetScroll::WidgetScroll(QWidget* parent) : Widget(parent)
{
    m_scrollBar = new QScrollBar(Qt::Horizontal, this);
    m_scrollBar->setGeometry(0, 0, 910, 10);
    m_scrollBar->setRange(0, 100);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &WidgetScroll::slot_ScrollBar);
    setStyleSheet(QStringLiteral("background:transparent;"));
}

void WidgetScroll::setContent(QWidget* widget)
{
    widget->setParent(this);
    widget->move(0, 10);
    m_content = widget;
    m_offset = 0;
}

void WidgetScroll::slot_ScrollBar(int value)
{
    qDebug() << value;
    m_offset = -value;
    // Content 1910 wide in a strip of 910 moves 10 pixels per step: value 30 gives x = -300.
    if (m_content)
        m_content->move(-value * ((m_content->width() - width()) / 100), 10);
}
