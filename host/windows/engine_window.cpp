#include "engine_window.h"

#include "plugin_registrant.h"

#include <utility>

EngineWindow::EngineWindow(const EngineProject& project) : m_project(project) {}

EngineWindow::~EngineWindow() { releaseController(); }

bool EngineWindow::onWindowCreated() {
    if (!Win32Window::onWindowCreated()) return false;

    const RECT frame = clientAreaRect();
    releaseController();
    const MorvantelEngineProject project = m_project.engineProject();
    m_controller = morvantel_view_controller_create(frame.right - frame.left, frame.bottom - frame.top, &project);
    if (!m_controller) return false;
    MorvantelEngineRef engine = morvantel_view_controller_get_engine(m_controller);
    MorvantelViewRef view = morvantel_view_controller_get_view(m_controller);
    if (!engine || !view) return false;

    registerPlugins(engine);
    // The engine makes its view this window's child itself, so that it knows where the view is (its pop-ups
    // open at their fields) and that it takes the focus and the keys given to it.
    if (!morvantel_view_set_parent_window(view, reinterpret_cast<uintptr_t>(windowHandle()))) return false;
    const auto content = reinterpret_cast<HWND>(morvantel_view_get_native_window(view));
    if (!content) return false;
    attachContent(content);

    // Hidden until the application's first frame; a start-up given up would leave it hidden for ever, so the
    // window closes instead and the program ends with code 1.
    morvantel_engine_set_next_frame_callback(
        engine, [](void* self) { static_cast<EngineWindow*>(self)->makeVisible(); }, this);
    morvantel_engine_set_startup_failed_callback(
        engine,
        [](void* self) {
            auto* window = static_cast<EngineWindow*>(self);
            window->m_startupFailed = true;
            if (HWND handle = window->windowHandle()) PostMessageW(handle, WM_CLOSE, 0, 0);
        },
        this);
    // A frame is then pending even when the first one was finished before the callback was set.
    morvantel_view_controller_force_redraw(m_controller);
    return true;
}

LRESULT EngineWindow::handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (m_controller) {
        intptr_t result = 0;
        if (morvantel_view_controller_handle_top_level_window_proc(m_controller, reinterpret_cast<uintptr_t>(window),
                                                                   message, wparam, lparam, &result))
            return result;
    }
    if (message == WM_FONTCHANGE && m_controller)
        morvantel_engine_reload_system_fonts(morvantel_view_controller_get_engine(m_controller));
    return Win32Window::handleWindowMessage(window, message, wparam, lparam);
}

void EngineWindow::onWindowClosing() { releaseController(); }

void EngineWindow::releaseController() {
    // The application's shutdown runs inside the call, with the event loop; a message reaching this window
    // meanwhile finds no controller to hand to.
    if (MorvantelViewControllerRef controller = std::exchange(m_controller, nullptr))
        morvantel_view_controller_destroy(controller);
}
