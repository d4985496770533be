// The devices list (open and closed registers, a deactivated device, one without a name, the remote-close
// confirmation) and the monthly sales reports (a month of rows, an empty month, loading and failure).
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/platform/fakes/fake_clock.h"
#include "core/state/state.h"
#include "providers/dispositivos_providers.h"
#include "providers/reportes_providers.h"
#include "screens/dispositivos/dispositivos_list_screen.h"
#include "screens/reportes/reportes_screen.h"
#include "sesion/auth_controller.h"
#include "sesion/auth_providers.h"

#include <memory>
#include <stdexcept>

namespace {

using gallery::duena;
using Dispositivos = AsyncValue<QList<DispositivoModel>>;
using Filas = AsyncValue<QList<ReporteFilaModel>>;

// Local time, so that the hour written is the hour shown whatever the zone of the machine: 19:40
// stays 19:40. The year is fixed at 2025.
QDateTime local(int mes, int dia, int hora, int minuto) {
    return QDateTime(QDate(2025, mes, dia), QTime(hora, minuto), Qt::LocalTime);
}

QList<DispositivoModel> dispositivos() {
    QList<DispositivoModel> lista;
    // Appends to `lista` by reference. `activo` and `caja` are independent, so a device can be
    // deactivated and still have an open register.
    auto agregar = [&](const char* id, std::optional<QString> nombre, QDateTime ultima, bool activo, bool caja) {
        DispositivoModel d;
        d.id = QString::fromLatin1(id);
        d.nombre = std::move(nombre);
        d.primeraVezAt = local(1, 5, 9, 0);
        d.ultimaVezAt = ultima;
        // There is no separate flag: having a deactivation date is what marks the device as
        // inactive.
        if (!activo) d.desactivadoAt = local(3, 2, 18, 0);
        d.tieneCajaAbierta = caja;
        // The flag and the summary are set together, so a device never claims an open register
        // without its figures.
        if (caja) {
            CajaResumenModel r;
            r.montoInicial = 2000000;
            r.ventas = 9820000;
            // Opening amount plus sales: 2000000 + 9820000 = 11820000. Nothing adds them up here,
            // so change the three together.
            r.totalEfectivo = 11820000;
            d.cajaAbierta = CajaAbiertaDispositivoModel{local(3, 7, 8, 5), r};
        }
        lista << d;
    };
    agregar("d-1", QStringLiteral("Mostrador 1"), local(3, 10, 19, 40), true, true);
    agregar("d-2", QStringLiteral("Mostrador 2"), local(3, 10, 12, 15), true, false);
    agregar("d-3", QStringLiteral("Consultorio"), local(2, 27, 17, 30), false, false);
    // The device without a name, which is also inactive with an open register; the row must find
    // another way to identify it.
    agregar("d-4", std::nullopt, local(3, 7, 8, 5), false, true);
    // A long name, to see how the row deals with it.
    agregar("d-5", QStringLiteral("Notebook de la dueña — sucursal Centro"), local(3, 9, 21, 0), true, false);
    return lista;
}

// Takes the whole asynchronous value, so the same function serves the loaded, loading and failed
// entries.
void contenedorDispositivos(QWidget* ventana, Dispositivos valor) {
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(Sesion::data(duena())),
                                               dispositivosListProvider.overrideWithValue(std::move(valor))});
}

// A fixed "now" for the month row: March 2025.
FakeClock& reloj() {
    // Static because the container gets a pointer to it with a deleter that does nothing: the
    // clock must outlive each container that uses it. Mid-month at 15:00 UTC is March in every
    // time zone.
    static FakeClock r{QDateTime(QDate(2025, 3, 18), QTime(15, 0), Qt::UTC)};
    return r;
}

void contenedorReportes(QWidget* ventana, Filas valor, TipoReporte tipo = TipoReporte::rubro) {
    new gallery::ContenedorDeEntrada(ventana,
                                     {authControllerProvider.overrideWithValue(Sesion::data(duena())),
                                      relojProvider.overrideWithValue(std::shared_ptr<Clock>(&reloj(), [](Clock*) {})),
                                      reporteDataProvider.overrideWithValue(std::move(valor))});
    // The report type is state that the page can change, so it is set through its notifier instead
    // of being overridden. This needs the container created just above to be the current one.
    ProviderContainer::current().read(reporteTipoProvider.notifier()).setState(tipo);
}

// No profit is different from a profit of 0: nullopt says that it isn't known. The label is read
// as UTF-8 because of the accents.
ReporteFilaModel fila(const char* etiqueta, qint64 cantidad, qint64 total, std::optional<qint64> ganancia) {
    ReporteFilaModel f;
    f.etiqueta = QString::fromUtf8(etiqueta);
    f.cantidad = cantidad;
    f.totalVendido = total;
    f.ganancia = ganancia;
    return f;
}

}  // namespace

GALLERY_ENTRY("dispositivos-lista", ventana) {
    contenedorDispositivos(ventana, Dispositivos::data(dispositivos()));
    return new DispositivosListScreen();
}

GALLERY_ENTRY("dispositivos-vacia", ventana) {
    // A loaded list with no elements, which is not the same as loading.
    contenedorDispositivos(ventana, Dispositivos::data({}));
    return new DispositivosListScreen();
}

GALLERY_ENTRY("dispositivos-cargando", ventana) {
    // The value is fixed and nothing completes it, so the page stays in this state.
    contenedorDispositivos(ventana, Dispositivos::loading());
    return new DispositivosListScreen();
}

GALLERY_ENTRY("dispositivos-error", ventana) {
    // The error travels as an exception_ptr, made without throwing anything; the screen receives
    // it as a failed load would deliver it.
    contenedorDispositivos(
        ventana,
        Dispositivos::error(std::make_exception_ptr(std::runtime_error("No se pudo conectar con el servidor."))));
    return new DispositivosListScreen();
}

GALLERY_ENTRY("dispositivos-confirmar-cierre", ventana) {
    contenedorDispositivos(ventana, Dispositivos::data(dispositivos()));
    auto* pantalla = new DispositivosListScreen();
    // The confirmation of the first row, as its "Cerrar caja" opens it once the page is shown.
    QMetaObject::invokeMethod(
        pantalla,
        [pantalla] {
            // The rows may not exist, and then nothing opens. The first one is d-1, which has an
            // open register; keep it first in dispositivos() for this entry to make sense.
            if (!pantalla->filas().isEmpty()) pantalla->filas()[0]->cerrarCaja();
        },
        Qt::QueuedConnection);
    return pantalla;
}

GALLERY_ENTRY("reportes-mes", ventana) {
    // Covers the cases of the profit column: ordinary, unknown, equal to the total (7000000) and a
    // loss (-15000). The quantity of 1 and the total of 99 are the small extremes.
    contenedorReportes(ventana, Filas::data({
                                    fila("Alimentos balanceados", 48, 61234500, 15308600),
                                    fila("Antiparasitarios", 21, 8450000, 2112500),
                                    fila("Accesorios", 1, 1250000, std::nullopt),
                                    fila("Consultas", 35, 7000000, 7000000),
                                    fila("Vacunas", 12, 4320000, -15000),
                                    fila("Sin rubro", 3, 99, std::nullopt),
                                }));
    return new ReportesScreen();
}

GALLERY_ENTRY("reportes-por-vendedor", ventana) {
    // The same screen with the other report type, so the labels are sellers instead of categories.
    contenedorReportes(
        ventana,
        Filas::data({fila("María José Gómez", 64, 48210000, 12050000), fila("Luis Pérez", 57, 33775500, 8443800)}),
        TipoReporte::vendedor);
    return new ReportesScreen();
}

GALLERY_ENTRY("reportes-vacio", ventana) {
    // A month that loaded without rows; the type stays at its default, rubro.
    contenedorReportes(ventana, Filas::data({}));
    return new ReportesScreen();
}

GALLERY_ENTRY("reportes-cargando", ventana) {
    contenedorReportes(ventana, Filas::loading());
    return new ReportesScreen();
}

GALLERY_ENTRY("reportes-error", ventana) {
    contenedorReportes(
        ventana, Filas::error(std::make_exception_ptr(std::runtime_error("No se pudo conectar con el servidor."))));
    return new ReportesScreen();
}
