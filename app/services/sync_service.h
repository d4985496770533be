#pragma once
// Keeps the local copy in step with the backend. For now it replays the queue of operations made offline; the
// synchronisation cycle (replay, push of article changes, incremental pull) is built on it.
//
// It holds the AppDatabase, the shared ApiClient (whose installed token every request carries) and a function
// that gives the signed-in user's business.
#include "core/json/json.h"
#include "core/network/api_client.h"
#include "core/offline/app_database.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What ultimo_error keeps of an error answer: its body as text when it has one, else the failure's own message,
// else "Error desconocido".
QString textoDelRechazo(const QByteArray& cuerpo, const QString& mensaje);

// Error answers that say nothing about the operation itself (the session, the backend's load or state): the
// replay stops at them, as when there is no answer, and tries again in the next cycle. 3xx (the client does not
// follow redirects, so the operation never reached its handler), 401, 408, 429 and 5xx.
bool esRechazoPasajero(int status);

class SyncService {
public:
    // The signed-in user as the replay needs it: the id of its business, none when its record carries none.
    struct Sesion {
        std::optional<QString> negocio;
        friend bool operator==(const Sesion&, const Sesion&) = default;
    };
    // None while no user is known: signed out, or a restored token whose user is not read yet.
    using SesionActual = std::function<std::optional<Sesion>()>;

    SyncService(std::shared_ptr<AppDatabase> db, std::shared_ptr<ApiClient> api, SesionActual sesionActual);
    SyncService(const SyncService&) = delete;
    SyncService& operator=(const SyncService&) = delete;

    AppDatabase& database() const { return *m_db; }
    ApiClient& apiClient() const { return *m_api; }

    // Sends the "pendiente" operations, one at a time by increasing id, each as the POST of its type; the list is
    // read once, so an operation queued meanwhile waits for the next replay.
    // - 2xx: the queue row is deleted and the local row marked synchronised, in one transaction;
    // - no answer, or 3xx, 401, 408, 429 or 5xx: the replay stops quietly; that row and the rest stay "pendiente";
    // - any other error answer: the row turns "fallida" (intentos + 1, ultimo_error) and is never sent again;
    // - a payload that is not a JSON object, an unknown type or a database failure: thrown; the row stays.
    // Nothing is sent without an installed token or a known user, nor when the local copy holds another business
    // that still has pending operations (see asegurarNegocioLocal; a user without a business id is never held
    // back by it); nor when the token or the business change during the replay. A call while a replay runs
    // returns at once: that replay sends the queue.
    QCoro::Task<void> reproducirOperacionesPendientes();

private:
    // The POST of one operation, by type; its answer's body is not read. Another type fails with
    // "Tipo de operación offline desconocido: <type>".
    QCoro::Task<ApiResponse> reproducirUna(QString tipo, Json payload);
    // Adds to `lote` the update that clears pendiente_sync of the local row of the operation; nothing for
    // another type. No row with that id is no error.
    void marcarEntidadSincronizada(SqlBatch& lote, const QString& tipo, const QString& entidadLocalId) const;

    std::optional<Sesion> sesionActual() const;
    bool puedeEnviar(const Sesion& inicial) const;

    std::shared_ptr<AppDatabase> m_db;
    std::shared_ptr<ApiClient> m_api;
    SesionActual m_sesionActual;
    bool m_reproduciendo = false;
};
