#pragma once
// A generic plugin the bench loads into the program it times, through
// QT_QPA_GENERIC_PLUGINS=dsppaintreport: when the first window has been
// exposed and painted it prints "painted <CLOCK_MONOTONIC ns> <peak RSS KiB>"
// on stderr and closes the window, so that the program ends as a user would
// end it.
#include <QGenericPlugin>

class PaintReportPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "paintreport.json")
public:
    QObject* create(const QString& key, const QString& options) override;
};
