/*
 * Looks up headers by scanning the list in order and hands out the decoded body by reference, so
 * that reference lasts no longer than the answer itself.
 */
#include "api_response.h"

QByteArray headerValue(const HttpHeaders& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

ApiResponse::ApiResponse(int status, HttpHeaders headers, QByteArray bytes, std::optional<Json> json)
    : m_status(status), m_headers(std::move(headers)), m_bytes(std::move(bytes)), m_json(std::move(json)) {}

const Json& ApiResponse::json() const {
    if (!m_json) throw FormatoInvalido("La respuesta del servidor no es JSON.");
    return *m_json;
}
