/*
 * Refuses focus, so a click does not take it from an edit.
 */
#include "widgets/PushButton.h"

PushButton::PushButton(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}
