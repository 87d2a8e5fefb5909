#pragma once
// What is drawn where, measured on pictures of the window: the bounds of the
// pixels that pass a test, the colour most of a picture has, and what one
// widget alone adds to the picture of its window.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace InkGaps {
// The rows and columns of img (within rect) whose pixels pass; null when none.
QRect inkBounds(const QImage& img, const QRect& rect, const std::function<bool(QRgb)>& ink);
// The colour most pixels of a picture have.
QColor commonColour(const QImage& picture);
// Largest difference of a channel.
int distance(QRgb a, QRgb b);
// Text of the palette's light colours (white, #E6EAF0, #BAD1E8), not the
// accent nor the borders.
bool isTextInk(QRgb p);

// The window's picture of area (window coordinates) as shown, and as it is
// with w hidden; ink, in window coordinates, is what w adds to it.
struct Drawn {
    QImage shown;
    QImage without;
    QRect ink;
};
Drawn drawnBy(QWidget* w, const QRect& area);

// LAYOUT_SAVE=<folder> in the environment keeps the pictures looked at
// there, as <name>.png.
void keep(const QImage& img, const QString& name);
}  // namespace InkGaps
