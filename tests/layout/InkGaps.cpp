/*
 * Measures pictures of widgets pixel by pixel. To find what one widget draws, the window is
 * grabbed with and without it, and pixels whose colour distance is large enough become its ink.
 * The bounds grow by uniting one-pixel rectangles, so they stay null when no pixel qualifies.
 */
#include "InkGaps.h"

#include <QCoreApplication>
#include <QHash>
#include <QPixmap>
#include <QWidget>

namespace InkGaps {
QRect inkBounds(const QImage& img, const QRect& rect, const std::function<bool(QRgb)>& ink)
{
    QRect out;
    // Clipping to the picture keeps pixel() within valid coordinates.
    const QRect r = rect & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (ink(img.pixel(x, y)))
                out |= QRect(x, y, 1, 1);
    return out;
}

QColor commonColour(const QImage& picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++counts[img.pixel(x, y)];
    QRgb most = 0;
    int seen = -1;
    // On a tie the winner depends on the hash's iteration order. An empty picture gives black.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > seen) {
            seen = it.value();
            most = it.key();
        }
    return QColor(most);
}

int distance(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

bool isTextInk(QRgb p)
{
    // The weakest channel decides: #BAD1E8 has 186 and passes, while a saturated colour fails
    // however bright its other channels are.
    return qMin(qRed(p), qMin(qGreen(p), qBlue(p))) > 150;
}

Drawn drawnBy(QWidget* w, const QRect& area)
{
    QWidget* window = w->window();
    Drawn out;
    out.shown = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    // isHidden() is the widget's own flag, not whether it can be seen, so a widget inside a hidden
    // parent gets its state back correctly.
    const bool wasHidden = w->isHidden();
    w->hide();
    out.without = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    w->setVisible(!wasHidden);
    QCoreApplication::processEvents();
    QRect ink;
    for (int y = 0; y < out.shown.height() && y < out.without.height(); ++y)
        for (int x = 0; x < out.shown.width() && x < out.without.width(); ++x)
            if (distance(out.shown.pixel(x, y), out.without.pixel(x, y)) > 24)
                ink |= QRect(x, y, 1, 1);
    out.ink = ink.translated(area.topLeft());
    return out;
}

void keep(const QImage& img, const QString& name)
{
    const QString dir = qEnvironmentVariable("LAYOUT_SAVE");
    if (!dir.isEmpty())
        img.save(dir + '/' + QString(name).replace(' ', '_') + ".png");
}
}  // namespace InkGaps
