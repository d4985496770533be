/*
 * Builds the ApiError that a failed request ends with and tells failures without an answer from
 * those with one. The two factories are the way in: each forces the reason into its own group, so
 * hasResponse() agrees with the factory used, and then calls the private constructor, which
 * composes the message once. Both esSinRespuesta() overloads rest on that same split.
 */
#include "api_error.h"

namespace {

// Only Answered gets past the switch and uses the status and body. A 409 with {"message":"Sin
// stock"} ends in "estado 409: Sin stock"; without a non-empty string under "message", the text
// stops at the status and a full stop.
QString mensajeDe(ApiError::Reason reason, int status, const ApiError::Body& body) {
    switch (reason) {
    case ApiError::Reason::ConnectionFailed:
        return QStringLiteral("No se pudo conectar con el servidor.");
    case ApiError::Reason::ConnectTimeout:
        return QStringLiteral("No se pudo conectar con el servidor: se agotó el tiempo de espera.");
    case ApiError::Reason::ReceiveTimeout:
        return QStringLiteral("El servidor no respondió a tiempo.");
    case ApiError::Reason::DeadlinePassed:
        return QStringLiteral("El servidor tardó demasiado en responder.");
    case ApiError::Reason::Dropped:
        return QStringLiteral("Se cortó la conexión con el servidor.");
    case ApiError::Reason::Cancelled:
        return QStringLiteral("Se canceló la solicitud al servidor.");
    case ApiError::Reason::Unreadable:
        return QStringLiteral("No se pudo leer la respuesta del servidor.");
    case ApiError::Reason::Answered:
        break;
    }
    QString texto = QStringLiteral("El servidor respondió con el estado %1").arg(status);
    if (const Json* json = std::get_if<Json>(&body); json && json->is_object()) {
        const auto it = json->find("message");
        if (it != json->end() && it->is_string() && !it->get_ref<const std::string&>().empty())
            return texto + QStringLiteral(": ") + QString::fromStdString(it->get<std::string>());
    }
    return texto + QLatin1Char('.');
}

}  // namespace

// The message is built from the members, not the parameters, because `body` has been moved from by
// then. This relies on m_message and m_what being declared last in the class; m_what keeps the
// UTF-8 text that what() points into.
ApiError::ApiError(Reason reason, int status, HttpHeaders headers, QByteArray rawBody, Body body, QString detail)
    : m_reason(reason),
      m_status(status),
      m_headers(std::move(headers)),
      m_rawBody(std::move(rawBody)),
      m_body(std::move(body)),
      m_detail(std::move(detail)),
      m_message(mensajeDe(m_reason, m_status, m_body)),
      m_what(m_message.toStdString()) {}

ApiError ApiError::sinRespuesta(Reason reason, QString detail) {
    if (reason == Reason::Answered || reason == Reason::Unreadable) reason = Reason::Dropped;
    return ApiError(reason, 0, {}, {}, QString(), std::move(detail));
}

ApiError ApiError::conRespuesta(int status, HttpHeaders headers, QByteArray rawBody, Reason reason) {
    // Anything but Unreadable counts as Answered, so a reason that means "no answer" cannot be
    // paired with a status.
    if (reason != Reason::Unreadable) reason = Reason::Answered;
    // The text is the fallback, replaced only when the content type mentions JSON, the body is not
    // empty and it parses.
    Body body = QString::fromUtf8(rawBody);
    if (headerValue(headers, "Content-Type").toLower().contains("json") && !rawBody.isEmpty()) {
        Json parsed = parsearJsonExterno(rawBody);
        if (!parsed.is_discarded()) body = std::move(parsed);
    }
    return ApiError(reason, status, std::move(headers), std::move(rawBody), std::move(body), {});
}

bool esSinRespuesta(const std::exception& error) noexcept {
    const auto* api = dynamic_cast<const ApiError*>(&error);
    return api != nullptr && !api->hasResponse();
}

bool esSinRespuesta(const std::exception_ptr& error) noexcept {
    // std::rethrow_exception() must not be given a null pointer, so null is answered here as
    // false.
    if (!error) return false;
    try {
        // Rethrowing is how the type behind the pointer is found; both handlers return, so nothing
        // escapes this noexcept function.
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        return !e.hasResponse();
    } catch (...) {
        return false;
    }
}
