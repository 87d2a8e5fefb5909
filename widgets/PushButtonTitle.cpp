#include "widgets/PushButtonTitle.h"

#include <QStyleOptionButton>
#include <QStylePainter>

PushButtonTitle::PushButtonTitle(QWidget* parent) : PushButton(parent) {}

void PushButtonTitle::setup(PushButtonTitle* button, const QString& text, int x, int y, int w, int h,
                 const QString& style)
{
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
    button->setStyleSheet(style);
}

void PushButtonTitle::applyStyle(QWidget* widget, const QString& style)
{
    widget->setStyleSheet(style);
}

void PushButtonTitle::setupRect(PushButtonTitle* button, const QString& text, const QRect& geometry,
                                const QString& style)
{
    button->setStyleSheet(style);
    button->setText(text);
    button->setGeometry(geometry);
}

void PushButtonTitle::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Told of a menu, the sheet's style lays a left-aligned text on the
    // border, its padding ignored. These buttons' arrows are pictures of
    // their own, so the style draws them as plain buttons.
    option.features &= ~QStyleOptionButton::HasMenu;
    painter.drawControl(QStyle::CE_PushButton, option);
}
