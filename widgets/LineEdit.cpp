/*
 * Sets up a plain edit; on focus QLineEdit acts first, then a select-all is queued and
 * get_edit_num goes out.
 */
#include "widgets/LineEdit.h"

#include <QTimer>

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {}

void LineEdit::setup(LineEdit* edit, int x, int y, int w, int h, const QString& style)
{
    edit->setStyleSheet(style);
    edit->resize(w, h);
    edit->move(x, y);
}

void LineEdit::applyStyle(const QString& style)
{
    setStyleSheet(style);
}

void LineEdit::selectAllLater()
{
    // A zero timeout runs from the event loop, not inside this call.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void LineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    selectAllLater();
    emit get_edit_num();
}
