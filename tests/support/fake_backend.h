#pragma once
// An in-process HTTP/1.1 server on 127.0.0.1 that stands in for the backend in tests.
//
// - It listens from construction, on the port given or an ephemeral one; baseUrl() is
//   "http://127.0.0.1:<port>/api". It can stop listening and listen again on the same port.
// - The prefix "/api" is stripped from the request target before routes are matched and logged, so
//   routes are written as the app writes its paths ("/ventas", "/me"). A target outside "/api" keeps
//   its whole path and has FakeRequest::underApi false.
// - Routes are matched newest first (a test can override a route set up by its fixture); an
//   unmatched request gets 404 with a JSON body.
// - Every request is logged before it is answered, whatever the answer (drop and hang included).
// - It lives on the thread that creates it (the UI thread in tests) and only works while that
//   thread's event loop runs: drive it by awaiting with testing_support::esperar or esperarHasta.
// - HTTP/1.1 keep-alive; request bodies framed by Content-Length (chunked uploads get 411);
//   multipart bodies are kept raw.
#include "core/json/json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QTcpServer;
class QTcpSocket;

namespace testing_support {

using FakeHeaders = QList<std::pair<QByteArray, QByteArray>>;

// One request as it reached the server.
struct FakeRequest {
    QByteArray method;                         // "GET", "POST", ...
    QByteArray rawTarget;                      // the request line's target, exactly as sent
    QByteArray rawPath;                        // target without query, "/api" stripped, still encoded
    QString path;                              // rawPath percent-decoded (what routes match)
    bool underApi = true;                      // the target started with "/api"
    QList<std::pair<QString, QString>> query;  // decoded as a PHP backend does ("+" is a space), in order
    FakeHeaders headers;                       // as received, in order
    QByteArray body;                           // raw (multipart included)

    bool hasHeader(const QByteArray& name) const;                 // case-insensitive
    QByteArray header(const QByteArray& name) const;              // first value, empty when absent
    std::optional<QString> queryValue(const QString& key) const;  // first value of the key
    Json json() const;                                            // the body parsed; throws when it is not JSON
};

// What a route answers.
struct FakeResponse {
    enum class Behaviour {
        Answer,             // status, headers and body
        Drop,               // close the connection without writing a byte
        Hang,               // keep the connection open and never answer
        CloseBeforeStatus,  // write part of a status line, then close
        HeadersThenDrop,    // write the status line, headers and part of the body, then close
        Trickle,            // the status line and headers, then the body one byte per `pace`, then close
    };

    int status = 200;
    FakeHeaders headers;  // Content-Length is added by the server
    QByteArray body;
    std::chrono::milliseconds delay{0};  // wait this long before acting (any behaviour)
    std::chrono::milliseconds pace{0};   // Trickle: the time between two bytes of the body
    Behaviour behaviour = Behaviour::Answer;

    static FakeResponse json(int status, const Json& body);
    static FakeResponse text(int status, const QByteArray& body,
                             const QByteArray& contentType = "text/plain; charset=utf-8");
    static FakeResponse bytes(int status, const QByteArray& body, const QByteArray& contentType);
    static FakeResponse empty(int status);
    static FakeResponse drop();
    static FakeResponse hang();
    static FakeResponse closeBeforeStatus();
    static FakeResponse headersThenDrop(int status = 200);
    // An answer that keeps the connection alive but never hurries: one byte of `body` every `pace`.
    static FakeResponse trickle(int status, const QByteArray& body, std::chrono::milliseconds pace,
                                const QByteArray& contentType = "application/json");

    FakeResponse& withHeader(const QByteArray& name, const QByteArray& value);
    FakeResponse& withDelay(std::chrono::milliseconds wait);
};

class FakeBackend : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const FakeRequest&)>;
    using Predicate = std::function<bool(const FakeRequest&)>;

    // Starts listening at once, on `port` (0: a free one); a failure to listen fails the current test (and
    // baseUrl() is empty).
    explicit FakeBackend(QObject* parent = nullptr);
    explicit FakeBackend(quint16 port, QObject* parent = nullptr);
    ~FakeBackend() override;

    QString baseUrl() const;  // "http://127.0.0.1:<port>/api"
    QString rootUrl() const;  // "http://127.0.0.1:<port>"
    quint16 port() const;     // also while not listening
    bool isListening() const;

    // Routes. An empty method matches any method. `path` is compared after "/api" is stripped and
    // percent-decoding: on() exactly, onPrefix() as a leading part.
    void on(const QByteArray& method, const QString& path, FakeResponse response);
    void on(const QByteArray& method, const QString& path, Handler handler);
    void onPrefix(const QByteArray& method, const QString& prefix, FakeResponse response);
    void onPrefix(const QByteArray& method, const QString& prefix, Handler handler);
    void onMatch(Predicate matches, Handler handler);
    void clearRoutes();

    // The log of every request received, oldest first.
    const QList<FakeRequest>& requests() const { return m_requests; }
    QList<FakeRequest> requestsTo(const QByteArray& method, const QString& path) const;
    const FakeRequest& lastRequest() const;  // fails the test (and throws) when there is none
    void clearRequests() { m_requests.clear(); }
    // Processes events until `count` requests have been logged; tells whether they were.
    bool waitForRequests(int count, int milliseconds = 5000) const;

    // Connections currently open (hung ones included).
    int openConnections() const;
    // Trickling answers whose body is not all written yet.
    int tricklesInProgress() const { return m_trickling; }
    // Closes every open connection at once (hung ones included).
    void closeAllConnections();
    // Stops listening, open connections closed: from now on a connection is refused. Routes and log stay.
    void stopListening();
    // Listens again on the same port; false when it is taken.
    bool resumeListening();

    // A port on 127.0.0.1 that nothing listens on, nor will while the process runs ("connection refused").
    static quint16 closedPort();
    // A port on 127.0.0.1 that nothing listens on right now, to listen on.
    static quint16 freePort();
    static QString closedBaseUrl();  // "http://127.0.0.1:<closed port>/api"

signals:
    void requestReceived(const testing_support::FakeRequest& request);

private:
    struct Route {
        QByteArray method;
        Predicate matches;
        Handler handler;
    };
    struct Connection;

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void processBuffer(QTcpSocket* socket);
    void act(QTcpSocket* socket, const FakeRequest& request, const FakeResponse& response);
    FakeResponse answerFor(const FakeRequest& request) const;

    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    QList<Route> m_routes;
    QList<FakeRequest> m_requests;
    QHash<QTcpSocket*, std::shared_ptr<Connection>> m_connections;
    int m_trickling = 0;
};

}  // namespace testing_support
