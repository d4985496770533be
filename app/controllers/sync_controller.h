#pragma once
// When a synchronisation cycle runs, and its outcome as a SyncState: one cycle right after the controller is built,
// then every 120 s and whenever the connection comes back; never two at a time (a trigger that arrives while one
// is checking the connection or running a cycle is dropped, not queued), and never without a connection.
//
// The triggers start with the first build and last until the provider is disposed (the container's end). A failed
// cycle becomes the state `error`; it never escapes sincronizar. A failed connectivity query does: the state stays
// as it was (the triggers log it).
//
// A local database found damaged and set aside since the previous trigger is told once, as the `error` of the
// trigger that follows, whatever that trigger found (its own failure, or "Sin conexión", after it), with what was
// recovered of its queue. A cycle that fails because its statements met a damaged file, which was set aside, runs
// once more at once, on the new file, and the state is what that run leaves. A file that another read set aside
// outside a cycle (a search at the counter) is a trigger of its own: the new file is filled, and the state tells it,
// at once. Every file set aside also goes, as soon as it is, to baseApartadaProvider, for the window.
//
// What a replay delivered reloads what shows it as soon as it is delivered, as after the same write made online:
// a sale its customer's account and the day's totals (recargarTrasUnaVenta), then the register and the notices; a
// customer the customers list; an operation of the register the register.
#include "controllers/sync_state.h"
#include "core/offline/sql_database.h"
#include "core/platform/timers.h"
#include "core/state/state.h"
#include "services/sync/sync_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

// The error of the first trigger after a damaged local database was set aside and a new one started.
inline const QString kMensajeBaseLocalApartada =
    QStringLiteral("La base de datos local estaba dañada. Se guardó aparte y se empezó una nueva.");

// The damaged local databases set aside, each as it is, for the window (MainApp::mostrarMensajes shows each one
// until the person closes it). Every one is heard, also one that repeats the last.
class BaseApartadaNotifier : public Notifier<std::optional<SqlDatabase::SetAsideFile>> {
public:
    std::optional<SqlDatabase::SetAsideFile> build(Ref&) override { return std::nullopt; }
    void mostrar(SqlDatabase::SetAsideFile archivo) { setState(std::move(archivo)); }
};

inline const auto baseApartadaProvider = NotifierProvider<BaseApartadaNotifier>().named(QStringLiteral("baseApartada"));

class SyncController : public Notifier<SyncState> {
public:
    static constexpr std::chrono::seconds kIntervalo{120};

    // `desconocido`; subscribes to connectivity changes, starts the periodic timer and schedules the first cycle
    // for the next turn of the event loop (timers of syncTimersProvider).
    SyncState build(Ref& ref) override;

    // One trigger: dropped while another runs; without a connection the state becomes `sinConexion`; else
    // `sincronizando`, then `sincronizado` (last success = now) or `error` (last success kept, the failure's text).
    QCoro::Task<void> sincronizar();

private:
    // The notice of a damaged local database set aside since it was last asked, once.
    std::optional<QString> avisoDeBaseApartada();
    // A trigger of the timers and of connectivity: runs detached, a failure is logged.
    void disparar();
    // A damaged file set aside: to the window, and a trigger when no cycle runs.
    void alApartarse(const SqlDatabase::SetAsideFile& archivo);
    // Marks for reloading what shows the records of the operations a replay delivered.
    void recargarLoEntregado(const QList<SyncService::Entregada>& entregadas);
    // The register, when something shows it, then the notices when `avisos`.
    QCoro::Task<void> recargarCajaYAvisos(bool avisos);

    TimerHandle m_primero;
    TimerHandle m_periodico;
    TimerHandle m_avisoPrevio;  // a file set aside before the build, told on the next turn
    QMetaObject::Connection m_cambios;
    QMetaObject::Connection m_apartados;
    bool m_enCurso = false;
};

// The cycles and their state, first built by the first reader (the top bar's indicator); kept while the container
// lives. Its service, timers, clock and connection are the providers of providers/sync_providers.h.
inline const auto syncControllerProvider = NotifierProvider<SyncController>().named(QStringLiteral("syncController"));
