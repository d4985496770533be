#pragma once
// A successful answer of the backend (status 200–299).
#include "core/json/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Header name and value pairs, in the order they came.
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// First value of a header, compared without regard to case; empty when absent.
QByteArray headerValue(const HttpHeaders& headers, const QByteArray& name);

class ApiResponse {
public:
    ApiResponse() = default;
    ApiResponse(int status, HttpHeaders headers, QByteArray bytes, std::optional<Json> json);

    int status() const noexcept { return m_status; }
    const HttpHeaders& headers() const noexcept { return m_headers; }
    QByteArray header(const QByteArray& name) const { return headerValue(m_headers, name); }

    // The body as received.
    const QByteArray& bytes() const noexcept { return m_bytes; }
    // The body as UTF-8 text.
    QString text() const { return QString::fromUtf8(m_bytes); }

    // Whether the body was decoded as JSON: the answer said JSON (its Content-Type contains "json"),
    // its body was not empty and the request did not ask for raw bytes.
    bool isJson() const noexcept { return m_json.has_value(); }
    // The decoded body; throws FormatoInvalido when the answer was not JSON.
    const Json& json() const;

private:
    int m_status = 0;
    HttpHeaders m_headers;
    QByteArray m_bytes;
    std::optional<Json> m_json;
};
