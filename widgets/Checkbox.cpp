/*
 * Hands sheets to Qt unchanged and ignores any state passed to setState().
 */
#include "widgets/Checkbox.h"

Checkbox::Checkbox(QWidget* parent) : QCheckBox(parent) {}

void Checkbox::setCheckboxStyle(const QString& style)
{
    setStyleSheet(style);
}

void Checkbox::setState(int) {}
