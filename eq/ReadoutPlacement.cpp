/*
 * Keeps the wanted place if it is clear, and otherwise searches a finite set of corners built from
 * the edges of the obstacles, the anchor and the bounds. Each corner that fits and is clear gets a
 * cost, and the cheapest wins.
 */
#include "eq/ReadoutPlacement.h"

#include <QtGlobal>
#include <algorithm>
#include <limits>

bool ReadoutPlacement::isClear(const QRect& r, const QList<QRect>& obstacles)
{
    return std::none_of(obstacles.cbegin(), obstacles.cend(), [&r](const QRect& o) { return o.intersects(r); });
}

QPoint ReadoutPlacement::clearOf(const QRect& wanted, const QRect& anchor, const QList<QRect>& obstacles,
                                 const QRect& bounds)
{
    if (isClear(wanted, obstacles))
        return wanted.topLeft();
    const int w = wanted.width();
    const int h = wanted.height();
    const bool wantedBelow = wanted.center().y() > anchor.center().y();
    // QRect::bottom() is the last row inside, hence the + 1. With anchor rows 100 to 115 and h =
    // 20, the places touching it start at 80 and 116.
    const int otherY = wantedBelow ? anchor.top() - h : anchor.bottom() + 1;
    // A clear place touches an obstacle's edge or the edge of bounds.
    QList<int> xs{wanted.x(), bounds.left(), bounds.right() + 1 - w};
    QList<int> ys{wanted.y(), otherY, bounds.top(), bounds.bottom() + 1 - h};
    for (const QRect& o : obstacles) {
        // For an obstacle over columns 50 to 69 and w = 30, the corners are 20 (covering 20 to 49)
        // and 70.
        xs << o.left() - w << o.right() + 1;
        ys << o.top() - h << o.bottom() + 1;
    }
    const auto inside = [&](int x, int y) {
        return x >= bounds.left() && y >= bounds.top() && x + w - 1 <= bounds.right() && y + h - 1 <= bounds.bottom();
    };
    const auto cost = [&](int x, int y) {
        const bool below = y + h / 2 > anchor.center().y();
        // With wanted at y = 116, otherY = 80 and an anchor 16 high, y = 126 costs 10 and y = 70
        // costs 10 + 16 = 26.
        const long dy = below == wantedBelow ? qAbs(y - wanted.y()) : qAbs(y - otherY) + anchor.height();
        return dy + long(qAbs(x - wanted.x()));
    };
    QPoint best = wanted.topLeft();
    long bestCost = std::numeric_limits<long>::max();
    // The second pass runs only if the first left bestCost untouched, so a sideways place never
    // competes on cost with a straight one.
    for (int pass = 0; pass < 2 && bestCost == std::numeric_limits<long>::max(); ++pass) {
        // Straight above or below the wanted place first, then to the side.
        const QList<int> columns = pass == 0 ? QList<int>{wanted.x()} : xs;
        for (int x : columns) {
            for (int y : ys) {
                if (!inside(x, y) || !isClear(QRect(x, y, w, h), obstacles))
                    continue;
                const long c = cost(x, y);
                // Strictly less: on a tie the corner tried first stays, so the order of xs and ys
                // matters.
                if (c < bestCost) {
                    bestCost = c;
                    best = QPoint(x, y);
                }
            }
        }
    }
    return best;
}
