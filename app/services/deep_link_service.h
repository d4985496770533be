#pragma once
// The loopback HTTP listener that receives the browser's redirect at the end of a Google sign-in.
//
// - Bound to both loopback addresses, [::1] and 127.0.0.1, on one port (never a wildcard or another
//   interface), with the same rules on both. Any method and any path; the query is read with
//   form decoding ("+" is a space). Every request is answered with status 200 and a short Spanish page.
// - Only a request whose "state" equals the value of the attempt in progress (compared in constant time)
//   is acted upon, once: the value is used up when accepted. Anything else gets the page "El ingreso con
//   Google venció. Probá de nuevo." and changes nothing; a wrong value does not use the attempt up.
// - The request is outside input: its head (request line and headers) is capped in size and in time;
//   a malformed head gets the error page, an oversized one the error page and the connection closed, a
//   slow one is dropped unanswered. Bodies are never read. One request per connection.
// - The reply is written and the connection closed before any callback runs; callbacks run from the
//   event loop, one at a time, on the UI thread.
// - Nothing of a request (its line, a query value: the session token travels there) is ever logged.
// - Everything is static: one listener and one attempt per process, used from the UI thread only.
#include "core/platform/timers.h"
#include "models/tenant_option.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>

struct DeepLinkOptions {
    // Longest request head accepted, up to and including the blank line that ends it.
    qsizetype maxHeadBytes = 8 * 1024;
    // Time a connection has to deliver its whole head (and, once answered, to take the reply).
    std::chrono::milliseconds headTimeout{5000};
    // Connections served at the same time, on both addresses together; a further one is closed at once.
    int maxConnections = 16;
    // Where the time limits come from; none: the system's timers.
    TimerSource* timers = nullptr;
};

class DeepLinkService {
public:
    static constexpr quint16 kPuerto = 8888;

    using TokenCallback = std::function<void(const QString& token)>;
    using TenantSelectionCallback = std::function<void(const QString& ticket, const QList<TenantOption>& tenants)>;
    using ErrorCallback = std::function<void(const QString& mensaje)>;

    // What a sign-in page does with an accepted answer; an unset callback ignores its kind of answer.
    struct Callbacks {
        TokenCallback onToken;
        TenantSelectionCallback onTenantSelection;
        ErrorCallback onError;
    };

    DeepLinkService() = delete;

    // Starts listening on [::1]:`puerto` and 127.0.0.1:`puerto` (0 picks a port free on both; see port()).
    // Never throws: an address that cannot be held (port taken, no such loopback) is logged and left out;
    // with neither held the application runs without a listener (false). While listening, a further call
    // changes nothing and answers true. Needs the QCoreApplication.
    static bool initialize(quint16 puerto = kPuerto, DeepLinkOptions opciones = {});
    static bool isListening();
    // The port listened on (the same on both addresses), 0 when not listening.
    static quint16 port();

    // Starts a sign-in attempt: a fresh value of 256 random bits (system CSPRNG), URL-safe Base64 without
    // padding, which replaces any earlier attempt's. Returned to be sent as "state"; kept only in memory.
    static QString startAttempt();
    static bool attemptInProgress();

    // Installs the callbacks of `owner` (a sign-in page) and makes them the active ones, replacing what
    // `owner` had installed before. Installations are stacked: the newest one still installed is active.
    static void instalarCallbacks(const void* owner, Callbacks callbacks);
    // Removes what `owner` installed, and only that: the callbacks of another page are never cleared, and
    // when the active ones go, those of the page installed before it (if still installed) are active again.
    static void limpiarCallbacks(const void* owner);
    static bool hasCallbacks();

    // Closes the listener and forgets the attempt and every installation; answers already queued for
    // dispatch are dropped. For tests: the application keeps its listener for the life of the process.
    static void reset();
};
