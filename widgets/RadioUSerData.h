#pragma once
// Layout record of one child of a Widget: its geometry as fractions of the
// parent's size when it was recorded. Only the ratios drive the re-layout.
#include <QFont>

struct RadioUSerData {
    double xRatio = 0;
    double yRatio = 0;
    double widthRatio = 0;
    double heightRatio = 0;
    QFont font;
    int fontPixelSize = 0;
    int storedWidth = -1;
    int storedHeight = -1;
};
