#pragma once
// The scale check of the layout test: a scene taken at the design size and
// the same scene larger, control by control. Scenes live only during their
// visit, so what the check needs of one is kept first.
#include "LayoutWalk.h"

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace LayoutScale {

struct Control {
    QRect rect;
    int pixelSize = 0;  // of its font as resolved
    QString text;
};

struct Kept {
    QString page;
    QSize rootSize;  // the dialog's, or the window's
    QHash<QString, Control> controls;  // by path
};

Kept keep(const LayoutWalk::Scene& scene);

// A control the check passes over, and why.
struct Exempt {
    QString page;  // regular expressions on the scene's page and the control's path
    QString path;
    bool sizeOnly;  // its font is still checked
    const char* reason;
};

// Controls of large whose width, height or font size is not factor times
// the same control's in small, within 1 px.
QStringList unscaled(const Kept& small, const Kept& large, double factor, const QList<Exempt>& exempt = {});
}  // namespace LayoutScale
