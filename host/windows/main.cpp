// quelvora.exe: the window "Morvantel" with the engine's view, started on the application library in "data"
// beside the program, with the six plug-ins registered. Exit code 0 after the window was closed, 1 when the
// window or the engine's view cannot be created or the application gave up its start-up.
#include "engine_project.h"
#include "engine_window.h"
#include "utils.h"

#include <windows.h>

#include <objbase.h>

#include <cstdio>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    if (!attachParentConsole() && IsDebuggerPresent()) attachDebugConsole();
    // The engine's UI (clipboard, drag and drop, dialogs) needs a single-threaded apartment on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    int exitCode = 1;
    {
        EngineProject project("data");
        project.setEntrypointArguments(commandLineArgumentsUtf8());
        EngineWindow window(project);
        if (window.openWindow(L"Morvantel", {10, 10}, {1280, 720})) {
            window.quitWhenClosed(true);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            exitCode = window.startupFailed() ? 1 : 0;
        } else {
            // The engine says why when it is at fault; this line tells the window's own failure from silence.
            std::fputs("quelvora: the window with the engine's view could not be created\n", stderr);
        }
    }  // the window object releases the engine if it still runs
    CoUninitialize();
    return exitCode;
}
