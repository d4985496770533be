#include "controllers/sync_controller.h"

#include "controllers/caja_controller.h"
#include "controllers/venta_controller.h"
#include "core/async/lanzar.h"
#include "core/json/json.h"
#include "core/offline/database_exceptions.h"
#include "core/offline/encolar_operacion.h"
#include "providers/clientes_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/sync_providers.h"

#include <exception>
#include <memory>
#include <utility>

SyncState SyncController::build(Ref& ref) {
    TimerSource& timers = ref.read(syncTimersProvider);
    ConnectivityService& conectividad = ref.read(connectivityServiceProvider);
    const std::weak_ptr<NotifierBase> debil = weak_from_this();
    const auto disparo = [debil] {
        if (auto vivo = debil.lock()) static_cast<SyncController&>(*vivo).disparar();
    };

    ref.onDispose([this] {
        m_primero.cancel();
        m_periodico.cancel();
        m_avisoPrevio.cancel();
        QObject::disconnect(m_cambios);
        QObject::disconnect(m_apartados);
    });
    // Going offline changes nothing: the state shows it once a trigger finds no connection.
    m_cambios =
        QObject::connect(&conectividad, &ConnectivityService::cambios, &conectividad, [disparo](bool conectado) {
            if (conectado) disparo();
        });
    m_periodico = timers.periodic(kIntervalo, disparo);
    m_primero = timers.singleShot(std::chrono::milliseconds(0), disparo);
    AppDatabase& db = ref.read(appDatabaseProvider);
    m_apartados =
        QObject::connect(&db, &SqlDatabase::fileSetAside, &db, [debil](const SqlDatabase::SetAsideFile& archivo) {
            if (auto vivo = debil.lock()) static_cast<SyncController&>(*vivo).alApartarse(archivo);
        });
    // Set aside before there was a controller (a read that opened the file first): the window hears of it too; the
    // first cycle, which follows, tells it in the state.
    if (const auto& previo = db.setAsideFile()) {
        m_avisoPrevio = timers.singleShot(std::chrono::milliseconds(0), [debil, archivo = *previo] {
            if (auto vivo = debil.lock())
                static_cast<SyncController&>(*vivo).ref().read(baseApartadaProvider.notifier()).mostrar(archivo);
        });
    }
    ref.read(syncServiceProvider).setAlEntregar([debil](const QList<SyncService::Entregada>& entregadas) {
        if (auto vivo = debil.lock()) static_cast<SyncController&>(*vivo).recargarLoEntregado(entregadas);
    });
    return SyncState{};
}

void SyncController::alApartarse(const SqlDatabase::SetAsideFile& archivo) {
    if (!mounted()) return;
    ref().read(baseApartadaProvider.notifier()).mostrar(archivo);
    // A cycle that runs tells it when it ends.
    if (!m_enCurso) disparar();
}

void SyncController::recargarLoEntregado(const QList<SyncService::Entregada>& entregadas) {
    if (!mounted()) return;
    bool caja = false;
    bool avisos = false;
    bool clientes = false;
    for (const SyncService::Entregada& e : entregadas) {
        if (e.tipo == TipoOperacionOffline::crearVenta) {
            const Json cliente = e.payload.value("cliente_id", Json());
            recargarTrasUnaVenta(ref(), cliente.is_string()
                                            ? std::optional<QString>(QString::fromStdString(cliente.get<std::string>()))
                                            : std::nullopt);
            caja = avisos = true;
        } else if (e.tipo == TipoOperacionOffline::crearCliente) {
            clientes = true;
        } else {
            caja = true;  // an opening, a movement or a closing of the register
        }
    }
    if (clientes) ref().invalidate(clientesListProvider);
    if (caja || avisos) lanzar(recargarCajaYAvisos(avisos), QStringLiteral("Sincronización: recarga de lo entregado"));
}

QCoro::Task<void> SyncController::recargarCajaYAvisos(bool avisos) {
    const auto vivo = keepAlive();
    // A register nobody shows is read when it is first shown.
    if (ref().container().exists(cajaControllerProvider)) {
        co_await ref().read(cajaControllerProvider.notifier()).refresh();
        if (!mounted()) co_return;
    }
    if (avisos) ref().invalidate(notificacionesProvider);
}

std::optional<QString> SyncController::avisoDeBaseApartada() {
    const auto apartado = ref().read(appDatabaseProvider).takeSetAsideFile();
    if (!apartado) return std::nullopt;
    // What was recovered of its queue, after the notice.
    if (apartado->notice.isEmpty()) return kMensajeBaseLocalApartada;
    return kMensajeBaseLocalApartada + QLatin1Char(' ') + apartado->notice;
}

void SyncController::disparar() { lanzar(sincronizar(), QStringLiteral("Sincronización")); }

QCoro::Task<void> SyncController::sincronizar() {
    // Tested and set before the first suspension: at most one trigger gets past here.
    if (m_enCurso) co_return;
    m_enCurso = true;
    const auto vivo = keepAlive();
    struct Fin {
        bool& enCurso;
        ~Fin() { enCurso = false; }
    } fin{m_enCurso};

    const bool conectado = co_await ref().read(connectivityServiceProvider).tieneConexion();
    if (!mounted()) co_return;
    if (!conectado) {
        if (const auto aviso = avisoDeBaseApartada()) {
            setState({SyncEstado::error, state().ultimaSincronizacion, *aviso + QStringLiteral(" Sin conexión.")});
        } else {
            setState({SyncEstado::sinConexion, state().ultimaSincronizacion, std::nullopt});
        }
        co_return;
    }

    setState({SyncEstado::sincronizando, state().ultimaSincronizacion, std::nullopt});
    std::optional<QString> fallo;
    bool archivoDanado = false;
    try {
        co_await ref().read(syncServiceProvider).sincronizar();
    } catch (const SqliteException& e) {
        fallo = e.message();
        archivoDanado = e.isDamagedFile();
    } catch (...) {
        fallo = mensajeDeExcepcion(std::current_exception());
    }
    if (!mounted()) co_return;
    const auto aviso = avisoDeBaseApartada();
    if (aviso && archivoDanado) {
        // The cycle met a damaged file, which was set aside: the new one is filled now, not at the next trigger.
        fallo.reset();
        try {
            co_await ref().read(syncServiceProvider).sincronizar();
        } catch (...) {
            fallo = mensajeDeExcepcion(std::current_exception());
        }
        if (!mounted()) co_return;
    }
    if (aviso) {
        // The cycle's outcome still counts: a success is the last synchronisation.
        const auto ultima = fallo ? state().ultimaSincronizacion : ref().read(syncClockProvider).nowLocal();
        setState({SyncEstado::error, ultima, fallo ? *aviso + QLatin1Char(' ') + *fallo : *aviso});
    } else if (fallo) {
        setState({SyncEstado::error, state().ultimaSincronizacion, fallo});
    } else {
        setState({SyncEstado::sincronizado, ref().read(syncClockProvider).nowLocal(), std::nullopt});
    }
}
