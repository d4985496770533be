#pragma once
// Starts the engine on a project: sets the asset folder, creates the engine and its view, loads the
// application library and calls its entry point with the project's arguments.
#include "engine/export.h"
#include "engine/project.h"

#include <QString>

#include <memory>

class QWidget;

namespace engine {

class Engine;

class ENGINE_EXPORT ViewController {
public:
    // The QApplication must exist. When the library or its entry point cannot be loaded, or the entry point
    // throws, the controller is invalid: no engine, no view, and the reason is logged and kept.
    ViewController(int width, int height, const Project& project);
    ~ViewController();  // stops the engine: the plug-ins' registrars, the view and the root go
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    bool isValid() const { return m_engine != nullptr; }
    Engine* engine() const { return m_engine.get(); }
    QWidget* view() const;  // width x height logical pixels; the host places it in its window
    const Project& project() const { return m_project; }
    const QString& errorString() const { return m_error; }

private:
    void fail(const QString& reason);

    Project m_project;
    std::unique_ptr<Engine> m_engine;
    QString m_error;
};

}  // namespace engine
