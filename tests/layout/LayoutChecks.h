#pragma once
// The checks of the layout test on a walked scene, each answering one line
// per fault so that a failure names every widget concerned.
#include "LayoutWalk.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace LayoutChecks {

// A pair of sibling widgets allowed to overlap, and why.
struct Allowed {
    QString page;    // regular expression on the scene's page
    QString first;   // regular expressions on the two items' paths, either order
    QString second;
    const char* reason;
};

// Widgets the user reads or works: buttons, edits, boxes, sliders, labels
// with text.
bool isControl(const QWidget* w);

// Visible siblings whose controls (they themselves, or the controls inside
// a container) overlap; and controls cut by their parent's edge.
QStringList overlaps(const LayoutWalk::Scene& scene, const QList<Allowed>& allowed);

// Texts that do not fit the space their control gives them, by the font
// metrics of the control's own font.
QStringList unfitTexts(const LayoutWalk::Scene& scene);
// The rectangle, in the widget's coordinates, the widget draws its text in.
QRect textRoom(const QWidget* w);

}  // namespace LayoutChecks
