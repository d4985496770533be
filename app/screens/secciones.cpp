#include "screens/secciones.h"

#include "core/theme/app_colors.h"

#include "screens/articulos/articulos_list_screen.h"
#include "screens/caja/caja_screen.h"
#include "screens/clientes/clientes_list_screen.h"
#include "screens/compras/compras_list_screen.h"
#include "screens/empleados/empleados_list_screen.h"
#include "screens/notas_credito/notas_credito_list_screen.h"
#include "screens/perfil/perfil_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "screens/proveedores/proveedores_list_screen.h"
#include "screens/remitos/remitos_list_screen.h"
#include "screens/reportes/reportes_screen.h"
#include "screens/ventas/ventas_list_screen.h"
#include "screens/veterinaria/pacientes_screen.h"
#include "screens/veterinaria/vacunas_screen.h"

namespace {

template <typename Pagina>
std::function<QWidget*()> pagina() {
    return [] { return new Pagina; };
}

}  // namespace

QList<AppSectionEntry> buildAppSections(const std::optional<UserModel>& user) {
    const auto permiso = [&user](const char* clave) { return user && user->hasPermission(QString::fromLatin1(clave)); };
    const bool duenio = user && user->hasRole(QStringLiteral("admin_comercio"));
    return {
        {pagina<PosScreen>(), AppColors::primary, QStringLiteral("point_of_sale"), QStringLiteral("Nueva Venta"),
         AppSection::nuevaVenta, permiso("ingresar_ventas")},
        {pagina<PacientesScreen>(), AppColors::seccionPacientes, QStringLiteral("pets"), QStringLiteral("Pacientes"),
         AppSection::pacientes, true},
        {pagina<VacunasScreen>(), AppColors::seccionVacunas, QStringLiteral("vaccines"), QStringLiteral("Vacunas"),
         AppSection::vacunas, permiso("ver_historia_clinica")},
        {pagina<ArticulosListScreen>(), AppColors::seccionArticulos, QStringLiteral("inventory_2"), QStringLiteral("Artículos"),
         AppSection::articulos, true},
        {pagina<ClientesListScreen>(), AppColors::seccionPacientes, QStringLiteral("groups"), QStringLiteral("Clientes"),
         AppSection::clientes, true},
        {pagina<VentasListScreen>(), AppColors::ventas, QStringLiteral("receipt_long"), QStringLiteral("Ventas"),
         AppSection::ventas, permiso("consultar_ventas")},
        // The icon font has no outlined variants: the register shares the terminal glyph in its own colour.
        {pagina<CajaScreen>(), AppColors::seccionCaja, QStringLiteral("point_of_sale"), QStringLiteral("Caja"), AppSection::caja,
         true},
        {pagina<PerfilScreen>(), AppColors::seccionPerfil, QStringLiteral("person"), QStringLiteral("Perfil"), AppSection::perfil,
         duenio},
        {pagina<EmpleadosListScreen>(), AppColors::seccionEmpleados, QStringLiteral("badge"), QStringLiteral("Empleados"),
         AppSection::empleados, duenio},
        {pagina<ProveedoresListScreen>(), AppColors::seccionProveedores, QStringLiteral("local_shipping"), QStringLiteral("Proveedores"),
         AppSection::proveedores, true},
        {pagina<ComprasListScreen>(), AppColors::seccionCompras, QStringLiteral("shopping_cart"), QStringLiteral("Compras"),
         AppSection::compras, permiso("ingresar_compras")},
        {pagina<ReportesScreen>(), AppColors::seccionReportes, QStringLiteral("bar_chart"), QStringLiteral("Reportes"),
         AppSection::reportes, permiso("ver_reportes")},
        {pagina<PresupuestosListScreen>(), AppColors::seccionPresupuestos, QStringLiteral("request_quote"), QStringLiteral("Presupuestos"),
         AppSection::presupuestos, permiso("consultar_ventas")},
        {pagina<RemitosListScreen>(), AppColors::seccionRemitos, QStringLiteral("local_shipping"), QStringLiteral("Remitos"),
         AppSection::remitos, permiso("consultar_ventas")},
        {pagina<NotasCreditoListScreen>(), AppColors::seccionNotasCredito, QStringLiteral("assignment_return"),
         QStringLiteral("Notas de crédito"), AppSection::notasCredito, permiso("consultar_ventas")},
    };
}

QList<AppSectionEntry> seccionesDeAcceso(const QList<AppSectionEntry>& entradas) {
    QList<AppSectionEntry> resultado;
    for (const auto& e : entradas)
        if (e.section != AppSection::nuevaVenta) resultado.append(e);
    return resultado;
}
