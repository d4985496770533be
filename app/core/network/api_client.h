#pragma once
// The one configured HTTP client of the backend's REST interface.
//
// - Paths are relative to the base URL and joined to it as text ("https://h/api" + "/ventas").
// - Every request carries "Accept: application/json", and "Authorization: Bearer <token>" while a
//   token is installed; the headers are copied when a request starts.
// - Each request ends by its deadline at the latest (ApiClientOptions), whatever the pace of its answer.
// - Each request is sent once: no retry, no interceptor, no redirect following, no cookies, and
//   nothing is logged (the token never leaves the headers).
// - Success is a status 200–299; any other outcome throws ApiError (see api_error.h).
// - Lives on the UI thread (one QNetworkAccessManager per client) and must outlive its requests;
//   destroying it cancels what is still in flight (ApiError::Reason::Cancelled).
// - A write (any method but GET) holds an EnVuelo until it ends, so quitting waits for it.
#include "core/network/api_error.h"
#include "core/network/api_response.h"

#include "core/json/json.h"
#include "core/platform/timers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

class QNetworkAccessManager;
class QThread;
class QUrl;

// Runs `trabajo` on the one worker that reads answers (parses bodies, reads records, frees what was read), which
// touches no state of the application; the awaiting coroutine resumes on its own thread once it is done, and an
// exception of `trabajo` is thrown there.
QCoro::Task<void> enElLectorDeRespuestas(std::function<void()> trabajo);
// That worker's thread.
QThread* hiloLectorDeRespuestas();

// A path that cannot be sent as written: one of its segments is "." or ".." (or an encoded form),
// which the network layer would resolve into another URL. Thrown by the request's task; nothing is
// sent. Not an ApiError: it is neither an answer nor a missing one.
class RutaInvalida : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct ApiClientOptions {
    std::chrono::milliseconds connectTimeout{8000};   // to establish the connection
    std::chrono::milliseconds receiveTimeout{15000};  // of waiting for answer data (first byte and between parts)
    // Of the whole request, from its start to the last byte of the answer: an answer that trickles in never
    // resets it. An upload (a multipart form or raw bytes) and a download (a GET whose answer is asked as raw
    // bytes: the pull, exports, documents) have the long one, so that a large file that is slow but moving still
    // arrives; every other request the short one, also a write whose answer is asked as bytes only to be ignored
    // (a replayed operation, the push).
    std::chrono::milliseconds deadline{45000};
    std::chrono::milliseconds longDeadline{600000};
    // Where the timeouts and deadlines above are timed (a FakeTimerSource in tests); null counts as the real one.
    TimerSource* timers = &SystemTimerSource::instance();
    // The largest JSON answer read (a request asked decoded whose answer says JSON): past it the body is no longer
    // read and the request fails as an answer that cannot be read (ApiError::Reason::Unreadable), never as no
    // answer. A download asked as raw bytes (the pull) is not bound by it.
    qint64 maxJsonAnswer = qint64(64) << 20;
};

// Query parameters in the order they are sent; keys and values are percent-encoded by the client.
using QueryParams = QList<std::pair<QString, QString>>;

// A multipart form ("multipart/form-data"): its parts in the order they were added, fields and files alike.
struct MultipartForm {
    struct Part {
        QString name;
        // A file part's name for the file; none for a plain field.
        std::optional<QString> filename;
        // A file part's media type; empty writes no Content-Type line, and the backend goes by the file's name.
        QByteArray contentType;
        // A field's value in UTF-8, or the file's bytes.
        QByteArray bytes;
    };
    QList<Part> parts;

    MultipartForm& addField(QString name, QString value);
    MultipartForm& addFile(QString name, QString filename, QByteArray contentType, QByteArray bytes);
};

// Bytes sent as they are, with their content type.
struct RawBody {
    QByteArray bytes;
    QByteArray contentType;
};

// A request body: none, JSON (sent as "application/json"), a multipart form or raw bytes.
using ApiBody = std::variant<std::monostate, Json, MultipartForm, RawBody>;

// How a successful answer is kept: decoded (JSON when it says JSON, else text) or raw bytes only.
enum class ResponseFormat { Decoded, Bytes };

struct ApiRequest {
    QByteArray method = "GET";  // GET, POST, PUT, DELETE (any verb is sent as given)
    QString path;               // relative to the base URL, beginning with "/"
    QueryParams query;
    ApiBody body;
    ResponseFormat format = ResponseFormat::Decoded;
};

class ApiClient {
public:
    // The backend of this build (MORVANTEL_API_BASE_URL) with the default timeouts.
    ApiClient();
    // An explicit base URL (an encoded URL ending in the API prefix; one trailing "/" is dropped).
    explicit ApiClient(QString baseUrl, ApiClientOptions options = {});
    // The backend of this build (MORVANTEL_API_BASE_URL), for what derives other addresses from it.
    static QString defaultBaseUrl();
    ~ApiClient();
    ApiClient(const ApiClient&) = delete;
    ApiClient& operator=(const ApiClient&) = delete;

    const QString& baseUrl() const noexcept { return m_baseUrl; }
    const ApiClientOptions& options() const noexcept { return m_options; }

    // With a token installs "Authorization: Bearer <token>", with none removes it. Affects requests
    // started afterwards only. A token holding a control character is refused (none is installed).
    void setToken(std::optional<QString> token);
    bool hasToken() const;
    // The headers the next request starts with.
    const HttpHeaders& defaultHeaders() const noexcept { return m_headers; }

    QCoro::Task<ApiResponse> get(QString path, QueryParams query = {}, ResponseFormat format = ResponseFormat::Decoded);
    QCoro::Task<ApiResponse> post(QString path, ApiBody body = {}, QueryParams query = {});
    QCoro::Task<ApiResponse> put(QString path, ApiBody body = {}, QueryParams query = {});
    QCoro::Task<ApiResponse> del(QString path, ApiBody body = {}, QueryParams query = {});
    QCoro::Task<ApiResponse> send(ApiRequest request);

    // The URL a path and query are sent to (what the request line will carry).
    QUrl urlFor(const QString& path, const QueryParams& query = {}) const;

    // Ends every request still running, of every client, as "cancelled" (ApiError::Reason::Cancelled):
    // at quit, while the services that await them still live. Their continuations may run only on a later turn of
    // the event loop (so on Windows): the caller turns it until sinTerminar() is 0.
    static void cancelarTodo();
    // Requests still running, of every client.
    static int enCurso();
    // Requests of every client whose outcome has not yet reached the coroutine that awaits it (those running
    // among them).
    static int sinTerminar();

private:
    QString m_baseUrl;
    ApiClientOptions m_options;
    HttpHeaders m_headers;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
