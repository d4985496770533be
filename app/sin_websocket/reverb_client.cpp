// The realtime client where the build has no websocket (Windows, whose Qt has no Qt WebSockets): a pairing
// session gets no codes, and says so in the log once per connection. app/CMakeLists.txt builds it in place of
// services/reverb_client.cpp.
#include "services/reverb_client.h"

#include <QDebug>

#include <utility>

ReverbClient::ReverbClient() : ReverbClient(RealtimeConfig()) {}

ReverbClient::ReverbClient(RealtimeConfig config, TimerSource& timers)
    : m_config(std::move(config)), m_timers(timers) {}

ReverbClient::~ReverbClient() = default;

QString ReverbClient::canalDeSesion(const QString& sesionId) {
    return QStringLiteral("private-sesion-pos.") + sesionId;
}

QCoro::Task<void> ReverbClient::conectarASesion(OnCodigo, QString sesionId, QString) {
    qDebug().noquote() << QStringLiteral("ReverbClient: esta compilación no tiene websocket; la sesión ") + sesionId +
                              QStringLiteral(" no recibe códigos");
    co_return;
}

QCoro::Task<void> ReverbClient::desconectar() { co_return; }
