#include "LayoutScale.h"

#include "LayoutChecks.h"

#include <QFontInfo>
#include <QRegularExpression>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace LayoutScale {

Kept keep(const LayoutWalk::Scene& scene)
{
    Kept k;
    k.page = scene.page;
    k.rootSize = scene.root ? scene.root->size() : scene.size;
    for (const LayoutWalk::Item& i : scene.items) {
        if (!LayoutChecks::isControl(i.widget))
            continue;
        k.controls.insert(i.path, Control{i.rect, QFontInfo(i.font).pixelSize(), i.text});
    }
    return k;
}

QStringList unscaled(const Kept& small, const Kept& large, double factor, const QList<Exempt>& exempt)
{
    QStringList faults;
    QStringList paths = large.controls.keys();
    std::sort(paths.begin(), paths.end());
    for (const QString& path : qAsConst(paths)) {
        const auto s = small.controls.constFind(path);
        if (s == small.controls.constEnd())
            continue;
        const Control& a = s.value();
        const Control& b = large.controls.value(path);
        bool skipSize = false;
        bool skipAll = false;
        for (const Exempt& e : exempt) {
            if (QRegularExpression(e.page).match(large.page).hasMatch()
                && QRegularExpression(e.path).match(path).hasMatch()) {
                skipSize = true;
                skipAll = skipAll || !e.sizeOnly;
            }
        }
        if (skipAll)
            continue;
        QStringList wrong;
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
        if (!wrong.isEmpty())
            faults << QString("%1: %2 \"%3\": %4").arg(large.page, path, b.text, wrong.join(", "));
    }
    return faults;
}
}  // namespace LayoutScale
