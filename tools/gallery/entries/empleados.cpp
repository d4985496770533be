// The staff pages with fixture data: the list with owners, employees, commissions and a suspension, its
// empty and failed pages, the commission dialog, the new-employee form, the permissions page and the
// commission report.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/async/lanzar.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "providers/empleados_providers.h"
#include "screens/empleados/comisiones_screen.h"
#include "screens/empleados/empleado_form_screen.h"
#include "screens/empleados/empleado_permisos_screen.h"
#include "screens/empleados/empleados_list_screen.h"
#include "sesion/auth_controller.h"
#include "sesion/auth_providers.h"

#include <stdexcept>

namespace {

using gallery::duena;
using Lista = AsyncValue<QList<EmpleadoModel>>;
using Reporte = AsyncValue<ComisionesReporteModel>;

// Defaults give an active employee without commission or extra permissions, so a call names only
// what differs. An empty commission means none is set, which is not the same as 0.
EmpleadoModel empleado(const char* id, const char* nombre, const char* email, const char* rol,
                       std::optional<qint64> comision = std::nullopt, bool activo = true,
                       QList<QString> permisos = {}) {
    EmpleadoModel e;
    e.id = QString::fromUtf8(id);
    e.name = QString::fromUtf8(nombre);
    e.email = QString::fromUtf8(email);
    e.roles = {QString::fromUtf8(rol)};
    e.comisionPorcentaje = comision;
    e.status = activo ? EstadoEmpleado::active : EstadoEmpleado::suspended;
    e.permissions = std::move(permisos);
    return e;
}

// Each row covers a different case: an owner without commission, an admin_comercio with 5, a
// cajero with 10, a cajero with no commission but two permissions, and a suspended one who still
// has a commission of 8.
QList<EmpleadoModel> plantel() {
    return {empleado("u-1", "María José Gómez", "mariajose@veterinariasur.com.ar", "admin_comercio"),
            empleado("u-2", "Tomás Gil", "tomas.gil@veterinariasur.com.ar", "admin_comercio", 5),
            empleado("u-3", "Lucía Ferreyra", "lucia.ferreyra@veterinariasur.com.ar", "cajero", 10),
            empleado("u-4", "Dr. Martín Acosta", "martin.acosta@veterinariasur.com.ar", "cajero", std::nullopt, true,
                     {"ver_historia_clinica", "modificar_clientes"}),
            empleado("u-5", "Sofía Benítez", "sofia.benitez@gmail.com", "cajero", 8, false)};
}

ComisionEmpleadoModel fila(const char* nombre, std::optional<qint64> porcentaje, qint64 ventas, qint64 total) {
    ComisionEmpleadoModel f;
    f.name = QString::fromUtf8(nombre);
    f.comisionPorcentaje = porcentaje;
    f.cantidadVentas = ventas;
    f.totalVendido = total;
    // Multiplies before dividing, because 5 / 100 in integers would be 0. The division drops the
    // fraction: 123456 at 10 gives 1234560 / 100 = 12345. Without a percentage the result is 0 and
    // the empty optional is not read.
    f.comisionCalculada = porcentaje ? total * *porcentaje / 100 : 0;
    return f;
}

// Puts fixed values in place of the session, the clock, the staff list and the report. The entries
// call it before they build their screen. Those that do not show the report leave it in the
// loading state.
void contenedor(QWidget* ventana, Lista lista, Reporte reporte = Reporte::loading()) {
    // Static because the shared_ptr below has a deleter that does nothing and so does not keep the
    // clock alive. A local clock would be gone when this function returns, while the provider
    // still pointed to it.
    static FakeClock reloj(QDateTime(QDate(2025, 3, 10), QTime(15, 0), Qt::UTC));
    new gallery::ContenedorDeEntrada(ventana,
                                     {authControllerProvider.overrideWithValue(Sesion::data(duena())),
                                      relojProvider.overrideWithValue(std::shared_ptr<Clock>(&reloj, [](Clock*) {})),
                                      empleadosListProvider.overrideWithValue(std::move(lista)),
                                      comisionesReporteProvider.overrideWithValue(std::move(reporte))});
}

}  // namespace

GALLERY_ENTRY("empleados-lista", ventana) {
    contenedor(ventana, Lista::data(plantel()));
    return new EmpleadosListScreen();
}

GALLERY_ENTRY("empleados-vacia", ventana) {
    // A loaded list with no elements, as opposed to one that is still loading or has failed.
    contenedor(ventana, Lista::data({}));
    return new EmpleadosListScreen();
}

GALLERY_ENTRY("empleados-error", ventana) {
    contenedor(ventana,
               Lista::error(std::make_exception_ptr(std::runtime_error("Se cortó la conexión con el servidor."))));
    return new EmpleadosListScreen();
}

GALLERY_ENTRY("empleados-dialogo-comision", ventana) {
    contenedor(ventana, Lista::data(plantel()));
    // The entry does not wait for the dialog's answer: it starts the dialog and goes on to return
    // the list that lies under it.
    lanzar(DialogHost::of(ventana)->mostrar(EmpleadoTile::dialogoDeComision(10)), QStringLiteral("galería"));
    return new EmpleadosListScreen();
}

GALLERY_ENTRY("empleado-form", ventana) {
    contenedor(ventana, Lista::data(plantel()));
    auto* f = new EmpleadoFormScreen();
    // Only the name and the email are filled in; the other fields keep what the form starts with.
    f->nombre()->setText(QStringLiteral("Valentina Ruiz"));
    f->email()->setText(QStringLiteral("valentina.ruiz@veterinariasur.com.ar"));
    return f;
}

GALLERY_ENTRY("empleado-permisos", ventana) {
    contenedor(ventana, Lista::data(plantel()));
    // Built apart from plantel(), whose u-3 has no permissions. This copy keeps the same id, name,
    // email and commission and adds three permissions, so that the page has some granted.
    return new EmpleadoPermisosScreen(empleado("u-3", "Lucía Ferreyra", "lucia.ferreyra@veterinariasur.com.ar",
                                               "cajero", 10, true,
                                               {"ingresar_ventas", "consultar_ventas", "abrir_caja"}));
}

GALLERY_ENTRY("comisiones-reporte", ventana) {
    ComisionesReporteModel r;
    // Four results of fila(): 5 % of 18950000 is 947500; 10 % of 123456 is cut to 12345; sales
    // without a percentage give 0; and a percentage with no sales gives 0 too.
    r.empleados = {fila("Tomás Gil", 5, 14, 18950000), fila("Lucía Ferreyra", 10, 1, 123456),
                   fila("Dr. Martín Acosta", std::nullopt, 6, 4210000), fila("Sofía Benítez", 8, 0, 0)};
    contenedor(ventana, Lista::data(plantel()), Reporte::data(r));
    return new ComisionesScreen();
}

GALLERY_ENTRY("comisiones-vacio", ventana) {
    // The empty report is passed explicitly as data. Leaving the argument out would give the
    // loading state instead.
    contenedor(ventana, Lista::data(plantel()), Reporte::data(ComisionesReporteModel{}));
    return new ComisionesScreen();
}
