#pragma once
// Layout checks that look at what is drawn: where a text's first glyph
// lands, and what a dialog's corners show.
#include "LayoutWalk.h"

#include <QStringList>

class QWidget;

namespace LayoutPixels {
// The first column of rect (in w's coordinates) where w draws a light
// pixel (text on the dark palette); -1 when there is none.
int firstLightColumn(QWidget* w, const QRect& rect);

// The dialog's corners are cut round with the radius of its form (5 px at
// the small form) and its frame follows the curve.
QStringList cornerFaults(const LayoutWalk::Scene& scene);

// Buttons whose sheet aligns their text left start it inside their padding.
// Answers the faults; counts the buttons looked at into checked.
QStringList alignedTextFaults(const LayoutWalk::Scene& scene, int* checked);
}  // namespace LayoutPixels
