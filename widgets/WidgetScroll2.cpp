/*
 * Places buttons in a row on an inner panel and keeps a scroll offset that its two scroll calls
 * move by five.
 */
#include "widgets/WidgetScroll2.h"

#include <QDebug>
#include <QTimer>

WidgetScroll2::WidgetScroll2(QWidget* parent) : Widget(parent)
{
    setStyleSheet(QStringLiteral("background:transparent;"));
    m_content = new Widget(this);
    m_content->setGeometry(0, 0, 800, 30);
}

void WidgetScroll2::addButton(int index, QWidget* button)
{
    button->setParent(m_content);
    // Buttons sit 50 pixels apart from x = 10, so index 3 lands at x = 160.
    button->move(10 + 50 * index, 5);
    m_items.append(button);
}

QWidget* WidgetScroll2::item(int index) const
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.at(index).data();
}

void WidgetScroll2::scrollNext()
{
    slot_ScrollBar(5);
}

void WidgetScroll2::scrollPrevious()
{
    slot_ScrollBar(-5);
}

void WidgetScroll2::slot_ScrollBar(int step)
{
    qDebug() << m_offset;
    const int n = m_offset - step;
    // A step that would leave the range -80 to 0 is dropped whole, not clamped.
    if (n < -80 || n > 0)
        return;
    m_offset = n;
    m_content->move(0, n * ((m_content->height() - height()) / 100));
}

void WidgetScroll2::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    // Passing this as context drops the call if the strip dies first.
    QTimer::singleShot(100, this, [this] {
        for (int i = kVisibleItems; i < m_items.size(); ++i) {
            if (m_items.at(i))
                m_items.at(i)->hide();
        }
    });
}
