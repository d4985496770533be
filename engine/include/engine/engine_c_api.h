#ifndef MORVANTEL_ENGINE_C_API_H
#define MORVANTEL_ENGINE_C_API_H
/* The engine's embedding interface in plain C: opaque handles, plain structs and function pointers only, so
 * that a host built by one compiler (the mingw-built Windows host) can drive an engine built by another.
 * Everything is called on the thread that runs the host's message loop. Texts are UTF-8. */
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(MORVANTEL_ENGINE_LIBRARY)
#define MORVANTEL_ENGINE_C_EXPORT __declspec(dllexport)
#else
#define MORVANTEL_ENGINE_C_EXPORT __declspec(dllimport)
#endif
#else
#define MORVANTEL_ENGINE_C_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MorvantelViewControllerState* MorvantelViewControllerRef;
typedef struct MorvantelEngineState* MorvantelEngineRef;
typedef struct MorvantelViewState* MorvantelViewRef;
/* In the Qt engine a registrar is the engine::PluginRegistrar of the C++ interface, so a plug-in built with the
 * engine's own compiler may take it as that type. */
typedef struct MorvantelPluginRegistrarState* MorvantelPluginRegistrarRef;

/* What a host hands the engine. Paths are relative to the executable's folder (absolute ones are taken as is). */
typedef struct {
    size_t struct_size;           /* sizeof(MorvantelEngineProject): later fields can be added after these */
    const char* assets_path;      /* the asset folder */
    const char* icu_data_path;    /* kept for engines that need it; the Qt engine does not */
    const char* app_library_path; /* the application library */
    const char* entrypoint;       /* NULL or empty: the library's default entry point */
    int entrypoint_argc;
    const char* const* entrypoint_argv; /* the entry point's arguments, without the program name */
} MorvantelEngineProject;

typedef void (*MorvantelCallback)(void* user_data);

/* The one export of every native plug-in library, called with the registrar for the plug-in's name. */
typedef void (*MorvantelPluginRegisterFunction)(MorvantelPluginRegistrarRef registrar);

/* Starts the engine on the project with a view of width x height pixels (the host's client area) and calls the
 * application's entry point. NULL only when nothing could be created at all; a controller whose engine failed to
 * start has no engine and no view. */
MORVANTEL_ENGINE_C_EXPORT MorvantelViewControllerRef
morvantel_view_controller_create(int width, int height, const MorvantelEngineProject* project);
/* Stops the engine and destroys the view: the application's shutdown runs first, inside this call (its writes in
 * flight finish, within a bound), then the plug-ins go, then the view. NULL is ignored. */
MORVANTEL_ENGINE_C_EXPORT void morvantel_view_controller_destroy(MorvantelViewControllerRef controller);
MORVANTEL_ENGINE_C_EXPORT MorvantelEngineRef
morvantel_view_controller_get_engine(MorvantelViewControllerRef controller);
MORVANTEL_ENGINE_C_EXPORT MorvantelViewRef morvantel_view_controller_get_view(MorvantelViewControllerRef controller);
MORVANTEL_ENGINE_C_EXPORT void morvantel_view_controller_force_redraw(MorvantelViewControllerRef controller);
/* Offers a message of the host's top-level window to the engine first. True when the engine handled it; the
 * host then returns *result. */
MORVANTEL_ENGINE_C_EXPORT bool morvantel_view_controller_handle_top_level_window_proc(
    MorvantelViewControllerRef controller, uintptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam,
    intptr_t* result);

/* Makes the view a frameless child window of parent_window (the host's top-level window: a HWND on Windows) that
 * the engine knows as its parent, so that its pop-ups open at their fields, the keyboard reaches it once the host
 * gives it the focus, and a size the host gives its native window is followed. The view is shown inside that
 * window, on screen when the window is. Take the view's native window after this call. False when the view
 * cannot be embedded there (a null handle, a platform without foreign windows). */
MORVANTEL_ENGINE_C_EXPORT bool morvantel_view_set_parent_window(MorvantelViewRef view, uintptr_t parent_window);
/* The view's native window (a HWND on Windows), which the host keeps filling its client area. */
MORVANTEL_ENGINE_C_EXPORT uintptr_t morvantel_view_get_native_window(MorvantelViewRef view);

/* Called once, on the message loop, after the next frame with application content has been rendered. While
 * the host's window is still hidden, that frame is ready once the content is there and is painted as the window
 * shows (only once). Replaces a callback that has not run yet. */
MORVANTEL_ENGINE_C_EXPORT void morvantel_engine_set_next_frame_callback(MorvantelEngineRef engine,
                                                                        MorvantelCallback callback, void* user_data);
/* Called once, on the message loop, when the application gives up its start-up: no frame will ever come.
 * Also called (later, on the loop) when that has already happened. */
MORVANTEL_ENGINE_C_EXPORT void morvantel_engine_set_startup_failed_callback(MorvantelEngineRef engine,
                                                                            MorvantelCallback callback,
                                                                            void* user_data);
MORVANTEL_ENGINE_C_EXPORT void morvantel_engine_reload_system_fonts(MorvantelEngineRef engine);
/* One registrar per plug-in name, owned by the engine; the same name gives the same registrar. */
MORVANTEL_ENGINE_C_EXPORT MorvantelPluginRegistrarRef morvantel_engine_get_plugin_registrar(MorvantelEngineRef engine,
                                                                                            const char* plugin_name);
/* The view a plug-in parents its windows to. */
MORVANTEL_ENGINE_C_EXPORT MorvantelViewRef morvantel_plugin_registrar_get_view(MorvantelPluginRegistrarRef registrar);

/* Dots per inch of a monitor (an HMONITOR on Windows; elsewhere the primary screen): 96 at 100 % scaling. */
MORVANTEL_ENGINE_C_EXPORT uint32_t morvantel_desktop_get_dpi_for_monitor(uintptr_t monitor);
/* Reconnects the engine's own standard output and error to the process's standard streams, after a host
 * attached or allocated a console (the engine may have a C run-time of its own). */
MORVANTEL_ENGINE_C_EXPORT void morvantel_desktop_resync_output_streams(void);

#ifdef __cplusplus
}
#endif

#endif
