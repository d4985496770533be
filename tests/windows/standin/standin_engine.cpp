// A stand-in of the engine's Windows library for the host's tests: the C interface over a plain Win32 child
// window, without Qt. It appends what the host did to the file named by MORVANTEL_STANDIN_REPORT
// (standin_report.h). MORVANTEL_STANDIN_MODE:
//   "no-engine":     the controller has no engine;
//   "no-view":       the controller has an engine but no view;
//   "startup-fails": the application gives up its start-up instead of rendering a frame;
//   "no-embedding":  the view cannot be made the child of the host's window;
//   "stays-open":    as otherwise, but the window stays open until it is closed (the installer's tests);
//   otherwise:       renders the first frame off screen, then paints, records the window and closes it.
#include <engine/engine_c_api.h>
#include <engine/win32_desktop.h>

#include "standin_report.h"

#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

struct MorvantelEngineState;

// Owned by the engine's map, so the pointer back to the engine cannot outlive it.
struct MorvantelPluginRegistrarState {
    std::string name;
    MorvantelEngineState* engine;
};

// The view pointer is borrowed from the controller and stays null in "no-view" mode. Each callback
// is kept with the data pointer that is handed back to it.
struct MorvantelEngineState {
    MorvantelViewRef view = nullptr;
    std::map<std::string, std::unique_ptr<MorvantelPluginRegistrarState>> registrars;
    MorvantelCallback nextFrame = nullptr;
    void* nextFrameData = nullptr;
    MorvantelCallback startupFailed = nullptr;
    void* startupFailedData = nullptr;
};

struct MorvantelViewState {
    HWND window = nullptr;
};

// Owns the engine and the view; the references given to the host are plain pointers into it and
// end with it. shown is set once the next-frame callback has run, and recorded keeps later paints
// from reporting and closing a second time.
struct MorvantelViewControllerState {
    std::unique_ptr<MorvantelEngineState> engine;
    std::unique_ptr<MorvantelViewState> view;
    bool shown = false;
    bool recorded = false;
};

namespace {

// Posted by the forced redraw, so that rendering runs from the host's message loop and not inside
// the host's call.
constexpr UINT kRenderMessage = WM_APP + 1;
constexpr const wchar_t* kViewClass = L"MorvantelStandInView";

// Gives an empty text when the variable is unset, empty or too long. For a value that does not
// fit, the call returns the needed size, which is 1024 or more here; the longest accepted value
// has 1023 units.
std::wstring environment(const wchar_t* name) {
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

std::wstring mode() { return environment(L"MORVANTEL_STANDIN_MODE"); }

// Opens and closes the file for each line, so what was recorded is kept even if the program ends
// abruptly. Binary mode keeps the line ends as a single \n. Without a report path nothing is
// written.
void record(const std::string& key, const std::string& value = {}) {
    const std::wstring path = environment(L"MORVANTEL_STANDIN_REPORT");
    if (path.empty()) return;
    if (FILE* file = _wfopen(path.c_str(), L"ab")) {
        std::fprintf(file, "%s=%s\n", key.c_str(), value.c_str());
        std::fclose(file);
    }
}

// Writes left, top, width and height, not the right and bottom edges: a window from (10,10) to
// (1290,730) gives "10,10,1280,720".
std::string rect(const RECT& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return text;
}

HWND topLevel(HWND view) { return GetAncestor(view, GA_ROOT); }

void recordWindow(HWND view) {
    HWND root = topLevel(view);
    RECT window{};
    RECT client{};
    RECT child{};
    GetWindowRect(root, &window);
    GetClientRect(root, &client);
    GetWindowRect(view, &child);
    // Turns the view's screen coordinates into the root's client coordinates, where the client
    // rectangle starts at 0,0, so that "view" and "client" are equal when the view fills the
    // window. The 2 is for the two corner points that make up a RECT.
    MapWindowPoints(nullptr, root, reinterpret_cast<POINT*>(&child), 2);
    wchar_t title[64] = {};
    GetWindowTextW(root, title, 64);
    char utf8[256] = {};
    WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof utf8, nullptr, nullptr);
    record("title", utf8);
    record("window", rect(window));
    record("client", rect(client));
    record("view", rect(child));
    record("parent", GetParent(view) == root ? "top-level" : "other");
    record("focus", GetFocus() == view ? "view" : "other");
}

// Carries a run from the first frame to the close: the render message calls the host's callback
// and asks for a paint, and the first paint after that records the window, announces a font change
// and posts the close.
LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Null for messages that arrive while the window is still being created, since createView
    // stores the controller only afterwards.
    auto* controller = reinterpret_cast<MorvantelViewControllerState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case kRenderMessage: {
        if (!controller) return 0;
        // The engine exists whenever this message arrives through a forced redraw: that needs a
        // view, and a view is made only after the engine.
        MorvantelEngineState& engine = *controller->engine;
        if (mode() == L"startup-fails") {
            record("startup", "failed");
            // No frame follows, so shown stays false and no paint will record or close the window;
            // ending the program is left to the host's callback.
            if (MorvantelCallback failed = engine.startupFailed) failed(engine.startupFailedData);
            return 0;
        }
        // The first frame is rendered while the host's window is hidden.
        record("frame", IsWindowVisible(topLevel(window)) ? "visible" : "hidden");
        // Cleared before the call, so one registration runs once, and a callback that registers
        // another does not have it wiped out afterwards.
        if (MorvantelCallback next = engine.nextFrame) {
            engine.nextFrame = nullptr;
            next(engine.nextFrameData);
            controller->shown = true;
            // Read after the callback has returned, so "visible" shows that the host made its
            // window visible within it.
            record("shown", IsWindowVisible(topLevel(window)) ? "visible" : "hidden");
        }
        // Makes sure a paint follows now that shown is set; a paint during the callback would have
        // come too early to be recorded.
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also marks the area as painted; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        HBRUSH teal = CreateSolidBrush(RGB(0x1F, 0x7A, 0x72));
        FillRect(dc, &paint.rcPaint, teal);
        DeleteObject(teal);
        EndPaint(window, &paint);
        // The flag is set before any message goes to the host, so a paint caused by the host's
        // handling cannot start a second report.
        if (controller && controller->shown && !controller->recorded) {
            controller->recorded = true;
            recordWindow(window);
            HWND root = topLevel(window);
            // Sent, so the host has dealt with the font change before the close is queued. The
            // close is posted, so this procedure returns before the window is taken down.
            SendMessageW(root, WM_FONTCHANGE, 0, 0);
            if (mode() != L"stays-open") PostMessageW(root, WM_CLOSE, 0, 0);
        }
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

HWND createView(MorvantelViewControllerState* controller, int width, int height) {
    static bool registered = false;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // A window class can be registered only once under its name in a process; after a failure the
    // next call tries again.
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = viewProcedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kViewClass;
        registered = RegisterClassW(&windowClass) != 0;
    }
    // A child of the message-only parent until the host gives it its window.
    HWND window = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height,
                                  HWND_MESSAGE, nullptr, instance, nullptr);
    if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(controller));
    return window;
}

}  // namespace

extern "C" {

// Records the project first and then builds only as much as the mode allows, so the report has the
// start-up values even in the failing modes.
MorvantelViewControllerRef morvantel_view_controller_create(int width, int height,
                                                            const MorvantelEngineProject* project) {
    // A smaller struct_size means a project without some of the fields read below; it is refused
    // before anything is recorded.
    if (!project || project->struct_size < sizeof(MorvantelEngineProject)) return nullptr;
    record("size", std::to_string(width) + "x" + std::to_string(height));
    record("assets", project->assets_path ? project->assets_path : "(none)");
    record("icu", project->icu_data_path ? project->icu_data_path : "(none)");
    record("library", project->app_library_path ? project->app_library_path : "(none)");
    record("entrypoint", project->entrypoint ? project->entrypoint : "(none)");
    for (int i = 0; i < project->entrypoint_argc; ++i) record("arg", standin::hex(project->entrypoint_argv[i]));
    // Reads one element past the arguments: with two of them, entrypoint_argv[2] must be there and
    // be null.
    record("argv-end", project->entrypoint_argv[project->entrypoint_argc] ? "missing" : "null");

    auto* controller = new MorvantelViewControllerState;
    const std::wstring m = mode();
    // The controller itself is still returned; the host learns of the failure only when it asks
    // for the engine or the view.
    if (m == L"no-engine") return controller;
    controller->engine = std::make_unique<MorvantelEngineState>();
    if (m == L"no-view") return controller;
    controller->view = std::make_unique<MorvantelViewState>();
    controller->view->window = createView(controller, width, height);
    controller->engine->view = controller->view.get();
    return controller;
}

void morvantel_view_controller_destroy(MorvantelViewControllerRef controller) {
    if (!controller) return;
    // The window goes first because its procedure uses the controller, also for messages sent
    // during the destruction.
    if (controller->view && controller->view->window) DestroyWindow(controller->view->window);
    delete controller;
    record("destroyed");
}

MorvantelEngineRef morvantel_view_controller_get_engine(MorvantelViewControllerRef controller) {
    return controller ? controller->engine.get() : nullptr;
}

MorvantelViewRef morvantel_view_controller_get_view(MorvantelViewControllerRef controller) {
    return controller ? controller->view.get() : nullptr;
}

// Only queues the rendering, so callbacks set after this call but before the message is handled
// still count.
void morvantel_view_controller_force_redraw(MorvantelViewControllerRef controller) {
    if (controller && controller->view) PostMessageW(controller->view->window, kRenderMessage, 0, 0);
}

// Notes the font change but never claims a message, so the host goes on with its own handling.
bool morvantel_view_controller_handle_top_level_window_proc(MorvantelViewControllerRef, uintptr_t, uint32_t message,
                                                            uintptr_t, intptr_t, intptr_t*) {
    if (message == WM_FONTCHANGE) record("offered", "font-change");
    return false;
}

bool morvantel_view_set_parent_window(MorvantelViewRef view, uintptr_t parent_window) {
    const auto parent = reinterpret_cast<HWND>(parent_window);
    if (!view || !parent) return false;
    wchar_t className[64] = {};
    GetClassNameW(parent, className, 64);
    char utf8[128] = {};
    WideCharToMultiByte(CP_UTF8, 0, className, -1, utf8, sizeof utf8, nullptr, nullptr);
    // Recorded before the mode is looked at, so a refused embedding leaves its line too. The
    // visibility is the one at the time of the request.
    record("embedded", std::string(utf8) + (IsWindowVisible(parent) ? ",visible" : ",hidden"));
    if (mode() == L"no-embedding") return false;
    SetParent(view->window, parent);
    return true;
}

uintptr_t morvantel_view_get_native_window(MorvantelViewRef view) {
    return view ? reinterpret_cast<uintptr_t>(view->window) : 0;
}

void morvantel_engine_set_next_frame_callback(MorvantelEngineRef engine, MorvantelCallback callback, void* user_data) {
    if (!engine) return;
    engine->nextFrame = callback;
    engine->nextFrameData = user_data;
}

void morvantel_engine_set_startup_failed_callback(MorvantelEngineRef engine, MorvantelCallback callback,
                                                  void* user_data) {
    if (!engine) return;
    engine->startupFailed = callback;
    engine->startupFailedData = user_data;
}

void morvantel_engine_reload_system_fonts(MorvantelEngineRef) { record("fonts", "reloaded"); }

// The same name gives the same registrar for as long as the engine lives; the map's first lookup
// adds an empty entry, which is filled here.
MorvantelPluginRegistrarRef morvantel_engine_get_plugin_registrar(MorvantelEngineRef engine, const char* plugin_name) {
    if (!engine || !plugin_name) return nullptr;
    auto& registrar = engine->registrars[plugin_name];
    if (!registrar)
        registrar = std::make_unique<MorvantelPluginRegistrarState>(MorvantelPluginRegistrarState{plugin_name, engine});
    return registrar.get();
}

MorvantelViewRef morvantel_plugin_registrar_get_view(MorvantelPluginRegistrarRef registrar) {
    if (!registrar) return nullptr;
    record("plugin", registrar->name);
    return registrar->engine->view;
}

uint32_t morvantel_desktop_get_dpi_for_monitor(uintptr_t monitor) {
    return engine::win32::dpiForMonitor(reinterpret_cast<HMONITOR>(monitor));
}

void morvantel_desktop_resync_output_streams(void) {
    engine::win32::reopenStandardStreamsOnConsole(engine::win32::Reopen::unconnectedOnly);
    record("streams", "resynced");
}

}  // extern "C"
