#pragma once
// The realtime client of one phone-pairing session: listens on the session's private channel
// "private-sesion-pos.<id>" and hands every scanned code of the event "codigo.escaneado" to its dialog.
//
// - Our own client of the Pusher channels protocol 7 over one websocket (RealtimeConfig says where). On
//   every connection, the first and each reconnection, the server gives a fresh socket id: the channel is
//   authorised again for it at the backend (POST "/broadcasting/auth" with the user's token) and
//   subscribed. A refused authorisation leaves the channel without events until the next connection.
// - A connection error or drop (also a server that stops answering pings) is logged and followed by a new
//   connection one second later, as often as they come, until desconectar. Nothing of it reaches the caller.
//   Only a refusal of 4000-4099 (the protocol's "do not reconnect with the same parameters", as the close
//   code or as the "pusher:error" the server sent last) ends the attempts: its code and reason are logged once.
// - Callbacks run on the UI event loop, one per event in the order of arrival; none runs, and no timer
//   fires, after desconectar or the destruction of the client (also when either happens inside the
//   callback).
// - Log lines go to the debug output; the token and the channel's signature never do.
#include "core/platform/timers.h"
#include "core/realtime/realtime_config.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class ReverbClient {
public:
    using OnCodigo = std::function<void(const QString& codigo)>;

    // This build's realtime server, on the application's timers.
    ReverbClient();
    explicit ReverbClient(RealtimeConfig config, TimerSource& timers = SystemTimerSource::instance());
    virtual ~ReverbClient();
    ReverbClient(const ReverbClient&) = delete;
    ReverbClient& operator=(const ReverbClient&) = delete;

    // Starts a connection to the session's channel and completes once it is started (its outcome is
    // only logged). A connection still held is closed first: one connection at a time.
    virtual QCoro::Task<void> conectarASesion(OnCodigo onCodigo, QString sesionId, QString token);
    // Closes everything: no callback and no reconnection after it. Completes at once when not connected.
    virtual QCoro::Task<void> desconectar();

    // "private-sesion-pos." followed by the session id.
    static QString canalDeSesion(const QString& sesionId);

private:
    class Conexion;

    RealtimeConfig m_config;
    TimerSource& m_timers;
    std::shared_ptr<Conexion> m_conexion;
};
