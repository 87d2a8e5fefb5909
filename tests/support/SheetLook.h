#pragma once
// Whether a widget wears a sheet: as given, or split with the sizes of its
// own rules held as its font (see SheetFontSplit).
#include "widgets/SheetFontSplit.h"

#include <QWidget>

inline bool wearsSheet(const QWidget* w, const QString& sheet)
{
    if (w->styleSheet() == sheet)
        return true;
    const SheetFontSplit split(sheet, w);
    return w->styleSheet() == split.sheet()
           && (split.selfPixelSize() == 0 || w->font().pixelSize() == split.selfPixelSize());
}
