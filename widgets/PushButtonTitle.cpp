#include "widgets/PushButtonTitle.h"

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
