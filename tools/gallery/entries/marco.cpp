// The section frame around a section page, for a cashier and for the owner, and the home page, each with
// its own state container: the fixture session, a still clock, a settled sync state and the day's figures,
// so that nothing reaches the network or the local database.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "controllers/caja_controller.h"
#include "controllers/sync_controller.h"
#include "core/async/lanzar.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/area_refrescable.h"
#include "providers/articulos_providers.h"
#include "providers/base/plataforma_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/sync_providers.h"
#include "providers/ventas_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/caja/caja_screen.h"
#include "screens/home/home_screen.h"
#include "sesion/auth_controller.h"

#include <QLabel>
#include <QVBoxLayout>

#include <chrono>

namespace {

UserModel cajera() {
    return gallery::usuario(QStringLiteral("Lucía Fernández"), UserModel::kRolCajero,
                            {QStringLiteral("ingresar_ventas"), QStringLiteral("consultar_ventas")});
}

UserModel duenio() { return gallery::usuario(QStringLiteral("Martín Gómez"), UserModel::kRolAdminComercio); }

// A Friday at 10:05 in Argentina, synchronised a minute ago; a summary of a quiet morning.
void conUsuario(QWidget* ventana, UserModel u) {
    const QDateTime ahora(QDate(2025, 3, 14), QTime(13, 5), Qt::UTC);
    VentasEstadisticasModel ventas;
    ventas.hoy.total = 4731000;
    ventas.hoy.cantidad = 9;
    ventas.hoy.efectivo = 2150000;
    ventas.hoy.tarjeta = 1981000;
    ventas.hoy.transferencia = 600000;
    CajaModel caja;
    caja.id = QStringLiteral("c-7");
    caja.montoInicial = 1500000;
    caja.estado = CajaModel::kEstadoAbierta;
    DosisPendientesModel dosis;
    dosis.porVencer = 3;
    NotificacionesModel avisos;
    new gallery::ContenedorDeEntrada(
        ventana,
        {authControllerProvider.overrideWithValue(Sesion::data(std::move(u))),
         relojProvider.overrideWithValue(std::shared_ptr<Clock>(std::make_shared<FakeClock>(ahora))),
         temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(std::make_shared<FakeTimerSource>())),
         syncControllerProvider.overrideWithValue(
             SyncState{SyncEstado::sincronizado, ahora.addSecs(-60), std::nullopt}),
         operacionesPendientesCountProvider.overrideWithValue(qint64(0)),
         ventasEstadisticasProvider.overrideWithValue(ventas),
         cajaControllerProvider.overrideWithValue(AsyncValue<std::optional<CajaModel>>::data(caja)),
         dosisPendientesProvider(DosisPendientesModel::kPorVencer).overrideWithValue(dosis),
         notificacionesProvider.overrideWithValue(avisos),
         // The section page of the cashier entry is the catalogue: an empty one keeps the frame in view.
         articulosListProvider.overrideWithValue(AsyncValue<ListaDeArticulos>::data(ListaDeArticulos()))});
}

}  // namespace

GALLERY_ENTRY("marco-seccion-cajero", ventana) {
    conUsuario(ventana, cajera());
    return new ArticulosListScreen();
}

GALLERY_ENTRY("marco-seccion-duenio", ventana) {
    conUsuario(ventana, duenio());
    return new CajaScreen();
}

GALLERY_ENTRY("marco-inicio-cajero", ventana) {
    conUsuario(ventana, cajera());
    return new HomeScreen();
}

GALLERY_ENTRY("marco-inicio-duenio", ventana) {
    conUsuario(ventana, duenio());
    return new HomeScreen();
}

// The refreshing area while its refresh runs (one that outlasts the capture).
GALLERY_ENTRY("marco-area-refrescando", ventana) {
    auto* area = new AreaRefrescable([]() -> QCoro::Task<void> { co_await dormir(std::chrono::hours(1)); });
    auto* contenido = new QWidget;
    auto* col = new QVBoxLayout(contenido);
    col->setContentsMargins(28, 28, 28, 28);
    for (const char* texto : {"Venta #1042 · $ 12.500,00", "Venta #1041 · $ 3.200,00", "Venta #1040 · $ 860,00"}) {
        auto* fila = new QLabel(QString::fromUtf8(texto));
        fila->setFont(AppFonts::font(15));
        AppTheme::aplicarRol(fila, AppTheme::Rol::textoPrincipal);
        col->addWidget(fila);
    }
    col->addStretch(1);
    area->setContenido(contenido);
    area->refrescar();
    return area;
}
