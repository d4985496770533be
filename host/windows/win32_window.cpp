/*
 * Runs one native top-level window per object. openWindow passes the object along as creation
 * parameter; windowProcedure stores it in the window's user data at WM_NCCREATE and from then on
 * hands messages to the virtual handleWindowMessage. Closing can start in closeWindow, which
 * reaches WM_DESTROY through DestroyWindow, or in WM_DESTROY, which calls closeWindow; m_window is
 * cleared first on both paths, so the window is destroyed once. A count of live objects and a
 * flag, shared by all windows, decide when the window class is registered and unregistered.
 */
#include "win32_window.h"

#include <engine/engine_c_api.h>

#include <dwmapi.h>

namespace {

// Touched only on the main thread, which owns every window.
int liveWindows = 0;
bool classRegistered = false;

constexpr DWORD kImmersiveDarkMode = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE
constexpr const wchar_t* kPersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

HINSTANCE moduleInstance() { return GetModuleHandleW(nullptr); }

// Present from Windows 10 1607 on; the title bar and the borders then follow the monitor's DPI.
void enableNonClientDpiScaling(HWND window) {
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
    // The function is looked up at run time because a static import would keep the program from
    // starting on a Windows without it. FreeLibrary below gives back the reference taken here.
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32) return;
    const auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable) enable(window);
    FreeLibrary(user32);
}

}  // namespace

// The cut is toward zero for negative coordinates too, as on a monitor left of the primary one:
// -10 at 120 DPI is -12.5 and becomes -12.
int scaleForDpi(int logical, unsigned dpi) { return static_cast<int>(logical * (dpi / 96.0)); }

std::optional<bool> darkTitleBarSetting() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The type filter makes a value that is not a DWORD fail like a missing one, so both give no
    // setting rather than a wrong one.
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value == 0;
}

Win32Window::Win32Window() { ++liveWindows; }

Win32Window::~Win32Window() {
    // The count drops before closeWindow, so the last object finds it at zero and can unregister
    // the class. Virtual calls made from here reach this class's own versions: a derived class
    // that needs its onWindowClosing to run must close the window in its own destructor.
    --liveWindows;
    closeWindow();
}

void Win32Window::registerWindowClass() {
    if (classRegistered) return;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = moduleInstance();
    windowClass.hIcon = LoadIconW(moduleInstance(), MAKEINTRESOURCEW(kIconResource));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClassName;
    RegisterClassW(&windowClass);
    classRegistered = true;
}

bool Win32Window::openWindow(const std::wstring& title, const Point& origin, const Size& size) {
    closeWindow();
    registerWindowClass();

    // The unscaled origin picks the monitor, and that monitor's DPI then scales origin and size
    // alike: at 144 DPI, origin (10, 10) and size 1280 x 720 become (15, 15) and 1920 x 1080.
    const HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    const unsigned dpi = morvantel_desktop_get_dpi_for_monitor(reinterpret_cast<uintptr_t>(monitor));
    // m_window is not assigned here: windowProcedure sets it during this call, so messages sent
    // while the window is being created already find it.
    HWND window = CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, scaleForDpi(origin.x, dpi),
                                  scaleForDpi(origin.y, dpi), scaleForDpi(size.width, dpi),
                                  scaleForDpi(size.height, dpi), nullptr, nullptr, moduleInstance(), this);
    if (!window) return false;
    applyTitleBarTheme(window);
    return onWindowCreated();
}

// onWindowClosing runs on every call, even without a window, and again when DestroyWindow leads
// back here through WM_DESTROY, so overrides must bear repeated calls. In that inner call
// UnregisterClassW fails because the window still exists; the flag stays set and the outer call
// tries again once DestroyWindow has returned.
void Win32Window::closeWindow() {
    onWindowClosing();
    if (HWND window = m_window) {
        m_window = nullptr;
        DestroyWindow(window);
    }
    // Also reached from WM_DESTROY while the window is still being destroyed: the class can go only after.
    if (liveWindows == 0 && classRegistered && UnregisterClassW(kWindowClassName, moduleInstance()))
        classRegistered = false;
}

void Win32Window::attachContent(HWND content) {
    m_childContent = content;
    // A window made as a top-level keeps its caption and frame inside this one, and its focus and input go
    // astray, unless it becomes a child: its styles change before its parent does, as SetParent asks.
    constexpr LONG_PTR kTopLevelStyles =
        WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    constexpr LONG_PTR kTopLevelExStyles = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME;
    const LONG_PTR style = GetWindowLongPtrW(content, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(content, GWL_EXSTYLE);
    // One matching bit is enough. WS_CAPTION includes the WS_BORDER bit, so a child that merely
    // has a thin border is restyled too.
    const bool restyle = (style & kTopLevelStyles) || !(style & WS_CHILD) || (exStyle & kTopLevelExStyles);
    if (restyle) {
        SetWindowLongPtrW(content, GWL_STYLE, (style & ~kTopLevelStyles) | WS_CHILD | WS_CLIPSIBLINGS);
        SetWindowLongPtrW(content, GWL_EXSTYLE, exStyle & ~kTopLevelExStyles);
    }
    if (GetParent(content) != m_window) SetParent(content, m_window);
    // Windows keeps the old frame measurements after a style change until SWP_FRAMECHANGED makes
    // it recalculate them; position, size and order stay as they are.
    if (restyle)
        SetWindowPos(content, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const RECT frame = clientAreaRect();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(content);
}

RECT Win32Window::clientAreaRect() const {
    RECT frame{};
    GetClientRect(m_window, &frame);
    return frame;
}

void Win32Window::quitWhenClosed(bool quitWhenClosed) { m_quitWhenClosed = quitWhenClosed; }

void Win32Window::makeVisible() { ShowWindow(m_window, SW_SHOWNORMAL); }

void Win32Window::applyTitleBarTheme(HWND window) {
    if (const std::optional<bool> dark = darkTitleBarSetting()) setDarkTitleBar(window, *dark);
}

void Win32Window::setDarkTitleBar(HWND window, bool dark) {
    const BOOL value = dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kImmersiveDarkMode, &value, sizeof(value));
}

bool Win32Window::onWindowCreated() { return true; }

void Win32Window::onWindowClosing() {}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // This has to happen during WM_NCCREATE, before the title bar and borders are laid out.
        enableNonClientDpiScaling(window);
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object here and
    // get the default handling.
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        // No message of a window reaches its object after the window is gone.
        if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // self was read before the user data was cleared, so WM_NCDESTROY itself still reaches the
        // object as its last message.
        return self->handleWindowMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    switch (message) {
    case WM_DESTROY:
        // The window is already being destroyed; with the handle cleared, closeWindow skips
        // DestroyWindow.
        m_window = nullptr;
        closeWindow();
        if (m_quitWhenClosed) PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // Windows suggests a rectangle already sized for the new DPI, so it is applied without
        // scaleForDpi.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (m_childContent) {
            const RECT frame = clientAreaRect();
            MoveWindow(m_childContent, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        // Returning 0 without the default handling matters: that would give the focus to this
        // window instead of its content.
        if (m_childContent) SetFocus(m_childContent);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}
