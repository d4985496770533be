#include "api_client.h"

#include "core/async/en_otro_hilo.h"
#include "core/async/en_vuelo.h"
#include "morvantel/api_base_url.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QCoreApplication>
#include <QPromise>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>

#include <algorithm>
#include <coroutine>
#include <exception>

namespace {

// Every live client, for cancelarTodo (UI thread only). Never destroyed: a client may outlive the statics
// (one held by a coroutine frame freed at exit).
QList<ApiClient*>& clientesVivos() {
    static auto* clientes = new QList<ApiClient*>();
    return *clientes;
}

// The worker that reads answers: one thread with its own event loop, where each job runs in turn. Never
// destroyed, as the list above: a job may still be queued when the statics go.
struct LectorDeRespuestas {
    QThread hilo;
    QObject contexto;
    LectorDeRespuestas() {
        hilo.setObjectName(QStringLiteral("lector de respuestas"));
        contexto.moveToThread(&hilo);
        hilo.start();
    }
};

LectorDeRespuestas& lectorDeRespuestas() {
    static auto* lector = new LectorDeRespuestas();
    return *lector;
}

// Requests whose outcome has not reached the coroutine that awaits it (UI thread only). A reply that is aborted
// or ends may resume that coroutine only on a later turn of the event loop (so on Windows): until then it counts.
int g_sinTerminar = 0;

struct SinTerminar {
    SinTerminar() { ++g_sinTerminar; }
    ~SinTerminar() { --g_sinTerminar; }
    SinTerminar(const SinTerminar&) = delete;
    SinTerminar& operator=(const SinTerminar&) = delete;
};

QList<QPointer<QNetworkReply>> toPointers(const QList<QNetworkReply*>& replies) {
    QList<QPointer<QNetworkReply>> pointers;
    for (QNetworkReply* reply : replies) pointers.append(reply);
    return pointers;
}

QList<QNetworkReply*> enMarcha(QNetworkAccessManager& manager) {
    QList<QNetworkReply*> replies;
    for (QNetworkReply* reply : manager.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly))
        if (reply->isRunning()) replies.append(reply);
    return replies;
}

// The body of one request, which cannot be rewound once any of it went out. Qt resends a request by
// itself when a connection closes before a complete status line; refusing the rewind makes that
// resend fail instead, so a write is never sent twice. A rewind before anything was sent (Qt moving
// the request to a fresh connection) is allowed.
class OneShotBody final : public QIODevice {
public:
    OneShotBody(QByteArray bytes, QObject* parent)
        : QIODevice(parent), m_bytes(std::move(bytes)), m_sent(m_bytes.isEmpty()) {
        open(QIODevice::ReadOnly);
    }
    void markSent() { m_sent = true; }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool seek(qint64 position) override { return !m_sent && QIODevice::seek(position); }
    bool reset() override { return seek(0); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = qMin(maxSize, m_bytes.size() - pos());
        if (n <= 0) return 0;
        m_sent = true;
        memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    // An empty body gives no sign of having gone out, so it is never rewound: a request that Qt had
    // not sent yet then fails as "no answer" rather than risk a second send.
    bool m_sent;
};

// The reply goes with deleteLater once the request is over; if its manager was destroyed first (the client
// went while the request ran), the reply is already gone and nothing is touched.
class ReplyPtr {
public:
    explicit ReplyPtr(QNetworkReply* reply) : m_reply(reply) {}
    ReplyPtr(ReplyPtr&& other) noexcept : m_reply(std::exchange(other.m_reply, nullptr)) {}
    ReplyPtr(const ReplyPtr&) = delete;
    ReplyPtr& operator=(const ReplyPtr&) = delete;
    ~ReplyPtr() {
        if (m_reply) m_reply->deleteLater();
    }
    QNetworkReply* get() const { return m_reply.data(); }

private:
    QPointer<QNetworkReply> m_reply;
};

// The timers of one reply, owned by it: they go, and stop, with the reply. Each one that runs out aborts the
// reply and remembers why (the first reason wins).
class Plazos : public QObject {
public:
    Plazos(QNetworkReply* reply, const ApiClientOptions& options)
        : QObject(reply),
          m_reply(reply),
          m_timers(options.timers ? *options.timers : SystemTimerSource::instance()),
          m_options(options) {}

    std::optional<ApiError::Reason> expired;

    // Never restarted: a byte now and then keeps the receive timer alive, not the request.
    void empezarPlazo(std::chrono::milliseconds deadline) {
        m_deadline = vencer(deadline, ApiError::Reason::DeadlinePassed);
    }
    // The connect phase runs from the socket's first connection attempt to the first sign that the
    // request went out; the receive clock is paused meanwhile and restarts on every sign of life.
    void conectando() {
        m_receive.cancel();
        m_connect = vencer(m_options.connectTimeout, ApiError::Reason::ConnectTimeout);
    }
    void recibiendo() {
        m_connect.cancel();
        m_receive = vencer(m_options.receiveTimeout, ApiError::Reason::ReceiveTimeout);
    }
    void parar() {
        m_connect.cancel();
        m_receive.cancel();
        m_deadline.cancel();
    }

private:
    TimerHandle vencer(std::chrono::milliseconds after, ApiError::Reason reason) {
        return m_timers.singleShot(after, [this, reason] {
            if (!expired) expired = reason;
            m_reply->abort();
        });
    }

    QNetworkReply* m_reply;
    TimerSource& m_timers;
    ApiClientOptions m_options;
    TimerHandle m_deadline;
    TimerHandle m_connect;
    TimerHandle m_receive;
};

// The body as it is taken from the reply: a slice at a time, each on its own turn of the event loop, so that a
// large answer never holds the UI thread for the time of one copy of all of it. A slice is small: its copy lands in
// memory touched for the first time, whose page faults cost more than the copy itself and grow with the machine's
// load (a slice of a megabyte once held the thread for 163 ms). The slices are kept apart and joined where the
// answer is read: one growing buffer would copy all that came so far at each growth.
struct Cuerpo {
    static constexpr qint64 kTramo = 64 << 10;
    QList<QByteArray> tramos;
    qint64 tamano = 0;
    bool programado = false;
    // The most that is read of this answer (none until its headers say JSON), and whether it went past it: then
    // nothing more is read and the reply is aborted.
    std::optional<qint64> tope;
    bool excedido = false;

    void exceder(QNetworkReply& r) {
        if (excedido) return;
        excedido = true;
        tramos.clear();
        tamano = 0;
        // Not from inside the reply's own signal: the awaiting coroutine resumes on a later turn.
        QMetaObject::invokeMethod(
            &r, [reply = &r] { reply->abort(); }, Qt::QueuedConnection);
    }
    // Moves at most one slice of what the reply holds into `tramos`; tells whether more is left.
    bool tomarTramo(QNetworkReply& r) {
        if (excedido) return false;
        const qint64 n = std::min(r.bytesAvailable(), kTramo);
        if (n <= 0) return false;
        if (tope && tamano + n > *tope) {
            exceder(r);
            return false;
        }
        QByteArray tramo(qsizetype(n), Qt::Uninitialized);
        const qint64 leidos = r.read(tramo.data(), n);
        if (leidos <= 0) return false;
        tramo.resize(qsizetype(leidos));
        tamano += leidos;
        tramos.append(std::move(tramo));
        return r.bytesAvailable() > 0;
    }
    // The whole body, once: a single slice is given as it is.
    static QByteArray juntar(QList<QByteArray> tramos) {
        if (tramos.size() == 1) return std::move(tramos.first());
        QByteArray todo;
        qsizetype total = 0;
        for (const QByteArray& t : std::as_const(tramos)) total += t.size();
        todo.reserve(total);
        for (const QByteArray& t : std::as_const(tramos)) todo.append(t);
        return todo;
    }
    // One slice now and, while more is left, one on each later turn.
    static void seguir(QNetworkReply* r, const std::shared_ptr<Cuerpo>& c) {
        c->programado = false;
        if (c->tomarTramo(*r)) {
            c->programado = true;
            QMetaObject::invokeMethod(
                r, [r, c] { seguir(r, c); }, Qt::QueuedConnection);
        }
    }
};

// Resumes the awaiting coroutine on a later turn of the event loop: not a timer, so no timer source holds it.
struct OtroTurno {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

QByteArray quoted(const QString& text) {
    // Quotes and line breaks cannot appear inside a quoted header parameter.
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

// A multipart form as "multipart/form-data" bytes; gives its content type too.
QByteArray buildMultipart(const MultipartForm& form, QByteArray& contentType) {
    const QByteArray boundary = "morvantel-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    contentType = "multipart/form-data; boundary=" + boundary;
    QByteArray body;
    for (const auto& part : form.parts) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=" + quoted(part.name);
        if (part.filename) body += "; filename=" + quoted(*part.filename);
        body += "\r\n";
        if (!part.contentType.isEmpty()) body += "Content-Type: " + part.contentType + "\r\n";
        body += "\r\n" + part.bytes + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

ApiError::Reason reasonWithoutAnswer(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:  // closed before a status line, and we refuse to resend
        return ApiError::Reason::Dropped;
    case QNetworkReply::TimeoutError:
        return ApiError::Reason::ConnectTimeout;
    case QNetworkReply::OperationCanceledError:
        return ApiError::Reason::Cancelled;
    case QNetworkReply::NoError:
        return ApiError::Reason::Dropped;
    default:
        // Refused, host not found, TLS, network session, proxy and protocol failures.
        return error >= QNetworkReply::ProtocolUnknownError ? ApiError::Reason::Dropped
                                                            : ApiError::Reason::ConnectionFailed;
    }
}

// Awaits the reply under its timeouts and its deadline, and turns its outcome into an answer or an ApiError.
// It touches nothing of the client, which may be destroyed meanwhile.
QCoro::Task<ApiResponse> awaitReply(ReplyPtr reply, ApiClientOptions options, ResponseFormat format,
                                    std::chrono::milliseconds deadline) {
    const SinTerminar sinTerminar;
    QNetworkReply* r = reply.get();
    auto* plazos = new Plazos(r, options);
    plazos->empezarPlazo(deadline);
    const auto connected = [plazos] { plazos->recibiendo(); };
    QObject::connect(r, &QNetworkReply::socketStartedConnecting, plazos, [plazos] { plazos->conectando(); });
    QObject::connect(r, &QNetworkReply::requestSent, plazos, connected);
    QObject::connect(r, &QNetworkReply::uploadProgress, plazos, [connected](qint64 sent, qint64) {
        if (sent > 0) connected();
    });
    QObject::connect(r, &QNetworkReply::metaDataChanged, plazos, connected);
    QObject::connect(r, &QNetworkReply::downloadProgress, plazos, connected);
    QObject::connect(r, &QNetworkReply::readyRead, plazos, connected);
    auto cuerpo = std::make_shared<Cuerpo>();
    // The bound is known with the headers; one announced past it ends the request before any of the body is read.
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [r, cuerpo, format, tope = options.maxJsonAnswer] {
        if (format != ResponseFormat::Decoded || !r->rawHeader("Content-Type").toLower().contains("json")) return;
        cuerpo->tope = tope;
        bool ok = false;
        const qint64 anunciada = r->rawHeader("Content-Length").trimmed().toLongLong(&ok);
        if (ok && anunciada > tope) cuerpo->exceder(*r);
    });
    QObject::connect(r, &QNetworkReply::readyRead, r, [r, cuerpo] {
        if (!cuerpo->programado) Cuerpo::seguir(r, cuerpo);
    });
    plazos->recibiendo();  // also bounds name resolution and waiting for a free connection

    co_await r;

    // The client (and with it the reply) went while the request ran.
    if (!reply.get()) throw ApiError::sinRespuesta(ApiError::Reason::Cancelled, QStringLiteral("cliente destruido"));
    plazos->parar();

    const QNetworkReply::NetworkError error = r->error();
    const QVariant statusAttribute = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    HttpHeaders headers;
    for (const auto& pair : r->rawHeaderPairs()) headers.emplaceBack(pair.first, pair.second);
    // An answer came, too large to be read: an answer that cannot be read, never a missing one (a write must not
    // be kept to be sent again).
    const auto demasiadoGrande = [&] {
        return ApiError::conRespuesta(statusAttribute.toInt(), std::move(headers), QByteArray(),
                                      ApiError::Reason::Unreadable);
    };
    if (cuerpo->excedido) throw demasiadoGrande();
    const bool networkFailure = error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    if (plazos->expired) throw ApiError::sinRespuesta(*plazos->expired, r->errorString());
    if (networkFailure || !statusAttribute.isValid())
        throw ApiError::sinRespuesta(reasonWithoutAnswer(error), r->errorString());

    const int status = statusAttribute.toInt();
    // What is left, in slices as well.
    while (cuerpo->tomarTramo(*r)) {
        OtroTurno turno;  // named: GCC 12 destroys a braced temporary awaiter twice
        co_await turno;
        if (!reply.get())
            throw ApiError::sinRespuesta(ApiError::Reason::Cancelled, QStringLiteral("cliente destruido"));
    }
    if (cuerpo->excedido) throw demasiadoGrande();
    const qint64 recibidos = cuerpo->tamano;

    // A body shorter than announced means the connection dropped mid-answer: that is no answer at all.
    bool longitudOk = false;
    const qint64 anunciada = headerValue(headers, "Content-Length").trimmed().toLongLong(&longitudOk);
    if (longitudOk && headerValue(headers, "Content-Encoding").isEmpty() && recibidos < anunciada)
        throw ApiError::sinRespuesta(ApiError::Reason::Dropped, QStringLiteral("respuesta incompleta"));

    const bool exito = status >= 200 && status <= 299;
    const bool saysJson = headerValue(headers, "Content-Type").toLower().contains("json");
    const bool leerJson = exito && format == ResponseFormat::Decoded && saysJson && recibidos > 0;
    QList<QByteArray> tramos = std::move(cuerpo->tramos);
    QByteArray bytes;
    std::optional<Json> json;
    std::optional<ApiError> fallo;
    const auto leer = [&] {
        bytes = Cuerpo::juntar(std::move(tramos));
        if (!exito) {
            fallo.emplace(ApiError::conRespuesta(status, std::move(headers), std::move(bytes)));
        } else if (leerJson) {
            Json parsed = parsearJsonExterno(bytes);
            if (parsed.is_discarded())
                fallo.emplace(
                    ApiError::conRespuesta(status, std::move(headers), std::move(bytes), ApiError::Reason::Unreadable));
            else
                json = std::move(parsed);
        }
    };
    // On the worker: a large answer takes longer to join, convert and parse than a frame lasts. An answer with
    // nothing of that to do is read here.
    if (leerJson || tramos.size() > 1 || (!exito && recibidos > 0))
        co_await enElLectorDeRespuestas(leer);
    else
        leer();
    if (fallo) throw std::move(*fallo);
    co_return ApiResponse(status, std::move(headers), std::move(bytes), std::move(json));
}

}  // namespace

QCoro::Task<void> enElLectorDeRespuestas(std::function<void()> trabajo) {
    const EnOtroHilo pendiente;
    auto fallo = std::make_shared<std::exception_ptr>();
    auto promesa = std::make_shared<QPromise<void>>();
    QFuture<void> hecho = promesa->future();
    promesa->start();
    QMetaObject::invokeMethod(
        &lectorDeRespuestas().contexto,
        [trabajo = std::move(trabajo), promesa, fallo] {
            try {
                trabajo();
            } catch (...) {
                *fallo = std::current_exception();
            }
            promesa->finish();
        },
        Qt::QueuedConnection);
    co_await hecho;
    if (*fallo) std::rethrow_exception(*fallo);
}

QThread* hiloLectorDeRespuestas() { return &lectorDeRespuestas().hilo; }

MultipartForm& MultipartForm::addField(QString name, QString value) {
    parts.append({std::move(name), std::nullopt, QByteArray(), value.toUtf8()});
    return *this;
}

MultipartForm& MultipartForm::addFile(QString name, QString filename, QByteArray contentType, QByteArray bytes) {
    parts.append({std::move(name), std::move(filename), std::move(contentType), std::move(bytes)});
    return *this;
}

ApiClient::ApiClient() : ApiClient(defaultBaseUrl()) {}

QString ApiClient::defaultBaseUrl() { return QStringLiteral(MORVANTEL_API_BASE_URL); }

ApiClient::ApiClient(QString baseUrl, ApiClientOptions options)
    : m_baseUrl(std::move(baseUrl)), m_options(options), m_manager(std::make_unique<QNetworkAccessManager>()) {
    if (m_baseUrl.endsWith(QLatin1Char('/'))) m_baseUrl.chop(1);
    m_headers.emplaceBack("Accept", "application/json");
    // A redirect is an answer like any other (never followed to another host), and cookies are
    // neither kept nor sent: the session is the bearer token alone.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_manager->setCookieJar(nullptr);
    clientesVivos().append(this);
}

ApiClient::~ApiClient() {
    clientesVivos().removeAll(this);
    // Whoever still awaits a request gets "cancelled" instead of waiting forever.
    for (const QPointer<QNetworkReply>& reply : toPointers(enMarcha(*m_manager)))
        if (reply) reply->abort();
    // The last owner may be the continuation of one of these replies, still inside its finished signal:
    // the manager (and with it the replies) goes once that signal has returned.
    m_manager.release()->deleteLater();
}

void ApiClient::cancelarTodo() {
    // A continuation may start or end requests, or destroy a client: each step looks again.
    for (ApiClient* client : QList<ApiClient*>(clientesVivos())) {
        if (!clientesVivos().contains(client)) continue;
        for (const QPointer<QNetworkReply>& reply : toPointers(enMarcha(*client->m_manager)))
            if (reply && reply->isRunning()) reply->abort();
    }
}

int ApiClient::enCurso() {
    int total = 0;
    for (ApiClient* client : clientesVivos()) total += int(enMarcha(*client->m_manager).size());
    return total;
}

int ApiClient::sinTerminar() { return g_sinTerminar; }

void ApiClient::setToken(std::optional<QString> token) {
    m_headers.removeIf([](const auto& header) { return header.first == "Authorization"; });
    if (!token) return;
    // A control character (a line break above all) would let the token write other headers: such a
    // token is not installed, and the backend answers 401 as to no token.
    const QByteArray bytes = token->toUtf8();
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7f; })) return;
    m_headers.emplaceBack("Authorization", "Bearer " + bytes);
}

bool ApiClient::hasToken() const { return !headerValue(m_headers, "Authorization").isEmpty(); }

QUrl ApiClient::urlFor(const QString& path, const QueryParams& query) const {
    QByteArray text = m_baseUrl.toUtf8();
    if (!path.startsWith(QLatin1Char('/'))) text += '/';
    text += path.toUtf8();
    if (!query.isEmpty()) {
        // Our own encoding: every reserved character of a value (notably "+") goes as %XX.
        QByteArray encoded;
        for (const auto& [key, value] : query) {
            if (!encoded.isEmpty()) encoded += '&';
            encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        }
        text += '?' + encoded;
    }
    return QUrl::fromEncoded(text, QUrl::TolerantMode);
}

QCoro::Task<ApiResponse> ApiClient::get(QString path, QueryParams query, ResponseFormat format) {
    return send({"GET", std::move(path), std::move(query), {}, format});
}

QCoro::Task<ApiResponse> ApiClient::post(QString path, ApiBody body, QueryParams query) {
    return send({"POST", std::move(path), std::move(query), std::move(body), ResponseFormat::Decoded});
}

QCoro::Task<ApiResponse> ApiClient::put(QString path, ApiBody body, QueryParams query) {
    return send({"PUT", std::move(path), std::move(query), std::move(body), ResponseFormat::Decoded});
}

QCoro::Task<ApiResponse> ApiClient::del(QString path, ApiBody body, QueryParams query) {
    return send({"DELETE", std::move(path), std::move(query), std::move(body), ResponseFormat::Decoded});
}

QCoro::Task<ApiResponse> ApiClient::send(ApiRequest request) {
    std::optional<EnVuelo> escritura;
    if (request.method.toUpper() != "GET") escritura.emplace();
    const QUrl url = urlFor(request.path, request.query);
    // The network layer resolves "." and ".." segments (also encoded ones) before sending, which
    // would call another URL than the one written: such a request is not sent at all.
    if (url.adjusted(QUrl::NormalizePathSegments) != url)
        throw RutaInvalida("La ruta tiene un segmento \".\" o \"..\" y no se puede enviar.");
    QNetworkRequest http(url);
    for (const auto& [name, value] : m_headers) http.setRawHeader(name, value);
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    http.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    http.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    http.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    http.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    http.setTransferTimeout(0);  // our own timers decide
    // HTTP/1.1 only: that is the protocol whose resends and failures the handling here is built on.
    http.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    const QByteArray method = request.method.toUpper();
    const bool hasBody = !std::holds_alternative<std::monostate>(request.body);
    QNetworkReply* reply = nullptr;
    if (!hasBody && method == "GET") {
        // Qt may resend a GET whose connection closed before any status line (a stale kept-alive
        // connection); reading twice is harmless.
        reply = m_manager->get(http);
    } else {
        // Every other request carries a body (perhaps empty) that cannot be rewound, so that a write
        // is never sent twice: such a close ends it without an answer instead.
        QByteArray bytes;
        QByteArray contentType;
        if (const auto* json = std::get_if<Json>(&request.body)) {
            contentType = "application/json";
            bytes = QByteArray::fromStdString(json->dump());
        } else if (const auto* form = std::get_if<MultipartForm>(&request.body)) {
            bytes = buildMultipart(*form, contentType);
        } else if (const auto* raw = std::get_if<RawBody>(&request.body)) {
            contentType = raw->contentType;
            bytes = raw->bytes;
        }
        if (!contentType.isEmpty()) http.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        http.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        auto* device = new OneShotBody(std::move(bytes), nullptr);
        reply = m_manager->sendCustomRequest(http, method, device);
        device->setParent(reply);
        QObject::connect(reply, &QNetworkReply::requestSent, device, &OneShotBody::markSent);
    }
    // A write whose answer is only asked as bytes (to be ignored) is no download.
    const bool descarga = request.format == ResponseFormat::Bytes && method == "GET";
    const bool largo = descarga || std::holds_alternative<MultipartForm>(request.body) ||
                       std::holds_alternative<RawBody>(request.body);
    // Nothing of `this` is used past this point.
    co_return co_await awaitReply(ReplyPtr(reply), m_options, request.format,
                                  largo ? m_options.longDeadline : m_options.deadline);
}
