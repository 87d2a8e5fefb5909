#pragma once
// A smaller size of the same font for a text too wide for its room (a long
// name in a fixed box), down to two thirds of the size; below that the text
// keeps its size and is cut as before.
#include <QFont>
#include <functional>

class FittedFont {
public:
    // The font itself when fits() holds for it, else the largest smaller
    // size for which it holds, else the font itself.
    static QFont fitted(const QFont& font, const std::function<bool(const QFont&)>& fits);
};
