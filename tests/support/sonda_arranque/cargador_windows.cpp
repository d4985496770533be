// Windows preloads nothing: the probe comes in as Qt's generic plug-in "sonda_arranque", which Qt loads while it
// sets the application up when QT_QPA_GENERIC_PLUGINS names it and QT_PLUGIN_PATH holds its "generic" folder.
// Loading it runs the probe's start-up function; the plug-in itself does nothing.
#include <QGenericPlugin>

class CargadorDeLaSonda : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "cargador_windows.json")
public:
    QObject* create(const QString&, const QString&) override { return new QObject; }
};

#include "cargador_windows.moc"
