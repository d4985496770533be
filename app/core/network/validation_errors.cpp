/*
 * Turns a failed request into what a person reads: a general message with one message per field,
 * or a warning that the write may already have been applied. The fromRequestError overloads narrow
 * a failure down to an ApiError and meet in the one that reads its JSON body; any other failure,
 * or a body that is not an object, ends in the generic text. esEscrituraIncierta sorts failures by
 * whether the backend may have acted, and mensajeDeFalloDeRegistro picks its wording from that.
 */
#include "validation_errors.h"

#include "core/async/lanzar.h"
#include "core/json/json.h"
#include "core/network/api_error.h"

namespace {

// The text of a JSON value as the backend's messages are shown: a text as is, anything else in its
// JSON form (a number gives its decimal text), shortened: the body is outside input of any size.
QString textoDe(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return desdeUtf8(jsonAcotado(value));
}

ValidationErrors generico() { return ValidationErrors({}, ValidationErrors::mensajeGenerico()); }

}  // namespace

const QString& ValidationErrors::mensajeGenerico() {
    static const QString texto = QStringLiteral("Ocurrió un error. Intentá de nuevo.");
    return texto;
}

const QString& ValidationErrors::mensajeRevisarDatos() {
    static const QString texto = QStringLiteral("Revisá los datos ingresados.");
    return texto;
}

ValidationErrors::ValidationErrors(FieldErrors errors, QString message)
    : m_errors(std::move(errors)), m_message(std::move(message)) {}

ValidationErrors ValidationErrors::fromRequestError(const ApiError& error) noexcept {
    try {
        const Json* body = error.hasResponse() ? error.jsonBody() : nullptr;
        if (body == nullptr || !body->is_object()) return generico();

        FieldErrors errors;
        if (const auto it = body->find("errors"); it != body->end() && it->is_object()) {
            for (const auto& [field, messages] : it->items()) {
                // An empty list or a bare text adds no entry: {"monto": ["Falta", "Otro"], "nota":
                // []} gives the single pair "monto", "Falta".
                if (messages.is_array() && !messages.empty())
                    errors.emplaceBack(QString::fromStdString(field), textoDe(messages.front()));
            }
        }
        QString message;
        // A message that is present and not null wins, even an empty text; otherwise the choice
        // depends on whether a field error was read above.
        if (const auto it = body->find("message"); it != body->end() && !it->is_null())
            message = textoDe(*it);
        else
            message = errors.isEmpty() ? mensajeGenerico() : mensajeRevisarDatos();
        return ValidationErrors(std::move(errors), std::move(message));
    } catch (...) {
        // The function is noexcept, so an exception let out while the body is read would end the
        // program.
        return generico();
    }
}

ValidationErrors ValidationErrors::fromRequestError(const std::exception& error) noexcept {
    if (const auto* api = dynamic_cast<const ApiError*>(&error)) return fromRequestError(*api);
    return generico();
}

ValidationErrors ValidationErrors::fromRequestError(const std::exception_ptr& error) noexcept {
    if (!error) return generico();
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        return fromRequestError(e);
    } catch (...) {
        return generico();
    }
}

std::optional<QString> ValidationErrors::forField(const QString& field) const {
    for (const auto& [name, message] : m_errors)
        if (name == field) return message;
    return std::nullopt;
}

QString mensajeDeFalloDeSolicitud(const std::exception_ptr& error) {
    try {
        // Rethrowing a null pointer is undefined, so a null one goes straight to
        // mensajeDeExcepcion.
        if (error) std::rethrow_exception(error);
    } catch (const ApiError& api) {
        return ValidationErrors::fromRequestError(api).message();
    } catch (...) {
    }
    return mensajeDeExcepcion(error);
}

bool esEscrituraIncierta(const std::exception_ptr& error) noexcept {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& api) {
        return !api.hasResponse() || api.reason() == ApiError::Reason::Unreadable;
    } catch (const FormatoInvalido&) {
        // Records are read only from a 2xx: the write was done, its answer is what failed.
        return true;
    } catch (...) {
        return false;
    }
}

QString mensajeDeFalloDeRegistro(const std::exception_ptr& error, const QString& prefijo, const QString& registro,
                                 Genero genero, const QString& dondeRevisar) {
    // The prefix is left out here, since it would announce a failure nobody can confirm. "la
    // compra" with femenino and the default place reads "No sabemos si la compra quedó registrada:
    // revisá la lista antes de intentar de nuevo."
    if (esEscrituraIncierta(error))
        return QStringLiteral("No sabemos si ") + registro +
               (genero == Genero::femenino ? QStringLiteral(" quedó registrada: revisá ")
                                           : QStringLiteral(" quedó registrado: revisá ")) +
               dondeRevisar + QStringLiteral(" antes de intentar de nuevo.");
    return prefijo + mensajeDeFalloDeSolicitud(error);
}
