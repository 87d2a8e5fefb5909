#include "widgets/Widget.h"

#include "widgets/TruncateToInt.h"

#include <QApplication>
#include <QChildEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOption>

Widget::Widget(QWidget* parent) : QWidget(parent) {}

Widget::~Widget()
{
    // Hiding a dying widget takes the focus from a descendant, and an edit
    // takes a focus-out as an edit made: it would emit a value whose records
    // no one is left to take. The focus goes first, quietly.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        const QSignalBlocker quiet(focused);
        focused->clearFocus();
    }
    // By now the derived part is gone, so nothing below may reach its slots.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void Widget::recordChildAgainst(QWidget* child, const QSize& parentSize)
{
    const int w = parentSize.width();
    const int h = parentSize.height();
    // A parent without area gives no usable fractions; record at a later resize.
    if (w <= 0 || h <= 0)
        return;
    const QRect g = child->geometry();
    RadioUSerData& r = m_layout[child];
    r.xRatio = static_cast<double>(g.x()) / w;
    r.yRatio = static_cast<double>(g.y()) / h;
    r.widthRatio = static_cast<double>(g.width()) / w;
    r.heightRatio = static_cast<double>(g.height()) / h;
    r.storedWidth = g.width();
    r.storedHeight = g.height();
    r.font = child->font();
    // The size the font asks for: matching it against the installed fonts
    // (QFontInfo) for every child of every page cost more than the rest.
    r.fontPixelSize = r.font.pixelSize() > 0 ? r.font.pixelSize()
                                             : qRound(r.font.pointSizeF() * child->logicalDpiY() / 72.0);
}

void Widget::saveChildLayout()
{
    for (QObject* obj : children()) {
        if (!obj->isWidgetType())
            continue;
        auto* child = static_cast<QWidget*>(obj);
        if (child->isWindow())
            continue;
        recordChild(child);
        if (auto* sub = qobject_cast<Widget*>(child))
            sub->saveChildLayout();
    }
}

QRect Widget::scaledGeometry(double xRatio, double yRatio, double widthRatio, double heightRatio) const
{
    const double w = width();
    const double h = height();
    return QRect(truncToInt(w * xRatio + 0.5), truncToInt(h * yRatio + 0.5),
                 truncToInt(w * widthRatio + 0.5), truncToInt(h * heightRatio + 0.5));
}

const RadioUSerData* Widget::layoutRecord(const QWidget* child) const
{
    auto it = m_layout.constFind(child);
    return it == m_layout.constEnd() ? nullptr : &it.value();
}

void Widget::recordChildLike(const QWidget* child, const QWidget* like)
{
    auto it = m_layout.constFind(like);
    if (child && it != m_layout.constEnd())
        m_layout.insert(child, it.value());
}

void Widget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_relayoutEnabled)
        return;
    const QObjectList kids = children();
    for (QObject* obj : kids) {
        if (!obj->isWidgetType())
            continue;
        auto* child = static_cast<QWidget*>(obj);
        // Dialogs parented here are windows of their own, not part of the layout.
        if (child->isWindow())
            continue;
        auto it = m_layout.constFind(child);
        if (it != m_layout.constEnd()) {
            const RadioUSerData& r = it.value();
            child->setGeometry(scaledGeometry(r.xRatio, r.yRatio, r.widthRatio, r.heightRatio));
        } else {
            recordChild(child);
        }
    }
}

void Widget::paintEvent(QPaintEvent*)
{
    QStyleOption opt;
    opt.initFrom(this);
    opt.rect = rect();
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void Widget::childEvent(QChildEvent* event)
{
    if (event->removed())
        m_layout.remove(event->child());
    QWidget::childEvent(event);
}
