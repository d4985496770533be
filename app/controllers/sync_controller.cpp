#include "controllers/sync_controller.h"

#include "core/async/lanzar.h"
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
        QObject::disconnect(m_cambios);
    });
    // Going offline changes nothing: the state shows it once a trigger finds no connection.
    m_cambios = QObject::connect(&conectividad, &ConnectivityService::cambios, &conectividad, [disparo](bool conectado) {
        if (conectado) disparo();
    });
    m_periodico = timers.periodic(kIntervalo, disparo);
    m_primero = timers.singleShot(std::chrono::milliseconds(0), disparo);
    return SyncState{};
}

std::optional<QString> SyncController::avisoDeBaseApartada() {
    if (!ref().read(appDatabaseProvider).takeSetAsideFile()) return std::nullopt;
    return kMensajeBaseLocalApartada;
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

    auto consulta = ref().read(connectivityServiceProvider).tieneConexion();
    const bool conectado = co_await std::move(consulta);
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
    try {
        auto ciclo = ref().read(syncServiceProvider).sincronizar();
        co_await std::move(ciclo);
    } catch (...) {
        fallo = mensajeDeExcepcion(std::current_exception());
    }
    if (!mounted()) co_return;
    const auto aviso = avisoDeBaseApartada();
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
