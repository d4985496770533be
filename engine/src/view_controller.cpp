/*
 * Starts the application inside the constructor: it creates the engine, loads the application
 * library, finds the entry point and calls it. Each failure goes through fail(), which keeps the
 * reason and drops the engine, so a null view() marks a controller that did not start.
 */
#include "engine/view_controller.h"

#include "engine/assets.h"
#include "engine/engine.h"

#include <QFileInfo>
#include <QLibrary>
#include <QWidget>
#include <QtDebug>

#include <vector>

namespace engine {
namespace {
using EntryPoint = void (*)(int, const char* const*);
}

ViewController::ViewController(int width, int height, const Project& project) : m_project(project) {
    setAssetsFolder(project.assetsFolder());
    m_engine = std::make_unique<Engine>(QSize(width, height));

    const QString path = project.applicationLibrary();
    if (!QFileInfo::exists(path)) {
        fail(QStringLiteral("application library not found: %1").arg(path));
        return;
    }
    // Never unloaded: the application's objects and statics live until the process ends.
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        fail(QStringLiteral("cannot load the application library: %1").arg(library.errorString()));
        return;
    }
    const QByteArray entrypoint = project.entrypoint();
    auto entry = reinterpret_cast<EntryPoint>(library.resolve(entrypoint.constData()));
    if (!entry) {
        fail(QStringLiteral("no entry point %1 in %2").arg(QString::fromUtf8(entrypoint), path));
        return;
    }

    // The pointers in argv lead into these byte arrays, which therefore have to outlive the call.
    // The closing null is not counted: two arguments give a count of 2 and three pointers.
    std::vector<QByteArray> utf8;
    utf8.reserve(project.entrypointArguments().size());
    for (const QString& a : project.entrypointArguments()) utf8.push_back(a.toUtf8());
    std::vector<const char*> argv;
    for (const QByteArray& a : utf8) argv.push_back(a.constData());
    argv.push_back(nullptr);
    try {
        entry(static_cast<int>(utf8.size()), argv.data());
    } catch (const std::exception& e) {
        // Needs no return: fail() has emptied m_engine, which the start-up check below tests
        // first.
        fail(QStringLiteral("the application's entry point failed: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        fail(QStringLiteral("the application's entry point failed"));
        return;
    }
    // A start-up that failed before the entry point returned leaves nothing to show.
    if (m_engine && m_engine->hasStartupFailed())
        fail(QStringLiteral("the application's start-up failed: %1").arg(m_engine->startupFailureReason()));
}

// Defined here because the unique_ptr needs the complete Engine type to delete it.
ViewController::~ViewController() = default;

QWidget* ViewController::view() const { return m_engine ? m_engine->view() : nullptr; }

// The reason is a string of its own by now, so it outlives the engine even when its text came from
// there.
void ViewController::fail(const QString& reason) {
    m_error = reason;
    qWarning().noquote() << "engine:" << reason;
    m_engine.reset();
}

}  // namespace engine
