#pragma once
// Where a read-out goes so that it covers none of the controls around it:
// the wanted place beside its anchor when that is clear, else the clear
// place nearest to it.
#include <QList>
#include <QPoint>
#include <QRect>

class ReadoutPlacement {
public:
    // The top-left corner for a rectangle of wanted's size inside bounds that
    // intersects none of obstacles. wanted lies just above or just below
    // anchor (the control it reads out); a place on the other side of anchor
    // counts as anchor's height farther than its distance from the place
    // touching anchor there. Places straight above or below wanted come
    // before places to the side. With no clear place at all, wanted's.
    static QPoint clearOf(const QRect& wanted, const QRect& anchor, const QList<QRect>& obstacles,
                          const QRect& bounds);

private:
    static bool isClear(const QRect& r, const QList<QRect>& obstacles);
};
