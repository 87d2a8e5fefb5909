/*
 * Fills in a command button's text, geometry and sheet in one call, and sets the sheet of any
 * widget through the static applyStyle.
 */
#include "widgets/PushButtonSystem.h"

PushButtonSystem::PushButtonSystem(QWidget* parent) : PushButton(parent) {}

void PushButtonSystem::setup(PushButtonSystem* button, const QString& text, int x, int y, int w, int h,
                 const QString& style)
{
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
    button->setStyleSheet(style);
}

void PushButtonSystem::applyStyle(QWidget* widget, const QString& style)
{
    widget->setStyleSheet(style);
}
