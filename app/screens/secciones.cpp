/*
 * Turns a destination value into a new page and decides which sections a user sees. crearPagina
 * visits the variant, the visitor picks the overload for the kind held, and the two enum kinds go
 * on to a switch with one case per page. abrir adds the push on the navigator. Apart from that,
 * buildAppSections computes the section table from the user alone and seccionesDeAcceso filters
 * it; neither creates a page.
 */
#include "screens/secciones.h"

#include "core/theme/app_theme.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/pagina_pendiente.h"
#include "sesion/usuario_actual.h"

#include "screens/arca/arca_screen.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/caja/caja_screen.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/clientes/clientes_list_screen.h"
#include "screens/compras/compra_detail_screen.h"
#include "screens/compras/compras_list_screen.h"
#include "screens/dispositivos/dispositivos_list_screen.h"
#include "screens/empleados/empleados_list_screen.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/notas_credito/nota_credito_form_screen.h"
#include "screens/notas_credito/notas_credito_list_screen.h"
#include "screens/notificaciones/notificaciones_screen.h"
#include "screens/notificaciones/stock_faltante_screen.h"
#include "screens/perfil/perfil_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "screens/proveedores/proveedores_list_screen.h"
#include "screens/register/register_screen.h"
#include "screens/remitos/remitos_list_screen.h"
#include "screens/reportes/reportes_screen.h"
#include "screens/ventas/point_cobros_screen.h"
#include "screens/ventas/venta_detail_screen.h"
#include "screens/ventas/ventas_list_screen.h"
#include "screens/veterinaria/dueno_screen.h"
#include "screens/veterinaria/mascota_screen.h"
#include "screens/veterinaria/pacientes_screen.h"
#include "screens/veterinaria/vacunas_screen.h"

#include <QtGlobal>

using C = AppTheme::Color;

namespace {

// A new AppSection needs a case here as well as an entry in buildAppSections: the entry only
// describes the section, this switch gives it a page.
QWidget* paginaDeSeccion(AppSection seccion) {
    // The cases cover the whole enum and there is no default, so a compiler that checks enum
    // switches can report a missing one.
    switch (seccion) {
    case AppSection::nuevaVenta:
        return new PosScreen;
    case AppSection::pacientes:
        return new PacientesScreen;
    case AppSection::vacunas:
        return new VacunasScreen;
    case AppSection::articulos:
        return new ArticulosListScreen;
    case AppSection::clientes:
        return new ClientesListScreen;
    case AppSection::ventas:
        return new VentasListScreen;
    case AppSection::caja:
        return new CajaScreen;
    case AppSection::perfil:
        return new PerfilScreen;
    case AppSection::empleados:
        return new EmpleadosListScreen;
    case AppSection::proveedores:
        return new ProveedoresListScreen;
    case AppSection::compras:
        return new ComprasListScreen;
    case AppSection::reportes:
        return new ReportesScreen;
    case AppSection::presupuestos:
        return new PresupuestosListScreen;
    case AppSection::remitos:
        return new RemitosListScreen;
    case AppSection::notasCredito:
        return new NotasCreditoListScreen;
    }
    // Promises the compiler that no value gets this far. An enumerator without a case would break
    // that promise: an assert in a debug build, undefined behaviour in a release one.
    Q_UNREACHABLE();
    return nullptr;
}

// Same contract as paginaDeSeccion, for the pages that have no entry in the section table: each
// enumerator must have its case before Q_UNREACHABLE.
QWidget* paginaDePantalla(Pantalla pantalla) {
    switch (pantalla) {
    case Pantalla::inicio:
        return new HomeScreen;
    case Pantalla::ingreso:
        return new LoginScreen;
    case Pantalla::registro:
        return new RegisterScreen;
    case Pantalla::notificaciones:
        return new NotificacionesScreen;
    case Pantalla::stockFaltante:
        return new StockFaltanteScreen;
    case Pantalla::cobrosPoint:
        return new PointCobrosScreen;
    case Pantalla::dispositivos:
        return new DispositivosListScreen;
    case Pantalla::arca:
        return new ArcaScreen;
    }
    Q_UNREACHABLE();
    return nullptr;
}

// One overload per kind of destination, for std::visit.
struct ConstructorDeDestino {
    // std::visit needs a match for each alternative of Destino, so a new kind of destination
    // without an overload here does not compile, unlike a forgotten enumerator in the switches
    // above.
    QWidget* operator()(AppSection s) const { return paginaDeSeccion(s); }
    QWidget* operator()(Pantalla p) const { return paginaDePantalla(p); }
    QWidget* operator()(const DetalleDeVenta& d) const { return new VentaDetailScreen(d.ventaId); }
    QWidget* operator()(const DetalleDeArticulo& d) const { return new ArticuloDetailScreen(d.articuloId); }
    // NotaDeCredito holds a reference, so the sale must still exist when the destination is
    // visited. That reference also makes Destino impossible to assign; build a new value instead
    // of reusing a variable.
    QWidget* operator()(const NotaDeCredito& n) const { return new NotaCreditoFormScreen(n.venta); }
    QWidget* operator()(const DetalleDeCompra& d) const { return new CompraDetailScreen(d.compraId); }
    QWidget* operator()(const DetalleDeCliente& d) const { return new ClienteDetailScreen(d.clienteId); }
    QWidget* operator()(const FichaDeMascota& f) const { return new MascotaScreen(f.mascotaId); }
    QWidget* operator()(const FichaDeDueno& f) const { return new DuenoScreen(f.duenoId); }
};

}  // namespace

// Callers may pass a bare AppSection or Pantalla, or one of the structs: each converts to Destino
// on the way in. The page has no parent yet, so the caller must place it or delete it.
QWidget* crearPagina(const Destino& destino) { return std::visit(ConstructorDeDestino{}, destino); }

void abrir(const QWidget* desde, const Destino& destino) {
    // The page is created inside the branch because it has no parent: built before the check, it
    // would be left without an owner when there is no navigator.
    if (AppNavigator* nav = AppNavigator::of(desde)) abrir_pagina::empujar(nav, crearPagina(destino));
}

// A null page gives false, as qobject_cast returns null for it; a class derived from LoginScreen
// would count as the sign-in page too.
bool esPaginaDeIngreso(const QWidget* pagina) { return qobject_cast<const LoginScreen*>(pagina) != nullptr; }

QList<AppSectionEntry> buildAppSections(const std::optional<UserModel>& user) {
    // Without a user the test stops before hasRole, so the entries that depend on it are hidden.
    const bool duenio = user && user->hasRole(UserModel::kRolAdminComercio);
    // Entries are never left out, only marked: the list has the same length and order for every
    // user, and readers must look at `visible`. Five are fixed to true, two follow the admin role
    // and the rest follow a permission. consultarVentas alone governs four of them (sales, quotes,
    // delivery notes and credit notes), so a change to it moves all four together. Icons and
    // colours repeat between entries; `section` is what identifies one.
    return {
        {C::primario, QStringLiteral("point_of_sale"), QStringLiteral("Nueva Venta"), AppSection::nuevaVenta,
         puede(user, Permiso::ingresarVentas)},
        {C::seccionPacientes, QStringLiteral("pets"), QStringLiteral("Pacientes"), AppSection::pacientes, true},
        {C::seccionVacunas, QStringLiteral("vaccines"), QStringLiteral("Vacunas"), AppSection::vacunas,
         puede(user, Permiso::verHistoriaClinica)},
        {C::seccionArticulos, QStringLiteral("inventory_2"), QStringLiteral("Artículos"), AppSection::articulos, true},
        {C::seccionPacientes, QStringLiteral("groups"), QStringLiteral("Clientes"), AppSection::clientes, true},
        {C::ventas, QStringLiteral("receipt_long"), QStringLiteral("Ventas"), AppSection::ventas,
         puede(user, Permiso::consultarVentas)},
        // The icon font has no outlined variants: the register shares the terminal glyph in its own colour.
        {C::seccionCaja, QStringLiteral("point_of_sale"), QStringLiteral("Caja"), AppSection::caja, true},
        {C::seccionPerfil, QStringLiteral("person"), QStringLiteral("Perfil"), AppSection::perfil, duenio},
        {C::seccionEmpleados, QStringLiteral("badge"), QStringLiteral("Empleados"), AppSection::empleados, duenio},
        {C::seccionProveedores, QStringLiteral("local_shipping"), QStringLiteral("Proveedores"),
         AppSection::proveedores, true},
        {C::seccionCompras, QStringLiteral("shopping_cart"), QStringLiteral("Compras"), AppSection::compras,
         puede(user, Permiso::ingresarCompras)},
        {C::seccionReportes, QStringLiteral("bar_chart"), QStringLiteral("Reportes"), AppSection::reportes,
         puede(user, Permiso::verReportes)},
        {C::seccionPresupuestos, QStringLiteral("request_quote"), QStringLiteral("Presupuestos"),
         AppSection::presupuestos, puede(user, Permiso::consultarVentas)},
        {C::seccionRemitos, QStringLiteral("local_shipping"), QStringLiteral("Remitos"), AppSection::remitos,
         puede(user, Permiso::consultarVentas)},
        {C::seccionNotasCredito, QStringLiteral("assignment_return"), QStringLiteral("Notas de crédito"),
         AppSection::notasCredito, puede(user, Permiso::consultarVentas)},
    };
}

// Compares the section and not the position, so reordering the table does not affect it. Hidden
// entries pass through with their flag unchanged: the full table of fifteen gives fourteen,
// visible or not.
QList<AppSectionEntry> seccionesDeAcceso(const QList<AppSectionEntry>& entradas) {
    QList<AppSectionEntry> resultado;
    for (const auto& e : entradas)
        if (e.section != AppSection::nuevaVenta) resultado.append(e);
    return resultado;
}
