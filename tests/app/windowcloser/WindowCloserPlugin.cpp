/*
 * Creates a WindowCloser when the key matches, ignoring case, and passes the options on as its
 * mode.
 */
#include "tests/app/windowcloser/WindowCloserPlugin.h"

#include "tests/app/windowcloser/WindowCloser.h"

QObject* WindowCloserPlugin::create(const QString& key, const QString& options)
{
    if (key.compare("dspwindowcloser", Qt::CaseInsensitive) != 0)
        return nullptr;
    return new WindowCloser(options);
}
