#pragma once
// The process's top-level window: registers its class on first use, opens at a rectangle scaled by the DPI of
// its monitor, follows the user's light or dark app setting in its title bar and keeps one child content
// filling its client area.
#include <windows.h>

#include <optional>
#include <string>

// A length in logical pixels (96 DPI) at a DPI, cut toward zero: 10 at 120 DPI is 12.
int scaleForDpi(int logical, unsigned dpi);

// The user's app mode from "AppsUseLightTheme" (HKCU ...\Themes\Personalize): true for dark (the value 0),
// false for light (any other value), none when the value cannot be read.
std::optional<bool> darkTitleBarSetting();

class Win32Window {
public:
    struct Point {
        int x;
        int y;
    };
    struct Size {
        int width;
        int height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Opens the window, not yet visible, at origin and size (logical pixels) scaled for the monitor nearest the
    // origin. An earlier window of this object is closed first. True when the window exists and
    // onWindowCreated accepted it.
    bool openWindow(const std::wstring& title, const Point& origin, const Size& size);
    // Destroys the window; the class is unregistered when no window object is left.
    void closeWindow();

    // Makes content the only child, filling the client area, with the keyboard focus: a child window without
    // caption or frame of its own, whatever it was made as.
    void attachContent(HWND content);
    RECT clientAreaRect() const;
    // When set, destroying the window ends the message loop (quit code 0).
    void quitWhenClosed(bool quitWhenClosed);
    void makeVisible();
    // Sets the title bar of window dark or light after the user's setting; an unreadable setting keeps the
    // system's default.
    void applyTitleBarTheme(HWND window);

    HWND windowHandle() const { return m_window; }
    HWND childContent() const { return m_childContent; }

    static constexpr const wchar_t* kWindowClassName = L"RUNNER_WIN32_WINDOW";
    static constexpr int kIconResource = 101;

protected:
    virtual LRESULT handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    // Called once the window exists, before it is shown; false refuses it (openWindow then fails).
    virtual bool onWindowCreated();
    // Called just before the window is destroyed.
    virtual void onWindowClosing();
    // The one call that changes the title bar: the desktop window manager's immersive dark mode.
    virtual void setDarkTitleBar(HWND window, bool dark);

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    static void registerWindowClass();

    bool m_quitWhenClosed = false;
    HWND m_window = nullptr;
    HWND m_childContent = nullptr;
};
