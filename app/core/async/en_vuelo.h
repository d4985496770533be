#pragma once
// Work that must not be cut short when the application quits: a write sent to the backend, and what a
// write does when no answer comes (kept locally and queued). Each holds an EnVuelo while it runs; the quit
// sequence waits for them (bounded) before any service goes. UI thread only.
#include <chrono>

class EnVuelo {
public:
    EnVuelo();
    ~EnVuelo();
    EnVuelo(EnVuelo&& other) noexcept;
    EnVuelo& operator=(EnVuelo&& other) noexcept;
    EnVuelo(const EnVuelo&) = delete;
    EnVuelo& operator=(const EnVuelo&) = delete;

    // How many are alive now.
    static int activos();

private:
    bool m_activo = true;
};

// Runs the event loop until no EnVuelo is alive or `limite` has passed; tells whether all of them ended.
bool esperarTrabajosEnVuelo(std::chrono::milliseconds limite);
