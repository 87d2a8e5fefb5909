#include "app/StartupEnvironment.h"

#include <QByteArray>
#include <QtGlobal>

void StartupEnvironment::prepare()
{
    if (!qEnvironmentVariableIsSet(kGlIntegration))
        qputenv(kGlIntegration, QByteArrayLiteral("none"));
    // The same zone the library would read, named once.
    if (!qEnvironmentVariableIsSet(kTimeZone))
        qputenv(kTimeZone, QByteArrayLiteral(":/etc/localtime"));
}
