// The C interface over the Qt engine: a handle is the C++ object itself (controller, engine, view widget,
// registrar), so a plug-in built with the engine's compiler may keep using the C++ interface.
#include "engine/engine_c_api.h"

#include "engine/engine.h"
#include "engine/plugin_registrar.h"
#include "engine/project.h"
#include "engine/view_controller.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <memory>

#if defined(Q_OS_WIN)
#include "engine/win32_desktop.h"
#endif

namespace {

engine::Engine* toEngine(MorvantelEngineRef engine) { return reinterpret_cast<engine::Engine*>(engine); }

// A host without Qt of its own gets the one QApplication here; it goes with the last controller.
struct OwnApplication {
    std::unique_ptr<QApplication> app;
    int controllers = 0;
};

OwnApplication& ownApplication() {
    static OwnApplication own;
    return own;
}

void ensureApplication() {
    OwnApplication& own = ownApplication();
    ++own.controllers;
    if (QCoreApplication::instance()) return;
    // Qt sees only a program name: the command line belongs to the application's entry point.
    static int argc = 1;
    static char name[] = "quelvora";
    static char* argv[] = {name, nullptr};
#if defined(Q_OS_WIN)
    // Qt writes its messages to stderr only when a console is attached, else to the debugger: a parent that
    // redirected this program's stderr (a pipe, a file) would not learn why its start-up failed.
    const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    const DWORD kind =
        standardError && standardError != INVALID_HANDLE_VALUE ? GetFileType(standardError) : FILE_TYPE_UNKNOWN;
    if ((kind == FILE_TYPE_PIPE || kind == FILE_TYPE_DISK) && !qEnvironmentVariableIsSet("QT_FORCE_STDERR_LOGGING"))
        qputenv("QT_FORCE_STDERR_LOGGING", "1");
#endif
    own.app = std::make_unique<QApplication>(argc, argv);
}

void releaseApplication() {
    OwnApplication& own = ownApplication();
    if (--own.controllers == 0) own.app.reset();
}

QString text(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

}  // namespace

struct MorvantelViewControllerState {
    std::unique_ptr<engine::ViewController> controller;
};

extern "C" {

MorvantelViewControllerRef morvantel_view_controller_create(int width, int height,
                                                            const MorvantelEngineProject* project) {
    if (!project || project->struct_size < sizeof(MorvantelEngineProject)) return nullptr;
    ensureApplication();
    engine::Project p;
    if (project->app_library_path && *project->app_library_path)
        p.setApplicationLibrary(text(project->app_library_path));
    if (project->assets_path && *project->assets_path) p.setAssetsFolder(text(project->assets_path));
    if (project->entrypoint) p.setEntrypoint(QByteArray(project->entrypoint));
    QStringList arguments;
    for (int i = 0; i < project->entrypoint_argc && project->entrypoint_argv; ++i)
        arguments << text(project->entrypoint_argv[i]);
    p.setEntrypointArguments(arguments);
    auto* state = new MorvantelViewControllerState;
    state->controller = std::make_unique<engine::ViewController>(width, height, p);
    return state;
}

void morvantel_view_controller_destroy(MorvantelViewControllerRef controller) {
    if (!controller) return;
    delete controller;
    releaseApplication();
}

MorvantelEngineRef morvantel_view_controller_get_engine(MorvantelViewControllerRef controller) {
    return controller ? reinterpret_cast<MorvantelEngineRef>(controller->controller->engine()) : nullptr;
}

MorvantelViewRef morvantel_view_controller_get_view(MorvantelViewControllerRef controller) {
    return controller ? reinterpret_cast<MorvantelViewRef>(controller->controller->view()) : nullptr;
}

void morvantel_view_controller_force_redraw(MorvantelViewControllerRef controller) {
    if (engine::Engine* e = controller ? controller->controller->engine() : nullptr) e->forceRedraw();
}

bool morvantel_view_controller_handle_top_level_window_proc(MorvantelViewControllerRef, uintptr_t, uint32_t, uintptr_t,
                                                            intptr_t, intptr_t*) {
    // The embedded view is a window of Qt's own: it gets its size, its focus and its input as messages of its
    // own (the host moves it and gives it the focus); nothing of the host's window is needed.
    return false;
}

bool morvantel_view_set_parent_window(MorvantelViewRef view, uintptr_t parent_window) {
    engine::Engine* e = engine::Engine::ofView(reinterpret_cast<QWidget*>(view));
    return e && e->embedInNativeWindow(static_cast<WId>(parent_window));
}

uintptr_t morvantel_view_get_native_window(MorvantelViewRef view) {
    auto* widget = reinterpret_cast<QWidget*>(view);
    return widget ? static_cast<uintptr_t>(widget->winId()) : 0;
}

void morvantel_engine_set_next_frame_callback(MorvantelEngineRef engine, MorvantelCallback callback, void* user_data) {
    if (engine::Engine* e = toEngine(engine))
        e->setNextFrameCallback(callback ? std::function<void()>([callback, user_data] { callback(user_data); })
                                         : std::function<void()>());
}

void morvantel_engine_set_startup_failed_callback(MorvantelEngineRef engine, MorvantelCallback callback,
                                                  void* user_data) {
    engine::Engine* e = toEngine(engine);
    if (!e || !callback) return;
    if (e->hasStartupFailed()) {
        QTimer::singleShot(0, e, [callback, user_data] { callback(user_data); });
        return;
    }
    QObject::connect(
        e, &engine::Engine::startupFailed, e, [callback, user_data] { callback(user_data); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void morvantel_engine_reload_system_fonts(MorvantelEngineRef) {
    // The application draws only with the fonts of its own assets: a change of the system's fonts changes nothing.
}

MorvantelPluginRegistrarRef morvantel_engine_get_plugin_registrar(MorvantelEngineRef engine, const char* plugin_name) {
    engine::Engine* e = toEngine(engine);
    if (!e || !plugin_name) return nullptr;
    return reinterpret_cast<MorvantelPluginRegistrarRef>(e->registrarForPlugin(text(plugin_name)));
}

MorvantelViewRef morvantel_plugin_registrar_get_view(MorvantelPluginRegistrarRef registrar) {
    auto* r = reinterpret_cast<engine::PluginRegistrar*>(registrar);
    return r ? reinterpret_cast<MorvantelViewRef>(r->view()) : nullptr;
}

uint32_t morvantel_desktop_get_dpi_for_monitor(uintptr_t monitor) {
#if defined(Q_OS_WIN)
    return engine::win32::dpiForMonitor(reinterpret_cast<HMONITOR>(monitor));
#else
    (void)monitor;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<uint32_t>(qRound(96 * screen->devicePixelRatio())) : 96;
#endif
}

void morvantel_desktop_resync_output_streams(void) {
#if defined(Q_OS_WIN)
    engine::win32::reopenStandardStreamsOnConsole(engine::win32::Reopen::unconnectedOnly);
#endif
}

}  // extern "C"
