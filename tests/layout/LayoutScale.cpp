/*
 * Reduces a live scene to plain values and compares two such records control by control. keep()
 * takes a record during the visit, copying rectangles, font sizes, slider handles and icon sizes,
 * so no widget is needed afterwards. unscaled() then pairs controls by path and reports the
 * measures in the large record that are more than 1 px from factor times the small one, except
 * where an Exempt entry matches.
 */
#include "LayoutScale.h"

#include "LayoutChecks.h"

#include "widgets/ScaledSlider.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QRegularExpression>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace LayoutScale {

QRect handleOf(const QWidget* w)
{
    const auto* s = qobject_cast<const ScaledSlider*>(w);
    if (s)
        return s->handleRect();
    // A plain slider: where its style puts the handle.
    const auto* plain = qobject_cast<const QSlider*>(w);
    if (!plain)
        return QRect();
    QStyleOptionSlider opt;
    opt.initFrom(plain);
    opt.orientation = plain->orientation();
    opt.minimum = plain->minimum();
    opt.maximum = plain->maximum();
    opt.sliderPosition = plain->sliderPosition();
    opt.sliderValue = plain->value();
    // A vertical slider has its minimum at the bottom unless inverted, which styles call upside
    // down: not inverted gives false != true, so true. A horizontal one just follows
    // invertedAppearance.
    opt.upsideDown = plain->invertedAppearance() != (plain->orientation() == Qt::Vertical);
    if (plain->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return plain->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, plain);
}

QSize iconOf(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || b->icon().isNull())
        return QSize();
    return b->icon().actualSize(b->iconSize());
}

Kept keep(const LayoutWalk::Scene& scene)
{
    Kept k;
    k.page = scene.page;
    k.rootSize = scene.root ? scene.root->size() : scene.size;
    for (const LayoutWalk::Item& i : scene.items) {
        if (!LayoutChecks::isControl(i.widget))
            continue;
        const auto* slider = qobject_cast<const QAbstractSlider*>(i.widget.data());
        // QFontInfo gives the pixel size in use even when the font was set in points, where
        // QFont::pixelSize() would answer -1.
        k.controls.insert(i.path, Control{i.rect, QFontInfo(i.font).pixelSize(), i.text, handleOf(i.widget),
                                          slider ? slider->sliderPosition() : 0, iconOf(i.widget)});
    }
    return k;
}

QStringList unscaled(const Kept& small, const Kept& large, double factor, const QList<Exempt>& exempt)
{
    QStringList faults;
    QStringList paths = large.controls.keys();
    // QHash gives its keys in no fixed order; sorting keeps the fault list the same from run to
    // run.
    std::sort(paths.begin(), paths.end());
    for (const QString& path : qAsConst(paths)) {
        const auto s = small.controls.constFind(path);
        // Only controls present in both records can be compared; one shown at a single size is
        // passed over without a fault.
        if (s == small.controls.constEnd())
            continue;
        const Control& a = s.value();
        const Control& b = large.controls.value(path);
        bool skipSize = false;
        bool skipAll = false;
        for (const Exempt& e : exempt) {
            if (QRegularExpression(e.page).match(large.page).hasMatch()
                && QRegularExpression(e.path).match(path).hasMatch()) {
                // A match waives the sizes; a match without sizeOnly drops the whole control, and
                // a further sizeOnly match does not bring it back.
                skipSize = true;
                skipAll = skipAll || !e.sizeOnly;
            }
        }
        if (skipAll)
            continue;
        QStringList wrong;
        // With factor 1.5 a width of 101 wants 151.5, so 151 and 152 pass and 150 is a fault.
        const auto check = [&](const char* what, int at, int now) {
            if (std::abs(double(now) - factor * at) > 1.0)
                wrong << QString("%1 %2 -> %3 (want %4)").arg(what).arg(at).arg(now).arg(factor * at);
        };
        if (!skipSize) {
            check("width", a.rect.width(), b.rect.width());
            check("height", a.rect.height(), b.rect.height());
        }
        // A text's size; a picture's font is never seen.
        if (!a.text.trimmed().isEmpty())
            check("font", a.pixelSize, b.pixelSize);
        // What a control draws inside itself grows with it: a slider's
        // handle where it stands, a button's icon.
        if (!skipSize && a.handle.isValid()) {
            // Where it stands only when both show one value: a page first
            // shown before the full read has not had its values yet.
            if (a.position == b.position) {
                check("handle x", a.handle.x(), b.handle.x());
                check("handle y", a.handle.y(), b.handle.y());
            }
            check("handle width", a.handle.width(), b.handle.width());
            check("handle height", a.handle.height(), b.handle.height());
        }
        if (!skipSize && a.iconSize.isValid()) {
            check("icon width", a.iconSize.width(), b.iconSize.width());
            check("icon height", a.iconSize.height(), b.iconSize.height());
        }
        if (!wrong.isEmpty())
            faults << QString("%1: %2 \"%3\": %4").arg(large.page, path, b.text, wrong.join(", "));
    }
    return faults;
}
}  // namespace LayoutScale
