#pragma once
// A generic input plugin, loaded by the program under test through
// QT_QPA_GENERIC_PLUGINS=dspwindowcloser:<mode>; see WindowCloser.
#include <QGenericPlugin>

class WindowCloserPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "windowcloser.json")
public:
    QObject* create(const QString& key, const QString& options) override;
};
