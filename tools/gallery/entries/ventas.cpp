// The sales pages with fixture data: the overview on a month of sales (and with its panels failed or
// empty), and the Point charges, all of them and those without a sale.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/platform/fakes/fake_clock.h"
#include "core/state/state.h"
#include "providers/base/plataforma_providers.h"
#include "providers/ventas_providers.h"
#include "screens/ventas/fila_de_chips.h"
#include "screens/ventas/point_cobros_screen.h"
#include "screens/ventas/ventas_list_screen.h"
#include "sesion/auth_controller.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>
#include <stdexcept>

namespace {

using gallery::duena;

// Mid-March 2025, machine time.
QDateTime ahora() { return QDateTime(QDate(2025, 3, 14), QTime(18, 40), Qt::LocalTime); }

// The total is passed in, not added up, so each caller keeps it equal to the six payment figures:
// for today 9820000 + 11250050 + 800000 + 4115000 + 2450000 = 28435050, with point left at 0. The
// sinVenta amount stays outside that sum. All the arguments have the same type, so two swapped
// figures would compile without a word.
VentaResumenPeriodo periodo(qint64 total, qint64 cantidad, qint64 efectivo, qint64 tarjeta, qint64 ctaCte,
                            qint64 transferencia = 0, qint64 mpDirecto = 0, qint64 point = 0, qint64 sinVenta = 0,
                            qint64 sinVentaCantidad = 0) {
    VentaResumenPeriodo p;
    p.total = total;
    p.cantidad = cantidad;
    p.efectivo = efectivo;
    p.tarjeta = tarjeta;
    p.cuentaCorriente = ctaCte;
    p.transferencia = transferencia;
    p.mercadoPagoDirecto = mpDirecto;
    p.mercadoPago = point;
    p.mercadoPagoSinRegistrar = sinVenta;
    p.mercadoPagoSinRegistrarCantidad = sinVentaCantidad;
    return p;
}

VentasEstadisticasModel estadisticas() {
    VentasEstadisticasModel e;
    e.hoy = periodo(28435050, 37, 9820000, 11250050, 800000, 4115000, 2450000);
    e.semana = periodo(98012000, 121, 31000000, 40012000, 2000000, 15000000, 6000000, 4000000);
    // Total and count repeat the March 2025 row of meses(), so the panel and the chart tell the
    // same story; change both together. The 350000 without a sale is not part of the total.
    e.mes = periodo(312450075, 402, 101000000, 130450075, 6000000, 45000000, 18000000, 12000000, 350000, 2);
    e.anio = periodo(845120000, 1133, 280000000, 350120000, 15000000, 120000000, 48000000, 32000000, 1250000, 6);
    return e;
}

QList<ProductoMasVendidoModel> ranking() {
    // Sorted by units sold, not by money: the fourth row brings in 1750000, more than the 1525000
    // of the second.
    const std::tuple<const char*, qint64, qint64> filas[] = {
        {"Alimento balanceado perro adulto 15 kg", 84, 4998000},
        {"Pipeta antipulgas gato 4-8 kg", 61, 1525000},
        {"Arena sanitaria aglomerante 10 kg", 47, 893000},
        {"Vacuna séxtuple canina", 35, 1750000},
        {"Snack dental mediano x7", 29, 246500},
        {"Collar isabelino talle M", 12, 144000},
    };
    QList<ProductoMasVendidoModel> r;
    int i = 0;
    for (const auto& [descripcion, cantidad, total] : filas) {
        r << ProductoMasVendidoModel{QStringLiteral("a-%1").arg(++i), QString::fromUtf8(descripcion), cantidad, total};
    }
    return r;
}

// Seven sales, newest first, placed by minutes before ahora(): 5 minutes gives 18:35 and 180 gives
// 15:40. Sales 1041 and 1039 match the charges c-9 and c-8 of cobros() in amount, minutes and
// number, and 1039 is voided in both.
PaginatedResponse<VentaModel> ventas() {
    struct Fila {
        qint64 numero;
        qint64 total;
        const char* formaPago;
        int minutosAntes;
        bool point;
        bool anulada;
    };
    const Fila filas[] = {
        {1042, 1850000, "efectivo", 5, false, false},        {1041, 4998000, "tarjeta", 22, true, false},
        {1040, 325050, "transferencia", 41, false, false},   {1039, 1275000, "tarjeta", 63, true, true},
        {1038, 89000, "cuenta_corriente", 90, false, false}, {1037, 2410000, "mercado_pago", 131, false, false},
        {1036, 640000, "efectivo", 180, false, false}};
    QList<VentaModel> r;
    for (const Fila& f : filas) {
        VentaModel v;
        v.id = QStringLiteral("v-%1").arg(f.numero);
        v.numero = f.numero;
        v.total = f.total;
        v.formaPago = QString::fromLatin1(f.formaPago);
        v.createdAt = ahora().addSecs(-60 * f.minutosAntes);
        v.cobradaConMercadoPago = f.point;
        // The other rows keep the state the model is constructed with.
        if (f.anulada) v.estado = VentaModel::kEstadoAnulada;
        r << v;
    }
    // Page 1 of 3, so the list has further pages although the fixture holds only these rows.
    return PaginatedResponse<VentaModel>(r, 1, 3);
}

// Oldest first and across a change of year, ending in the month of ahora(). The entry without data
// relies on that order when it takes the last row as the current month.
QList<EstadisticaMensualModel> meses() {
    return {{2024, 10, 241230000, 310}, {2024, 11, 263410050, 335}, {2024, 12, 398120000, 471},
            {2025, 1, 221000000, 290},  {2025, 2, 245120000, 318},  {2025, 3, 312450075, 402}};
}

// Returns a new vector each time, so an entry can append its own overrides without touching those
// of another.
std::vector<Override> sesionYReloj() {
    return {authControllerProvider.overrideWithValue(Sesion::data(duena())),
            relojProvider.overrideWithValue(std::shared_ptr<Clock>(std::make_shared<FakeClock>(ahora())))};
}

// Makes the exception without throwing it, ready to be stored in an AsyncValue as its error.
std::exception_ptr falla() { return std::make_exception_ptr(std::runtime_error("sin conexión")); }

// ---- Point charges --------------------------------------------------------------------------------

PointCobroModel cobro(const char* id, qint64 monto, const char* estado, int minutosAntes,
                      std::optional<qint64> venta = std::nullopt, bool anulada = false, const char* pago = nullptr) {
    PointCobroModel c;
    c.id = QString::fromLatin1(id);
    c.monto = monto;
    c.estado = QString::fromLatin1(estado);
    c.terminalId = QStringLiteral("PAX-A910-001");
    c.createdAt = ahora().addSecs(-60 * minutosAntes);
    c.usuarioNombre = QStringLiteral("Luis Pérez");
    // The id and the number of the sale are set together or not at all, and anulada counts only
    // with a sale. The filter in fuente() takes an empty ventaId to mean a charge without a sale.
    if (venta) {
        c.ventaId = QStringLiteral("v-%1").arg(*venta);
        c.ventaNumero = venta;
        c.ventaAnulada = anulada;
    }
    if (pago) c.mpPaymentId = QString::fromLatin1(pago);
    return c;
}

// Covers five states, with and without a sale. The filter for charges without a sale keeps c-7,
// c-6, c-5 and c-3; asking for "aprobado" as well leaves only c-7.
QList<PointCobroModel> cobros() {
    return {cobro("c-9", 4998000, "aprobado", 22, 1041, false, "98765432101"),
            cobro("c-8", 1275000, "aprobado", 63, 1039, true, "98765432007"),
            cobro("c-7", 350000, "aprobado", 95, std::nullopt, false, "98765431900"),
            cobro("c-6", 1200000, "rechazado", 140),
            cobro("c-5", 780000, "cancelado", 200),
            cobro("c-4", 215000, "devuelto", 260, 1020, false, "98765431420"),
            cobro("c-3", 99000, "esperando", 300)};
}

// Pages of the fixture charges: all of them over two pages, or those of one filter.
ListarCobrosPoint fuente() {
    // The lambda is a coroutine, so it captures nothing and takes its arguments by value: they
    // live in the coroutine's frame and stay valid even if the lambda itself is gone when the body
    // runs.
    return [](std::optional<QString> estado, qint64 pagina,
              bool sinVenta) -> QCoro::Task<PaginatedResponse<PointCobroModel>> {
        QList<PointCobroModel> r;
        for (const PointCobroModel& c : cobros())
            if ((!estado || c.estado == *estado) && (!sinVenta || !c.ventaId)) r << c;
        // The page number does not choose the rows: without a filter, pages 1 and 2 both bring the
        // same seven charges. With a filter the last page is the one asked for, so no more are
        // offered.
        co_return PaginatedResponse<PointCobroModel>(r, pagina, estado || sinVenta ? pagina : 2);
    };
}

// Used by the plain entry and by the scrolled one, so both show the same data. The container with
// the overrides is created before the screen that reads them.
QWidget* resumenDelMes(QWidget* ventana) {
    auto o = sesionYReloj();
    o.push_back(ventasEstadisticasProvider.overrideWithValue(estadisticas()));
    o.push_back(productosMasVendidosProvider.overrideWithValue(ranking()));
    o.push_back(ventasListProvider.overrideWithValue(ventas()));
    o.push_back(ventasEstadisticasMensualesProvider.overrideWithValue(meses()));
    new gallery::ContenedorDeEntrada(ventana, std::move(o));
    return new VentasListScreen();
}

// The single column scrolled to its end: the sales list and the chart.
const gallery::Registro kResumenAbajo(gallery::GalleryEntry{
    QStringLiteral("ventas-resumen-abajo"), &resumenDelMes, [](QWidget* pagina) {
        auto* columna = pagina->findChild<QScrollArea*>(QStringLiteral("StackedLayout"));
        // Without the single column there is nothing to scroll, so the page counts as ready
        // instead of being waited for.
        if (!columna) return true;
        QScrollBar* barra = columna->verticalScrollBar();
        // Moved before answering. While the layout has not yet made the content taller than the
        // view the maximum is 0, and the check answers that the page is not ready.
        barra->setValue(barra->maximum());
        return barra->maximum() > 0;
    }});

}  // namespace

GALLERY_ENTRY("ventas-resumen", ventana) { return resumenDelMes(ventana); }

GALLERY_ENTRY("ventas-resumen-sin-datos", ventana) {
    auto o = sesionYReloj();
    // The panels differ on purpose in this entry: statistics and sales list carry an error, while
    // the ranking is a valid but empty list.
    o.push_back(ventasEstadisticasProvider.overrideWithValue(AsyncValue<VentasEstadisticasModel>::error(falla())));
    o.push_back(productosMasVendidosProvider.overrideWithValue(QList<ProductoMasVendidoModel>()));
    o.push_back(ventasListProvider.overrideWithValue(AsyncValue<PaginatedResponse<VentaModel>>::error(falla())));
    QList<EstadisticaMensualModel> enCero = meses();
    // Only the totals are cleared; the months and counts stay. With 125000 put back in the last
    // one, the chart has a single month above zero among six.
    for (EstadisticaMensualModel& m : enCero) m.total = 0;
    enCero.last().total = 125000;
    o.push_back(ventasEstadisticasMensualesProvider.overrideWithValue(enCero));
    new gallery::ContenedorDeEntrada(ventana, std::move(o));
    return new VentasListScreen();
}

GALLERY_ENTRY("ventas-resumen-cargando", ventana) {
    auto o = sesionYReloj();
    // A loading value set as an override does not resolve by itself, so the statistics and the
    // ranking stay in that state for as long as the entry is open. The sales list is empty and the
    // monthly chart has failed.
    o.push_back(ventasEstadisticasProvider.overrideWithValue(AsyncValue<VentasEstadisticasModel>::loading()));
    o.push_back(productosMasVendidosProvider.overrideWithValue(AsyncValue<QList<ProductoMasVendidoModel>>::loading()));
    o.push_back(ventasListProvider.overrideWithValue(PaginatedResponse<VentaModel>()));
    o.push_back(ventasEstadisticasMensualesProvider.overrideWithValue(
        AsyncValue<QList<EstadisticaMensualModel>>::error(falla())));
    new gallery::ContenedorDeEntrada(ventana, std::move(o));
    return new VentasListScreen();
}

GALLERY_ENTRY("cobros-point", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {listarCobrosPointProvider.overrideWithValue(fuente())});
    return new PointCobrosScreen();
}

GALLERY_ENTRY("cobros-point-sin-venta", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {listarCobrosPointProvider.overrideWithValue(fuente())});
    auto* p = new PointCobrosScreen();
    auto* chips = p->findChild<FilaDeChips*>();
    // Presses the last chip of the row, as a user would, instead of setting a filter. The charges
    // without a sale must stay the last chip, and the row must already exist when the constructor
    // returns.
    chips->chip(chips->cantidad() - 1)->click();
    return p;
}

GALLERY_ENTRY("cobros-point-vacio", ventana) {
    new gallery::ContenedorDeEntrada(
        ventana, {listarCobrosPointProvider.overrideWithValue(ListarCobrosPoint(
                     [](std::optional<QString>, qint64, bool) -> QCoro::Task<PaginatedResponse<PointCobroModel>> {
                         // Every load fails, whatever the page or filter, so the screen meets an
                         // error here and not an empty answer.
                         throw std::runtime_error("sin conexión");
                         // Never reached, but it is what makes the lambda a coroutine: the
                         // exception is then kept in the task and appears when it is awaited.
                         // Without this line it would be thrown straight out of the call.
                         co_return {};
                     }))});
    return new PointCobrosScreen();
}
