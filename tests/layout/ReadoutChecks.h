#pragma once
// Layout checks of the band read-out on the EQ graph: it shows only for a
// band the user lit or changed, or for the last band a record reported
// (which a resize or grid rebuild shows again), covers none of the markers,
// and speaks the window's language.
#include "LayoutWalk.h"

#include <QStringList>

class RV279_MainWindow;

namespace ReadoutChecks {
// Every read-out the scene shows, each a fault, but that of the last band
// (31) while its graph has that band selected: no band was lit there, and a
// full read leaves its last band selected.
QStringList unasked(const LayoutWalk::Scene& scene);
// The one read-out the scene must show: it starts with textStart, covers no
// marker of its graph and, in Russian, writes its units in Russian.
QStringList faults(const LayoutWalk::Scene& scene, const QString& textStart);
// As the user does on the current page: a click on the band's gain edit
// lights the band, then the gain is typed and entered (none: only lit).
void lightBand(RV279_MainWindow* window, int band, const QString& gain = QString());
}  // namespace ReadoutChecks
