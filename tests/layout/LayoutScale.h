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
    QRect handle;    // a slider's handle as drawn and hit, in the slider's coordinates; else null
    int position = 0;  // a slider's
    QSize iconSize;  // a button's icon as drawn; else empty
};

// A slider's handle rectangle as the slider draws it and takes presses on it.
QRect handleOf(const QWidget* w);
// The size a button's icon is drawn at: its icon size as the icon can fill it.
QSize iconOf(const QWidget* w);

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
