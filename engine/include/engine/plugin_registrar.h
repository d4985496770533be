#pragma once
// What a native plug-in receives at registration: its name, the messenger and the engine's view
// (the parent of its dialogs). Objects a plug-in creates should be children of its registrar,
// so that they go away with the engine.
#include "engine/export.h"

#include <QObject>
#include <QString>

class QWidget;

namespace engine {

class BinaryMessenger;
class Engine;

class ENGINE_EXPORT PluginRegistrar : public QObject {
    Q_OBJECT
public:
    const QString& pluginName() const { return m_name; }
    BinaryMessenger* messenger() const;
    Engine* engine() const { return m_engine; }
    QWidget* view() const;

private:
    friend class Engine;
    PluginRegistrar(Engine* engine, QString name);
    Engine* m_engine;
    QString m_name;
};

}  // namespace engine
