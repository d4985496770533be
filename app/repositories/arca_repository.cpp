/*
 * Turns a connection test's explained refusal into an ordinary failed result; other errors
 * propagate.
 */
#include "repositories/arca_repository.h"

#include "core/network/api_error.h"
#include "core/network/rest.h"

#include <optional>
#include <utility>

QCoro::Task<ArcaPruebaResultado> ArcaRepository::probar() const {
    std::optional<QString> rechazo;
    try {
        co_return co_await api().probar();
    } catch (const ApiError& e) {
        rechazo = rest::mensajeDelRechazo(e);
        if (!rechazo) throw;
    }
    // Reached only with `rechazo` set: success has already returned, and an unexplained error was
    // rethrown.
    co_return ArcaPruebaResultado{*rechazo, false, {}};
}
