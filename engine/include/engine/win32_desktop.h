#pragma once
// Windows desktop helpers shared by the engine's library and the host: every module may have a C run-time of
// its own, so each one puts its own standard streams on the console.
#if defined(_WIN32)
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <io.h>
#include <iostream>

namespace engine::win32 {

enum class Reopen { always, unconnectedOnly };

// A GUI program's streams lead nowhere until they are reopened on "CONOUT$"; a stream that cannot be reopened
// takes standard output's descriptor. With unconnectedOnly, streams the parent already redirected are kept.
inline void reopenStandardStreamsOnConsole(Reopen which) {
    const auto connected = [](FILE* stream) {
        const int fd = _fileno(stream);
        if (fd < 0) return false;
        const intptr_t handle = _get_osfhandle(fd);
        return handle != -1 && handle != -2;
    };
    if (which == Reopen::always || !connected(stdout)) {
        if (!std::freopen("CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
    }
    if (which == Reopen::always || !connected(stderr)) {
        if (!std::freopen("CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio();
}

// The effective DPI of a monitor (shcore's GetDpiForMonitor, Windows 8.1 on); 96 when it cannot be had.
inline uint32_t dpiForMonitor(HMONITOR monitor) {
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpi = reinterpret_cast<GetDpiForMonitorFunction>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"shcore.dll"), "GetDpiForMonitor")));
    UINT x = 0;
    UINT y = 0;
    if (getDpi && getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y) == S_OK) return x;
    return 96;
}

}  // namespace engine::win32
#endif
