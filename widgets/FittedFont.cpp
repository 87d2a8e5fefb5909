/*
 * Tries ever smaller sizes of a font until the caller's fits() accepts one.
 */
#include "widgets/FittedFont.h"

#include <cmath>

QFont FittedFont::fitted(const QFont& font, const std::function<bool(const QFont&)>& fits)
{
    if (fits(font))
        return font;
    // Sheets give pixel sizes; a font without one steps in half points.
    const bool pixels = font.pixelSize() > 0;
    const qreal full = pixels ? font.pixelSize() : font.pointSizeF();
    const qreal step = pixels ? 1.0 : 0.5;
    // Rounded up so no size drops below two thirds: from 20 pixels the limit is 13.33, so 19 down
    // to 14 are tried.
    const qreal least = std::ceil(full * 2.0 / 3.0);
    for (qreal size = full - step; size >= least; size -= step) {
        QFont smaller = font;
        if (pixels)
            smaller.setPixelSize(int(size));
        else
            smaller.setPointSizeF(size);
        if (fits(smaller))
            return smaller;
    }
    return font;
}
