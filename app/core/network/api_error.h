#pragma once
// The one failure of the HTTP client. Either the backend answered (a status outside 200–299, or a
// 2xx answer that said JSON and could not be read) or there was no answer at all.
#include "core/network/api_response.h"

#include "core/json/json.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <string>
#include <variant>

class ApiError : public std::exception {
public:
    enum class Reason {
        // With an answer.
        Answered,    // status outside 200–299
        Unreadable,  // a 2xx answer that said JSON but did not parse
        // Without an answer.
        ConnectionFailed,  // refused, host name not resolved, TLS failure, network down
        ConnectTimeout,    // the connection was not established in time
        ReceiveTimeout,    // no answer data arrived in time (the backend may have done the work)
        DeadlinePassed,    // the whole request outlasted its deadline (the backend may have done the work)
        Dropped,           // the connection ended before a complete answer
        Cancelled,         // the request was aborted (e.g. its client was destroyed)
    };

    // The decoded body: JSON when the answer said JSON and parsed, otherwise its text.
    using Body = std::variant<QString, Json>;

    // A failure without an answer; `detail` is the network library's own text (not shown to users).
    static ApiError sinRespuesta(Reason reason, QString detail = {});
    // A failure with an answer; the body is decoded from `rawBody` as described above.
    static ApiError conRespuesta(int status, HttpHeaders headers, QByteArray rawBody, Reason reason = Reason::Answered);

    bool hasResponse() const noexcept { return m_reason == Reason::Answered || m_reason == Reason::Unreadable; }
    Reason reason() const noexcept { return m_reason; }
    int status() const noexcept { return m_status; }  // 0 without an answer
    const HttpHeaders& headers() const noexcept { return m_headers; }
    const QByteArray& rawBody() const noexcept { return m_rawBody; }
    const Body& body() const noexcept { return m_body; }
    const Json* jsonBody() const noexcept { return std::get_if<Json>(&m_body); }  // nullptr when text
    const QString& detail() const noexcept { return m_detail; }

    // A readable Spanish text of the failure.
    QString message() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    ApiError(Reason reason, int status, HttpHeaders headers, QByteArray rawBody, Body body, QString detail);

    Reason m_reason;
    int m_status;
    HttpHeaders m_headers;
    QByteArray m_rawBody;
    Body m_body;
    QString m_detail;
    QString m_message;
    std::string m_what;
};

// True only for an ApiError without an answer: the one test of every offline fallback and of the
// replay of the queue. Any other error, an answer with an error status included, is false.
bool esSinRespuesta(const std::exception& error) noexcept;
bool esSinRespuesta(const std::exception_ptr& error) noexcept;
