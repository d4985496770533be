/*
 * Maps a failure to the text for the user: the exception_ptr overload rethrows to get the
 * exception back and hands it to the other overload, which picks the text.
 */
#include "screens/login/mensaje_de_login.h"

#include "core/network/api_error.h"
#include "core/network/validation_errors.h"

QString mensajeDeLogin(const std::exception& error) {
    const auto* api = dynamic_cast<const ApiError*>(&error);
    if (!api) return ValidationErrors::mensajeGenerico();
    if (!api->hasResponse()) return QStringLiteral("No se pudo conectar con el servidor. Revisá tu conexión.");
    if (api->status() == 429) return QStringLiteral("Demasiados intentos. Esperá un minuto y probá de nuevo.");
    const ValidationErrors errores = ValidationErrors::fromRequestError(*api);
    if (auto m = errores.forField(QStringLiteral("email"))) return *m;
    if (auto m = errores.forField(QStringLiteral("password"))) return *m;
    return errores.message();
}

QString mensajeDeLogin(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined behaviour, so it has to be caught first.
    if (!error) return ValidationErrors::mensajeGenerico();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return mensajeDeLogin(e);
    } catch (...) {
    }
    // Reached when the thrown object does not derive from std::exception.
    return ValidationErrors::mensajeGenerico();
}
