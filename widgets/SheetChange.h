#pragma once
// Setting a widget's style sheet restyles it and its children even when the
// text is the one it already has; state changes call this instead.
#include <QString>
#include <QWidget>

inline void setStyleSheetIfChanged(QWidget* widget, const QString& sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}
