/*
 * Grabs widgets into images and judges single pixels by colour. The corner check compares a
 * Dialog's mask with an ideal quarter circle, then looks for the frame's green along each corner's
 * diagonal. The text check finds the leftmost light pixel of a left-aligned button and compares it
 * with the text room from LayoutChecks.
 */
#include "LayoutPixels.h"

#include "LayoutChecks.h"
#include "widgets/Dialog.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QtMath>
#include <cmath>

namespace LayoutPixels {
namespace {
bool isLight(QRgb p)
{
    // qGray weighs green most: the panel's #141B26 comes to 26 and the frame's #245A10 to 59, so
    // neither passes for text.
    return qGray(p) > 120;
}

// Towards the frame colour, #245A10, from the panel's #141B26: green above
// red and blue.
bool isFrameColoured(QRgb p)
{
    return qGreen(p) - qBlue(p) > 8 && qGreen(p) - qRed(p) > 8;
}
}  // namespace

int firstLightColumn(QWidget* w, const QRect& rect)
{
    // Columns are the outer loop, so the first hit is the leftmost one. The grabbed image starts
    // at rect's corner, hence rect.x() is added back.
    const QImage img = w->grab(rect).toImage();
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (isLight(img.pixel(x, y)))
                return rect.x() + x;
    return -1;
}

QStringList cornerFaults(const LayoutWalk::Scene& s)
{
    QStringList out;
    auto* d = qobject_cast<Dialog*>(s.root);
    if (!d)
        return {s.name() + ": not a Dialog"};
    const int r = int(5 * d->formFactor());
    const QRegion mask = d->mask();
    const QImage img = d->grab().toImage();
    const int w = d->width();
    const int h = d->height();
    if (mask.isEmpty())
        return {QString("%1: square corners (no outline)").arg(s.name())};
    // Each corner's square, mirrored onto the top left one.
    const QPoint corners[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (const QPoint& c : corners) {
        const int sx = c.x() == 0 ? 1 : -1;
        const int sy = c.y() == 0 ? 1 : -1;
        int outside = 0;
        for (int i = 0; i < r; ++i)
            for (int j = 0; j < r; ++j) {
                const QPoint p(c.x() + sx * i, c.y() + sy * j);
                // From the pixel's centre to the circle's, which lies r in from both edges. With r
                // = 5 the corner pixel is at hypot(4.5, 4.5) = 6.36 and must be outside; its
                // neighbour at 5.70 is within 1 of the curve and is skipped.
                const double dist = std::hypot(r - (i + 0.5), r - (j + 0.5));
                if (qAbs(dist - r) < 1)
                    continue;  // on the curve: either side will do
                const bool in = mask.contains(p);
                if (in != (dist < r))
                    out << QString("%1: corner pixel (%2,%3) is %4 the outline of radius %5")
                               .arg(s.name()).arg(p.x()).arg(p.y()).arg(in ? "inside" : "outside").arg(r);
                outside += in ? 0 : 1;
            }
        if (r > 1 && outside == 0)
            out << QString("%1: the corner at (%2,%3) is square").arg(s.name()).arg(c.x()).arg(c.y());
        // The frame's stroke crosses the diagonal at 45 degrees, near k.
        const int k = qRound(r - 0.5 - (r - 0.5) / std::sqrt(2.0));
        bool framed = false;
        // With r = 5, k is round(4.5 - 3.18) = 1, so diagonal pixels 0 to 2 are tried and one
        // green one is enough.
        for (int t = qMax(0, k - 1); t <= k + 1; ++t)
            framed = framed || isFrameColoured(img.pixel(c.x() + sx * t, c.y() + sy * t));
        if (!framed)
            out << QString("%1: the frame does not follow the curve near (%2,%3): %4")
                       .arg(s.name()).arg(c.x() + sx * k).arg(c.y() + sy * k)
                       .arg(QColor(img.pixel(c.x() + sx * k, c.y() + sy * k)).name());
    }
    return out;
}

QStringList alignedTextFaults(const LayoutWalk::Scene& s, int* checked)
{
    QStringList out;
    for (const LayoutWalk::Item& i : s.items) {
        auto* b = qobject_cast<QPushButton*>(i.widget.data());
        if (!b || i.text.trimmed().isEmpty() || !b->styleSheet().contains(QLatin1String("text-align:left")))
            continue;
        const QRect room = LayoutChecks::textRoom(b);
        // Light text is found only on a dark fill.
        const QImage face = b->grab().toImage();
        // The pixel just left of the text room stands for the fill; a room starting at column 0
        // has none to sample.
        if (room.left() < 1 || isLight(face.pixel(room.left() - 1, room.center().y())))
            continue;
        ++*checked;
        const int first = firstLightColumn(b, QRect(0, room.top(), room.right(), room.height()));
        // A result of -1, no light pixel at all, is also below room.left() and so counts as a
        // fault.
        if (first < room.left())
            out << QString("%1: %2 \"%3\" starts its text at x %4, inside its padding (text room from x %5)")
                       .arg(s.name(), i.path, i.text).arg(first).arg(room.left());
    }
    return out;
}
}  // namespace LayoutPixels
