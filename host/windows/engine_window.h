#pragma once
// The top-level window that holds the engine's view: starts the engine at the client size, registers the
// plug-ins, shows itself at the application's first frame and stops the engine when it closes.
#include "engine_project.h"
#include "win32_window.h"

#include <engine/engine_c_api.h>

class EngineWindow : public Win32Window {
public:
    explicit EngineWindow(const EngineProject& project);
    ~EngineWindow() override;

    // The application gave up its start-up: no frame will come, so the window closed itself unseen.
    bool startupFailed() const { return m_startupFailed; }

protected:
    bool onWindowCreated() override;
    LRESULT handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    void onWindowClosing() override;

private:
    void releaseController();

    EngineProject m_project;
    MorvantelViewControllerRef m_controller = nullptr;
    bool m_startupFailed = false;
};
