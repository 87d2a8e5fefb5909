/*
 * Fits a name into the label's current width. setName, setToolTipWidget, a resize and a font or
 * style change lead to showName, which settles m_shownFont, the text and the tooltip together.
 * paintEvent then draws from those results without measuring again.
 */
#include "pages/delayroute/Label_2.h"

#include "widgets/FittedFont.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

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
    // Before setName the text belongs to setText, and fitting an empty m_name would wipe it.
    if (!m_named)
        return;
    // The sheet's font decides the width the name takes.
    ensurePolished();
    const int room = contentsRect().width() - 2 * margin();
    m_shownFont = FittedFont::fitted(font(), [this, room](const QFont& f) {
        return QFontMetrics(f).horizontalAdvance(m_name) <= room;
    });
    const QString shown = QFontMetrics(m_shownFont).elidedText(m_name, Qt::ElideRight, room);
    if (text() != shown)
        setText(shown);
    // A name that fits clears the tooltip, so one left by a longer name or a narrower label goes
    // away.
    if (m_toolTipWidget)
        m_toolTipWidget->setToolTip(shown == m_name ? QString() : m_name);
}

void Label_2::paintEvent(QPaintEvent* event)
{
    // Equal fonts mean no shrinking took place, so the base paints the text.
    if (!m_named || m_shownFont == font()) {
        Label::paintEvent(event);
        return;
    }
    // The sheet owns the label's font: the smaller size is drawn here.
    QPainter p(this);
    p.setFont(m_shownFont);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, room, int(alignment()), palette(), isEnabled(), text(), foregroundRole());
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
