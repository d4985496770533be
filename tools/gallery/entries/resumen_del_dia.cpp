// The day summary of the home page with fixture data: the owner on a busy day, a cashier without the sales
// permissions, and everything still loading. Shown on a plain page with the home page's margins.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "controllers/caja_controller.h"
#include "core/navigation/screen.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/state/state.h"
#include "providers/base/plataforma_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/ventas_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/home/resumen_del_dia.h"
#include "sesion/auth_controller.h"

#include <QVBoxLayout>

#include <memory>

namespace {

using gallery::usuario;

using Caja = AsyncValue<std::optional<CajaModel>>;

// A Tuesday mid-morning, machine time.
std::shared_ptr<Clock> reloj() {
    // A fixed moment, so the page does not change with the hour at which the gallery runs. It is
    // given in local time, so it is 10:30 in whatever zone the machine has.
    return std::make_shared<FakeClock>(QDateTime(QDate(2025, 3, 4), QTime(10, 30), Qt::LocalTime));
}

// The quantity comes before the title in the arguments, and it is how many things one notice
// speaks of, not how many notices there are.
NotificacionModel aviso(const QString& tipo, const QString& nivel, qint64 cantidad, const QString& titulo) {
    NotificacionModel n;
    n.tipo = tipo;
    n.nivel = nivel;
    n.titulo = titulo;
    n.cantidad = cantidad;
    return n;
}

// The panel on a page with the home page's margins, wide when the window is more than 900 wide.
QWidget* pagina(QWidget* ventana) {
    auto* p = new Screen();
    // Read once, when the page is built, so resizing the window later changes neither the margins
    // nor the panel. A width of exactly 900 is still narrow: 900 gives margins of 16, and 901
    // gives 28.
    const bool ancho = ventana->width() > 900;
    auto* col = new QVBoxLayout(p);
    const int margen = ancho ? 28 : 16;
    col->setContentsMargins(margen, margen, margen, margen);
    // The panel is told the same width class that set the margins, so the two always agree.
    col->addWidget(new ResumenDelDia(ancho, p));
    // Takes the height left over, which keeps the panel at the top at its own height.
    col->addStretch(1);
    return p;
}

}  // namespace

GALLERY_ENTRY("resumen-del-dia-duena", ventana) {
    VentasEstadisticasModel ventas;
    // The total has to equal the means of payment below: 9820000 + 11250050 + 4115000 + 2450000 +
    // 800000 = 28435050. It is not computed, so a change in one of them has to reach this line
    // too.
    ventas.hoy.total = 28435050;
    ventas.hoy.cantidad = 37;
    ventas.hoy.efectivo = 9820000;
    ventas.hoy.tarjeta = 11250050;
    ventas.hoy.transferencia = 4115000;
    ventas.hoy.mercadoPagoDirecto = 2450000;
    ventas.hoy.cuentaCorriente = 800000;

    // The cash box agrees with the sales above: its sales are the day's cash, 9820000, and 2000000
    // + 9820000 - 300000 = 11520000. The opening amount is written twice, in the box and in its
    // summary, and both have to match.
    CajaModel caja;
    caja.id = QStringLiteral("c-1");
    caja.montoInicial = 2000000;
    caja.estado = CajaModel::kEstadoAbierta;
    CajaResumenModel resumen;
    resumen.montoInicial = 2000000;
    resumen.ventas = 9820000;
    resumen.retiros = 300000;
    resumen.totalEfectivo = 11520000;
    // Assigned once it is complete, because the box keeps its own copy and later changes to
    // `resumen` would not reach it.
    caja.resumen = resumen;

    DosisPendientesModel dosis;
    dosis.porVencer = 4;
    dosis.vencidas = 2;

    NotificacionesModel avisos;
    // Mixes both levels and three kinds of notice, with two of the same kind that differ in their
    // level.
    avisos.data = {
        aviso(TipoNotificacion::kStock, NotificacionModel::kNivelAlerta, 3, QStringLiteral("Sin stock")),
        aviso(TipoNotificacion::kStock, NotificacionModel::kNivelAviso, 4, QStringLiteral("Stock bajo")),
        aviso(TipoNotificacion::kPresupuesto, NotificacionModel::kNivelAviso, 1,
              QStringLiteral("Presupuesto por vencer")),
        aviso(TipoNotificacion::kPoint, NotificacionModel::kNivelAlerta, 1, QStringLiteral("Cobro sin registrar"))};
    // Counts the notices and not what they speak of: four entries, although their quantities add
    // up to 3 + 4 + 1 + 1 = 9.
    avisos.total = 4;

    // The container goes in before the page is built, so the panel finds every value already
    // there. The doses are supplied for the kPorVencer key alone; that provider is keyed, and
    // another key would not get them.
    new gallery::ContenedorDeEntrada(
        ventana, {authControllerProvider.overrideWithValue(
                      Sesion::data(usuario(QStringLiteral("María José Gómez"), UserModel::kRolAdminComercio))),
                  relojProvider.overrideWithValue(reloj()), ventasEstadisticasProvider.overrideWithValue(ventas),
                  cajaControllerProvider.overrideWithValue(Caja::data(caja)),
                  dosisPendientesProvider(DosisPendientesModel::kPorVencer).overrideWithValue(dosis),
                  notificacionesProvider.overrideWithValue(avisos)});
    return pagina(ventana);
}

GALLERY_ENTRY("resumen-del-dia-cajero", ventana) {
    NotificacionesModel avisos;
    avisos.data = {aviso(TipoNotificacion::kStock, NotificacionModel::kNivelAviso, 2, QStringLiteral("Stock bajo"))};
    // One notice, even though it speaks of two articles.
    avisos.total = 1;
    // Sales and doses are not supplied here, unlike on the owner's page: this user has the single
    // permission "abrir_caja". The cash box is a finished load that found none, which is a
    // different thing from one still loading.
    new gallery::ContenedorDeEntrada(
        ventana,
        {authControllerProvider.overrideWithValue(Sesion::data(
             usuario(QStringLiteral("Luis Pérez"), UserModel::kRolCajero, {QStringLiteral("abrir_caja")}))),
         relojProvider.overrideWithValue(reloj()), cajaControllerProvider.overrideWithValue(Caja::data(std::nullopt)),
         notificacionesProvider.overrideWithValue(avisos)});
    return pagina(ventana);
}

GALLERY_ENTRY("resumen-del-dia-cargando", ventana) {
    // The session and the clock have real values, because who is looking and at what time is known
    // from the start. The four sources of figures, sales, cash box, doses and notices, stay in
    // their loading state for good, so the page does not move on.
    new gallery::ContenedorDeEntrada(
        ventana, {authControllerProvider.overrideWithValue(
                      Sesion::data(usuario(QStringLiteral("María José Gómez"), UserModel::kRolAdminComercio))),
                  relojProvider.overrideWithValue(reloj()),
                  ventasEstadisticasProvider.overrideWithValue(AsyncValue<VentasEstadisticasModel>::loading()),
                  cajaControllerProvider.overrideWithValue(Caja::loading()),
                  dosisPendientesProvider(DosisPendientesModel::kPorVencer)
                      .overrideWithValue(AsyncValue<DosisPendientesModel>::loading()),
                  notificacionesProvider.overrideWithValue(AsyncValue<NotificacionesModel>::loading())});
    // The same page helper as the other two, so the loading state can be compared with them at
    // equal margins.
    return pagina(ventana);
}
