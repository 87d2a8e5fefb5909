#pragma once
// What the layout tests' cases share: the table columns of the views (1200
// and 1800 wide, English and Russian), the report of faults, and the window
// tour built on first use.
#include "LayoutWalk.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace LayoutCases {
// Columns "width" and "language", a row for each view.
void addViews();
// Column "language", a row for each language.
void addLanguages();
// Each fault on a line of its own in the log (a failed check's message is
// cut short), and all of them as the message.
QString report(const QStringList& faults);

// The connected window, built once when first asked for: its full read
// takes seconds. A dialog case ends it first, since the window's own status
// boxes would be taken for the dialog the bar opens.
class Tour {
public:
    LayoutWalk::WindowTour* get();
    void end() { m_tour.reset(); }

private:
    std::unique_ptr<LayoutWalk::WindowTour> m_tour;
};
}  // namespace LayoutCases
