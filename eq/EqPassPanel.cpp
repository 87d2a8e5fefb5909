/*
 * Checks only the switch's direct parent, not further ancestors.
 */
#include "eq/EqPassPanel.h"

#include <QObject>

EqPassPanel* EqPassPanel::owning(const QObject* eqPassSwitch)
{
    return eqPassSwitch ? dynamic_cast<EqPassPanel*>(eqPassSwitch->parent()) : nullptr;
}
