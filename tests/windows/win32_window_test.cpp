/*
 * Drives a Win32 window class through real windows and messages, checking DPI scaling, the title
 * bar's light or dark mode, the placing of the content, closing, and the life of the window class.
 * RecordingWindow replaces two hooks of that class, so a test opens it, sends a message with
 * SendMessageW and reads the outcome as soon as the call returns. The theme tests change the
 * user's real registry value, so it has to be set before the window opens or the message goes out.
 * The thread's message queue and the registered window class outlive a single window, so a test
 * must leave neither behind for the next.
 */
#include "win32_window.h"
#include "windows_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using windows_test::kPersonalizeKey;
using windows_test::UserRegistryValue;

TEST(ScaleForDpiTest, ScalesLogicalPixelsAndCutsTowardZero) {
    const struct {
        unsigned dpi;
        int origin;
        int width;
        int height;
    } cases[] = {
        {96, 10, 1280, 720}, {120, 12, 1600, 900}, {144, 15, 1920, 1080}, {168, 17, 2240, 1260}, {72, 7, 960, 540},
    };
    for (const auto& c : cases) {
        // The origin is the column that shows the cut: 10 at 168 dpi is 10 * 168 / 96 = 17.5 and
        // must give 17, and at 72 dpi 7.5 must give 7. The widths and heights divide exactly, so
        // they would pass with rounding too.
        EXPECT_EQ(scaleForDpi(10, c.dpi), c.origin) << c.dpi;
        EXPECT_EQ(scaleForDpi(1280, c.dpi), c.width) << c.dpi;
        EXPECT_EQ(scaleForDpi(720, c.dpi), c.height) << c.dpi;
    }
}

// A window that records the title-bar calls instead of making them, with a plain child as its content (or, with
// topLevelContent, a captioned top-level window of its own).
class RecordingWindow : public Win32Window {
public:
    std::vector<bool> darkCalls;
    bool accept = true;
    bool topLevelContent = false;

protected:
    // Returning false refuses the window, which makes openWindow fail.
    bool onWindowCreated() override {
        if (!accept) return false;
        // The top-level variant has a caption, a sizing frame, no parent and a place of its own,
        // so attachContent must change its styles, parent and position before it looks like the
        // plain child.
        HWND content = topLevelContent
                           ? CreateWindowExW(WS_EX_APPWINDOW, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                             200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)
                           : CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, windowHandle(),
                                             nullptr, GetModuleHandleW(nullptr), nullptr);
        attachContent(content);
        return true;
    }
    // Keeps each call in order, so a test can tell "set to light" ({false}) from "not set at all"
    // ({}).
    void setDarkTitleBar(HWND, bool dark) override { darkCalls.push_back(dark); }
};

// A window class belongs to a module, so the lookup uses the running program's handle, the same
// one the content is created with.
bool classRegistered() {
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExW(GetModuleHandleW(nullptr), Win32Window::kWindowClassName, &info) != FALSE;
}

bool quitPosted(WPARAM* code) {
    MSG message;
    // Peeking does not block when no quit was posted, and then code keeps the caller's value.
    // PM_REMOVE takes the message out, so a later check cannot find it again.
    if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    *code = message.wParam;
    return true;
}

RECT windowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT childRect(const Win32Window& window) {
    RECT r = windowRect(window.childContent());
    // GetWindowRect gives screen coordinates, while the client area starts at 0,0. The RECT is
    // passed as its two corner points, hence the 2.
    MapWindowPoints(nullptr, window.windowHandle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(TitleBarThemeTest, DarkOnlyForTheValueZeroAndNothingWhenTheSettingCannotBeRead) {
    UserRegistryValue setting(kPersonalizeKey, L"AppsUseLightTheme");
    const struct {
        const char* what;
        int value;  // -1: no value, -2: a text instead of a DWORD
        // An empty list means that the title bar is left alone, which is not the same as being set
        // to light.
        std::vector<bool> calls;
    } cases[] = {
        {"dark mode", 0, {true}}, {"light mode", 1, {false}}, {"another value", 2, {false}},
        {"no value", -1, {}},     {"not a DWORD", -2, {}},
    };
    for (const auto& c : cases) {
        if (c.value == -1)
            setting.remove();
        else if (c.value == -2)
            setting.setText(L"0");
        else
            setting.setDword(static_cast<DWORD>(c.value));
        // Created after the registry value is in place, because opening the window is what reads
        // it. It is destroyed at the end of each round, so every case starts with no recorded
        // calls.
        RecordingWindow window;
        ASSERT_TRUE(window.openWindow(L"Morvantel", {10, 10}, {320, 200})) << c.what;
        EXPECT_EQ(window.darkCalls, c.calls) << c.what;
        EXPECT_FALSE(IsWindowVisible(window.windowHandle())) << c.what;  // not shown until asked
    }
}

TEST(TitleBarThemeTest, AChangeOfTheUsersModeChangesTheTitleBarAtOnce) {
    UserRegistryValue setting(kPersonalizeKey, L"AppsUseLightTheme");
    setting.setDword(1);
    RecordingWindow window;
    ASSERT_TRUE(window.openWindow(L"Morvantel", {10, 10}, {320, 200}));
    setting.setDword(0);
    // The message goes straight to the window procedure on this thread, so the new value has been
    // read before the next line changes it again.
    SendMessageW(window.windowHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    setting.setDword(1);
    SendMessageW(window.windowHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    // The first false comes from opening with 1, then true for 0 and false for 1 from the two
    // messages.
    EXPECT_EQ(window.darkCalls, (std::vector<bool>{false, true, false}));
}

TEST(Win32WindowTest, TheContentIsAFramelessChildThatFillsTheClientAreaAndFollowsItsSize) {
    for (const bool topLevelContent : {false, true}) {
        SCOPED_TRACE(topLevelContent ? "content made as a captioned top-level window" : "content made as a child");
        RecordingWindow window;
        window.topLevelContent = topLevelContent;
        ASSERT_TRUE(window.openWindow(L"Morvantel", {10, 10}, {640, 480}));
        HWND content = window.childContent();
        // GetParent also returns the owner of a top-level window, so the WS_CHILD check below is
        // needed as well.
        EXPECT_EQ(GetParent(content), window.windowHandle());
        const LONG_PTR style = GetWindowLongPtrW(content, GWL_STYLE);
        EXPECT_TRUE(style & WS_CHILD);
        // The mask fails the test if even one of these bits is left, including either half of
        // WS_CAPTION.
        EXPECT_FALSE(style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU));
        EXPECT_FALSE(GetWindowLongPtrW(content, GWL_EXSTYLE) & WS_EX_APPWINDOW);
        EXPECT_TRUE(sameRect(childRect(window), window.clientAreaRect()));
        // No frame inside the window: all of the content is its client area.
        RECT inner{};
        GetClientRect(content, &inner);
        EXPECT_TRUE(sameRect(inner, window.clientAreaRect()));

        // SWP_NOMOVE makes the 0, 0 position ignored; 900 by 700 is the outer size, frame
        // included.
        SetWindowPos(window.windowHandle(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const RECT client = window.clientAreaRect();
        // Shows that the resize reached the client area, so the comparison below is made against
        // the new size.
        EXPECT_GT(client.right, 640);
        EXPECT_TRUE(sameRect(childRect(window), client));

        window.makeVisible();
        EXPECT_TRUE(IsWindowVisible(window.windowHandle()));
        // Sent by hand so that the focus check does not depend on the desktop really activating
        // the window.
        SendMessageW(window.windowHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_EQ(GetFocus(), content);
    }
}

TEST(Win32WindowTest, ADpiChangeMovesTheWindowToTheSuggestedRectangle) {
    RecordingWindow window;
    ASSERT_TRUE(window.openWindow(L"Morvantel", {10, 10}, {640, 480}));
    // 960 by 720 is the opening size of 640 by 480 at 144 / 96 = 1.5. The rectangle can live on
    // the stack because SendMessageW returns after the message has been handled.
    RECT suggested{30, 40, 30 + 960, 40 + 720};
    SendMessageW(window.windowHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_TRUE(sameRect(windowRect(window.windowHandle()), suggested));
    EXPECT_TRUE(sameRect(childRect(window), window.clientAreaRect()));
}

TEST(Win32WindowTest, DestroyingTheWindowEndsTheLoopOnlyWhenAsked) {
    for (const bool quit : {false, true}) {
        RecordingWindow window;
        ASSERT_TRUE(window.openWindow(L"Morvantel", {10, 10}, {320, 200}));
        window.quitWhenClosed(quit);
        // Kept before closing, since the object forgets its handle once the window is destroyed.
        HWND handle = window.windowHandle();
        SendMessageW(handle, WM_CLOSE, 0, 0);  // what the close button does
        EXPECT_FALSE(IsWindow(handle));
        EXPECT_EQ(window.windowHandle(), nullptr);
        // A value other than 0, so that a 0 further down must have come from the quit message.
        WPARAM code = 99;
        EXPECT_EQ(quitPosted(&code), quit);
        if (quit) {
            EXPECT_EQ(code, 0u);
        }
    }
}

TEST(Win32WindowTest, OneWindowPerObjectAndTheClassGoesWithTheLastObject) {
    {
        // The inner scopes decide when each object dies: second goes before the class is checked
        // the first time, first before the second check.
        RecordingWindow first;
        ASSERT_TRUE(first.openWindow(L"Morvantel", {10, 10}, {320, 200}));
        HWND earlier = first.windowHandle();
        // Opening again on the same object replaces its window, so the earlier handle must be
        // dead.
        ASSERT_TRUE(first.openWindow(L"Morvantel", {10, 10}, {320, 200}));
        EXPECT_FALSE(IsWindow(earlier));
        {
            RecordingWindow second;
            ASSERT_TRUE(second.openWindow(L"Morvantel", {20, 20}, {320, 200}));
        }
        EXPECT_TRUE(classRegistered());  // the first object still has its window
        EXPECT_TRUE(IsWindow(first.windowHandle()));
    }
    EXPECT_FALSE(classRegistered());

    // A refused window fails the opening; the class is registered again for the next window.
    RecordingWindow refused;
    refused.accept = false;
    EXPECT_FALSE(refused.openWindow(L"Morvantel", {10, 10}, {320, 200}));
    // The refused object is still alive here, so its failed opening must not hinder another
    // object's window.
    RecordingWindow next;
    EXPECT_TRUE(next.openWindow(L"Morvantel", {10, 10}, {320, 200}));
}

}  // namespace
