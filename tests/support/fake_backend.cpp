#include "fake_backend.h"

#include "async_test.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {

constexpr qsizetype kMaxHeaderBytes = 64 * 1024;

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 419:
        return "Page Expired";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Decodes one query component the way a PHP backend does: "+" is a space, then percent-decoding.
QString decodeQueryComponent(QByteArray part) {
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

// ---- FakeRequest -------------------------------------------------------------------------------

bool FakeRequest::hasHeader(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return true;
    return false;
}

QByteArray FakeRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return value;
    return {};
}

std::optional<QString> FakeRequest::queryValue(const QString& key) const {
    for (const auto& [k, v] : query)
        if (k == key) return v;
    return std::nullopt;
}

Json FakeRequest::json() const { return Json::parse(body.constBegin(), body.constEnd()); }

// ---- FakeResponse ------------------------------------------------------------------------------

FakeResponse FakeResponse::json(int status, const Json& body) {
    FakeResponse r;
    r.status = status;
    r.headers.emplaceBack("Content-Type", "application/json");
    r.body = QByteArray::fromStdString(body.dump());
    return r;
}

FakeResponse FakeResponse::text(int status, const QByteArray& body, const QByteArray& contentType) {
    return bytes(status, body, contentType);
}

FakeResponse FakeResponse::bytes(int status, const QByteArray& body, const QByteArray& contentType) {
    FakeResponse r;
    r.status = status;
    r.headers.emplaceBack("Content-Type", contentType);
    r.body = body;
    return r;
}

FakeResponse FakeResponse::empty(int status) {
    FakeResponse r;
    r.status = status;
    return r;
}

FakeResponse FakeResponse::drop() {
    FakeResponse r;
    r.behaviour = Behaviour::Drop;
    return r;
}

FakeResponse FakeResponse::hang() {
    FakeResponse r;
    r.behaviour = Behaviour::Hang;
    return r;
}

FakeResponse FakeResponse::closeBeforeStatus() {
    FakeResponse r;
    r.behaviour = Behaviour::CloseBeforeStatus;
    return r;
}

FakeResponse FakeResponse::headersThenDrop(int status) {
    FakeResponse r = json(status, Json{{"data", "una respuesta que nunca termina"}});
    r.behaviour = Behaviour::HeadersThenDrop;
    return r;
}

FakeResponse FakeResponse::trickle(int status, const QByteArray& body, std::chrono::milliseconds pace,
                                   const QByteArray& contentType) {
    FakeResponse r;
    r.status = status;
    r.body = body;
    r.pace = pace;
    r.behaviour = Behaviour::Trickle;
    r.headers.append({"Content-Type", contentType});
    return r;
}

FakeResponse& FakeResponse::withHeader(const QByteArray& name, const QByteArray& value) {
    headers.emplaceBack(name, value);
    return *this;
}

FakeResponse& FakeResponse::withDelay(std::chrono::milliseconds wait) {
    delay = wait;
    return *this;
}

// ---- FakeBackend -------------------------------------------------------------------------------

struct FakeBackend::Connection {
    QByteArray buffer;
    bool busy = false;     // a request is being answered (delayed or hung): later bytes wait
    bool closing = false;  // no more requests are read on this connection
};

FakeBackend::FakeBackend(QObject* parent) : FakeBackend(0, parent) {}

FakeBackend::FakeBackend(quint16 port, QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &FakeBackend::onNewConnection);
    if (!m_server->listen(QHostAddress::LocalHost, port))
        ADD_FAILURE() << "FakeBackend could not listen: " << m_server->errorString().toStdString();
    m_port = m_server->serverPort();
}

FakeBackend::~FakeBackend() { closeAllConnections(); }

QString FakeBackend::rootUrl() const {
    if (!m_server->isListening()) return {};
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

QString FakeBackend::baseUrl() const {
    const QString root = rootUrl();
    return root.isEmpty() ? root : root + QStringLiteral("/api");
}

quint16 FakeBackend::port() const { return m_port; }

bool FakeBackend::isListening() const { return m_server->isListening(); }

void FakeBackend::stopListening() {
    m_server->close();
    closeAllConnections();
}

bool FakeBackend::resumeListening() {
    return m_server->isListening() || (m_port != 0 && m_server->listen(QHostAddress::LocalHost, m_port));
}

void FakeBackend::on(const QByteArray& method, const QString& path, FakeResponse response) {
    on(method, path, Handler([response](const FakeRequest&) { return response; }));
}

void FakeBackend::on(const QByteArray& method, const QString& path, Handler handler) {
    m_routes.append({method, [path](const FakeRequest& r) { return r.path == path; }, std::move(handler)});
}

void FakeBackend::onPrefix(const QByteArray& method, const QString& prefix, FakeResponse response) {
    onPrefix(method, prefix, Handler([response](const FakeRequest&) { return response; }));
}

void FakeBackend::onPrefix(const QByteArray& method, const QString& prefix, Handler handler) {
    m_routes.append({method, [prefix](const FakeRequest& r) { return r.path.startsWith(prefix); }, std::move(handler)});
}

void FakeBackend::onMatch(Predicate matches, Handler handler) {
    m_routes.append({QByteArray(), std::move(matches), std::move(handler)});
}

void FakeBackend::clearRoutes() { m_routes.clear(); }

QList<FakeRequest> FakeBackend::requestsTo(const QByteArray& method, const QString& path) const {
    QList<FakeRequest> found;
    for (const auto& r : m_requests)
        if (r.method == method && r.path == path) found.append(r);
    return found;
}

const FakeRequest& FakeBackend::lastRequest() const {
    if (m_requests.isEmpty()) {
        ADD_FAILURE() << "FakeBackend received no request";
        throw std::logic_error("FakeBackend received no request");
    }
    return m_requests.constLast();
}

bool FakeBackend::waitForRequests(int count, int milliseconds) const {
    return esperarHasta([this, count] { return m_requests.size() >= count; }, milliseconds);
}

int FakeBackend::openConnections() const { return int(m_connections.size()); }

void FakeBackend::closeAllConnections() {
    const auto sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

quint16 FakeBackend::closedPort() {
    // Held bound and never listening until the process ends: a port only probed free could be taken by a server of
    // another test process running beside this one, which would then answer in its own way.
    auto* reserva = new QTcpSocket;  // left for the process: its end releases the port
    if (!reserva->bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress)) {
        delete reserva;
        return 1;
    }
    return reserva->localPort();
}

quint16 FakeBackend::freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 1;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QString FakeBackend::closedBaseUrl() { return QStringLiteral("http://127.0.0.1:%1/api").arg(closedPort()); }

void FakeBackend::onNewConnection() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, std::make_shared<Connection>());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeBackend::onReadyRead(QTcpSocket* socket) {
    const auto it = m_connections.constFind(socket);
    if (it == m_connections.constEnd()) return;
    (*it)->buffer.append(socket->readAll());
    processBuffer(socket);
}

void FakeBackend::processBuffer(QTcpSocket* socket) {
    const auto it = m_connections.constFind(socket);
    if (it == m_connections.constEnd()) return;
    const std::shared_ptr<Connection> connection = *it;
    if (connection->busy || connection->closing) return;

    QByteArray& buffer = connection->buffer;
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buffer.size() > kMaxHeaderBytes) {
            connection->closing = true;
            socket->abort();
        }
        return;
    }

    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        connection->closing = true;
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }

    FakeRequest request;
    request.method = requestLine[0];
    request.rawTarget = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        request.headers.emplaceBack(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }

    if (request.hasHeader("Transfer-Encoding")) {
        connection->closing = true;
        socket->write("HTTP/1.1 411 Length Required\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    bool lengthOk = true;
    const QByteArray lengthText = request.header("Content-Length");
    const qsizetype length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&lengthOk);
    if (!lengthOk || length < 0) {
        connection->closing = true;
        socket->abort();
        return;
    }
    const qsizetype total = headerEnd + 4 + length;
    if (buffer.size() < total) return;  // the rest of the body is still on its way
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, total);

    const qsizetype question = request.rawTarget.indexOf('?');
    QByteArray rawPath = question < 0 ? request.rawTarget : request.rawTarget.left(question);
    const QByteArray rawQuery = question < 0 ? QByteArray() : request.rawTarget.mid(question + 1);
    request.underApi = rawPath == "/api" || rawPath.startsWith("/api/");
    if (request.underApi) rawPath.remove(0, 4);
    if (rawPath.isEmpty()) rawPath = "/";
    request.rawPath = rawPath;
    request.path = QUrl::fromPercentEncoding(rawPath);
    if (!rawQuery.isEmpty()) {
        for (const QByteArray& pair : rawQuery.split('&')) {
            if (pair.isEmpty()) continue;
            const qsizetype equals = pair.indexOf('=');
            if (equals < 0)
                request.query.emplaceBack(decodeQueryComponent(pair), QString());
            else
                request.query.emplaceBack(decodeQueryComponent(pair.left(equals)),
                                          decodeQueryComponent(pair.mid(equals + 1)));
        }
    }

    m_requests.append(request);
    emit requestReceived(request);

    const FakeResponse response = answerFor(request);
    connection->busy = true;
    if (response.delay.count() > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(response.delay, socket, [this, guard, request, response] {
            if (guard) act(guard, request, response);
        });
    } else {
        act(socket, request, response);
    }
}

FakeResponse FakeBackend::answerFor(const FakeRequest& request) const {
    for (auto route = m_routes.crbegin(); route != m_routes.crend(); ++route) {
        if (!route->method.isEmpty() && route->method != request.method) continue;
        if (!route->matches(request)) continue;
        try {
            return route->handler(request);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "FakeBackend handler threw: " << e.what();
            return FakeResponse::json(500, Json{{"message", e.what()}});
        }
    }
    return FakeResponse::json(404, Json{{"message", "FakeBackend: no route for " + request.method.toStdString() + " " +
                                                        request.path.toStdString()}});
}

void FakeBackend::act(QTcpSocket* socket, const FakeRequest& request, const FakeResponse& response) {
    const auto it = m_connections.constFind(socket);
    if (it == m_connections.constEnd()) return;
    const std::shared_ptr<Connection> connection = *it;

    switch (response.behaviour) {
    case FakeResponse::Behaviour::Hang:
        return;  // stays busy until the client gives up or the backend is destroyed
    case FakeResponse::Behaviour::Drop:
        connection->closing = true;
        socket->disconnectFromHost();
        return;
    case FakeResponse::Behaviour::CloseBeforeStatus:
        connection->closing = true;
        socket->write("HTTP/1.");
        socket->disconnectFromHost();
        return;
    case FakeResponse::Behaviour::HeadersThenDrop: {
        connection->closing = true;
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
        for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
        head += "Content-Length: " + QByteArray::number(response.body.size() + 1000) + "\r\n\r\n";
        socket->write(head + response.body.left(response.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    case FakeResponse::Behaviour::Trickle: {
        connection->closing = true;
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
        for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head);
        auto* timer = new QTimer(socket);
        auto enviados = std::make_shared<qsizetype>(0);
        ++m_trickling;
        const auto terminado = [this, hecho = std::make_shared<bool>(false)] {
            if (!std::exchange(*hecho, true)) --m_trickling;
        };
        QObject::connect(socket, &QObject::destroyed, this, terminado);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, enviados, terminado, body = response.body] {
            if (*enviados >= body.size()) {
                timer->stop();
                terminado();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*enviados)++, 1));
        });
        timer->start(response.pace);
        return;
    }
    case FakeResponse::Behaviour::Answer:
        break;
    }

    const bool closeAfter = sameName(request.header("Connection"), "close");
    const bool noBody = request.method == "HEAD" || response.status == 204 || response.status == 304;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    if (response.status != 204 && response.status != 304)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    socket->write(noBody ? head : head + response.body);

    if (closeAfter) {
        connection->closing = true;
        socket->disconnectFromHost();
        return;
    }
    connection->busy = false;
    // A request that arrived while this one was being answered is served next.
    if (!connection->buffer.isEmpty()) QTimer::singleShot(0, socket, [this, socket] { processBuffer(socket); });
}

}  // namespace testing_support
