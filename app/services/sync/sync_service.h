#pragma once
// Keeps the local copy in step with the backend. One cycle replays the queue of operations made offline, sends the
// article changes of the schema-1 queue, and pulls what the backend recorded since the previous pull.
//
// It holds the AppDatabase, the shared ApiClient (whose installed token every request carries), the sync calls over
// that client, the secure store (for the device id of the push) and a function that gives the signed-in user's
// business.
#include "core/json/json.h"
#include "core/network/api_client.h"
#include "core/offline/app_database.h"
#include "core/offline/recuperar_cola.h"
#include "core/offline/sql_batch.h"
#include "services/secure_storage_service.h"
#include "services/sync/sync_api_service.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// What ultimo_error keeps of an error answer: its body as text when it has one, else the failure's own message,
// else "Error desconocido".
QString textoDelRechazo(const QByteArray& cuerpo, const QString& mensaje);

// What a cycle says of an operation that an answer kept in the queue: "No se pudo enviar una venta: el servidor
// respondió 500".
QString textoDeLaDetencion(const QString& tipo, int status);

// What a cycle says when the backend did not answer a queued operation and `pendientes` still wait: "El servidor no
// respondió: quedan 2 operaciones sin enviar."
QString textoSinRespuesta(qint64 pendientes);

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

    SyncService(std::shared_ptr<AppDatabase> db, std::shared_ptr<ApiClient> api, SecureStorageService storage,
                SesionActual sesionActual);
    // Over the current user's secure store, opened only when a push needs the device id.
    SyncService(std::shared_ptr<AppDatabase> db, std::shared_ptr<ApiClient> api, SesionActual sesionActual);
    ~SyncService();
    SyncService(const SyncService&) = delete;
    SyncService& operator=(const SyncService&) = delete;

    AppDatabase& database() const { return *m_db; }
    ApiClient& apiClient() const { return *m_api; }

    // Sends the "pendiente" operations, one at a time by increasing id, each as the POST of its type
    // (core/offline/operacion_offline.h); the list is read once, so an operation queued meanwhile waits for the next
    // replay.
    // - 2xx: the queue row is deleted and the local row marked synchronised, in one transaction;
    // - no answer, or 3xx, 401, 408, 429 or 5xx: the replay stops; that row and the rest stay "pendiente". Gives,
    //   for a stop on an answer, the text that says which operation and what answer (textoDeLaDetencion);
    // - any other error answer: the row turns "fallida" (intentos + 1, ultimo_error) and is never sent again, but
    //   for a closing that it may find applied (below);
    // - a payload that is not a JSON object, an unknown type or a database failure: thrown; the row stays.
    // Nothing is sent without an installed token or a known user, nor when the local copy holds another business
    // that still has pending operations (see asegurarNegocioLocal; a user without a business id is never held
    // back by it); nor when the token or the business change during the replay. A call while a replay runs
    // returns at once: that replay sends the queue (and, in a cycle, one more what was queued meanwhile).
    // A row whose send got no answer is recorded as such (a key of sync_meta, kPrefijoMarcaSinRespuesta + its id; a
    // closing queued after its online send got none is queued so recorded) until the backend answers it: a closing
    // so recorded that is then refused is taken as sent when services/sync/cierre_incierto.h finds it applied.
    QCoro::Task<std::optional<QString>> reproducirOperacionesPendientes();

    // What is left of this device's register operations after enviarOperacionesDeCaja.
    struct PendientesDeCaja {
        int pendientes = 0;         // "pendiente" rows of this device's open, movements and close still queued
        bool sinRespuesta = false;  // the send stopped because the backend gave no answer
    };
    // The same replay, of this device's register operations alone (the kinds whose body names the device,
    // "abrir_caja", "registrar_movimiento" and "cerrar_caja", with "device_id" `deviceId`), in queue order: before a
    // register is opened online, so that an earlier register's closing or movements never land in the new one.
    QCoro::Task<PendientesDeCaja> enviarOperacionesDeCaja(QString deviceId);

    // One cycle: the replay, then the push, then the pull, each awaited before the next; fails with the first failure
    // of any step, and the later steps do not run. A replay that gets no answer stops, and the cycle goes on; when
    // the rest goes well the cycle still fails, with textoSinRespuesta, while operations wait.
    // A replay stopped by an answer lets the push and the pull run too (the rest of the queue waits behind that
    // operation, the rest of the copy need not), then fails the cycle with the replay's text.
    // An operation queued while the cycle runs does not wait for its push or its pull (the pull may take minutes): a
    // replay of its own sends it at once, or one more right after the running replay. The cycle ends once that
    // replay did, and counts its outcome as its own replay's. The pull leaves the local rows that a replay delivered
    // after its request as they are: its answer is older than they are.
    // The push and the pull need a known user with a token (else the cycle fails with kMensajeSinSesion and sends
    // nothing) and go through asegurarNegocioLocal: while another business still has pending operations nothing
    // changes and the cycle fails with kMensajeOtroNegocioPendiente.
    QCoro::Task<void> sincronizar();

    // An operation a replay delivered: its type and its payload as queued.
    struct Entregada {
        QString tipo;
        Json payload;
    };
    // Told by every replay that delivered operations, right after it (its cycle may still be running), with what it
    // delivered in queue order: what shows their records reloads then, as after the same writes made online.
    void setAlEntregar(std::function<void(const QList<Entregada>&)> alEntregar);

    static inline const QString kMensajeSinSesion =
        QStringLiteral("No hay una sesión iniciada. Ingresá para sincronizar.");
    static inline const QString kClaveUltimoPull = QStringLiteral("last_pull_at");

private:
    // The "articulos" rows of sync_queue_items, sent in one POST with the device id (asked only when there is
    // something to send); then, in one transaction, the sent rows are deleted and the sent articles that were not
    // queued again meanwhile lose pendiente_sync.
    QCoro::Task<void> pushPendientes(Sesion sesion);
    // GET "/sync/pull" with the stored marker; the answer is read off the UI thread and, once the answer as a whole is
    // known to be good, its six lists are written in order, each as soon as it is read (while the next ones are read),
    // each in one job that reads the ids of the pending local rows and writes the rest in one transaction; the marker
    // is stored, exactly as received, only after the six.
    QCoro::Task<void> pull(Sesion sesion);
    QCoro::Task<std::optional<QString>> leerUltimoPull();
    QCoro::Task<void> guardarUltimoPull(QString serverTime, std::optional<QString> negocio);
    // The signed-in user that the push and the pull work for; throws when there is none or no token.
    Sesion sesionParaEnviar() const;
    SecureStorageService& storage();

    // The POST of one operation, to its type's path; its answer's body is not read. Another type fails with
    // "Tipo de operación offline desconocido: <type>".
    QCoro::Task<ApiResponse> reproducirUna(QString tipo, Json payload);
    // The replay of the pending rows that `incluir` takes: the stop's text, whether it stopped for no answer, and what
    // it delivered.
    struct Recorrido {
        std::optional<QString> detenida;
        bool sinRespuesta = false;
        QList<Entregada> entregadas;
    };
    QCoro::Task<Recorrido> reproducir(std::function<bool(const OperacionesPendiente&)> incluir);
    // Its sends, into `hecho` as they go.
    QCoro::Task<void> recorrer(std::function<bool(const OperacionesPendiente&)> incluir, Recorrido& hecho);
    // The queue changed: while a cycle runs, what was queued after its replays read the queue is sent now, by a
    // replay the cycle awaits (enviarLoEncolado), or by one more right after the replay that runs.
    void alCambiarLaCola();
    struct Ciclo;
    QCoro::Task<Recorrido> enviarLoEncolado(std::shared_ptr<Ciclo> ciclo);
    // Whether a refused row was in fact applied by an earlier send whose answer was lost: a kind whose refusal may
    // mean so, recorded as sent without an answer, and no register open on its device (cierre_incierto.h).
    QCoro::Task<bool> yaAplicada(const OperacionesPendiente& fila, bool sinRespuestaAntes);
    // Adds to `lote` the update that clears pendiente_sync of the local row of the operation, in its type's table;
    // nothing for another type. No row with that id is no error.
    void marcarEntidadSincronizada(SqlBatch& lote, const QString& tipo, const QString& entidadLocalId) const;

    std::optional<Sesion> sesionActual() const;
    bool puedeEnviar(const Sesion& inicial) const;

    std::shared_ptr<AppDatabase> m_db;
    std::shared_ptr<ApiClient> m_api;
    SyncApiService m_syncApi;
    std::optional<SecureStorageService> m_storage;
    SesionActual m_sesionActual;
    std::function<void(const QList<Entregada>&)> m_alEntregar;
    bool m_reproduciendo = false;
    bool m_otraPasada = false;  // something was queued while the running replay, in a cycle, went through the queue
    std::shared_ptr<Ciclo> m_ciclo;
    // What replays delivered while the running pull goes on.
    struct EntregadasDuranteElPull;
    std::shared_ptr<EntregadasDuranteElPull> m_entregadasDuranteElPull;
    std::unique_ptr<QObject> m_oyente;  // holds the subscription to the queue's changes
};
