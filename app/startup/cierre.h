#pragma once
// The quit sequence: nothing in flight is lost and no continuation runs on a freed object.
#include <chrono>

class ProviderContainer;
class QWidget;

namespace startup {

struct OpcionesDeCierre {
    // How long the writes in flight (and their local copies when no answer comes) may take.
    std::chrono::milliseconds escrituras{5000};
    // How long what was cancelled may take to end (an offline copy of a cancelled write included).
    std::chrono::milliseconds cancelados{2000};
};

// In order: the interface goes (its subscriptions end); the writes in flight finish, within a bound; every
// request still running is cancelled while the services that await it live, and what that sets off ends;
// then the container goes, dependents before what they use (the database closes its file last).
// Runs the event loop meanwhile (called after the main loop has ended).
void cerrarAplicacion(QWidget* interfaz, ProviderContainer* contenedor, OpcionesDeCierre opciones = {});

}  // namespace startup
