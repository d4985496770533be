/*
 * Rethrows the stored failure to learn its type: an ApiError gets its message here, anything else
 * falls through to mensajeDeExcepcion.
 */
#include "core/network/mensaje_de_fallo.h"

#include "core/async/lanzar.h"
#include "core/network/api_error.h"
#include "core/network/validation_errors.h"

QString mensajeDeFallo(const std::exception_ptr& fallo) {
    try {
        std::rethrow_exception(fallo);
    } catch (const ApiError& e) {
        return ValidationErrors::fromRequestError(e).message();
    } catch (...) {
    }
    return mensajeDeExcepcion(fallo);
}
