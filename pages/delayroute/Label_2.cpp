#include "pages/delayroute/Label_2.h"

#include <QEvent>
#include <QFontMetrics>

Label_2::Label_2(QWidget* parent) : Label(parent)
{
    setTextFormat(Qt::PlainText);
}

void Label_2::setName(const QString& name)
{
    m_name = name;
    m_named = true;
    showName();
}

void Label_2::setToolTipWidget(QWidget* widget)
{
    m_toolTipWidget = widget;
    showName();
}

void Label_2::showName()
{
    if (!m_named)
        return;
    // The sheet's font decides the width the name takes.
    ensurePolished();
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(m_name, Qt::ElideRight, room);
    if (text() != shown)
        setText(shown);
    if (m_toolTipWidget)
        m_toolTipWidget->setToolTip(shown == m_name ? QString() : m_name);
}

void Label_2::resizeEvent(QResizeEvent* event)
{
    Label::resizeEvent(event);
    showName();
}

void Label_2::changeEvent(QEvent* event)
{
    Label::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        showName();
}
