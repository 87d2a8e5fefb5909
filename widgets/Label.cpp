/*
 * Gives a label its style sheet, text and place in one call. The static helpers use the pointer
 * they are given without a test, so it must not be null.
 */
#include "widgets/Label.h"

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::setup(Label* label, const QString& text, int x, int y, int w, int h,
                  const QString& style)
{
    label->setStyleSheet(style);
    label->setText(text);
    label->move(x, y);
    label->resize(w, h);
}

void Label::applyText(Label* label, const QString& text)
{
    label->setText(text);
}

// Takes a plain QWidget, so it also styles widgets that are not labels.
void Label::applyStyle(const QString& style, QWidget* widget)
{
    widget->setStyleSheet(style);
}

void Label::setupRect(Label* label, const QString& text, const QRect& geometry, const QString& style)
{
    label->setStyleSheet(style);
    label->setText(text);
    label->setGeometry(geometry);
}

void Label::setLabelStyle(const QString& style)
{
    setStyleSheet(style);
}
