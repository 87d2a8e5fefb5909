#pragma once
// Where a dragged button goes: the mouse position less the offset taken at the
// press, held in its box. The lower bound is applied first, then the upper,
// so a box whose lower bound exceeds its upper one ends at the upper.
#include <QPoint>

struct DragBox {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;

    static int clamp(int v, int lo, int hi)
    {
        if (v < lo)
            v = lo;
        if (v > hi)
            v = hi;
        return v;
    }

    QPoint place(const QPoint& global, const QPoint& pressOffset) const
    {
        return QPoint(clamp(global.x() - pressOffset.x(), minX, maxX),
                      clamp(global.y() - pressOffset.y(), minY, maxY));
    }
};
