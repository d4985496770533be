// The models read from the backend's answers, over any JSON: each either reads a record or refuses it
// with FormatoInvalido.
#include "fuzz_comun.h"

#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/json/lectura.h"
#include "models/arca_configuracion_model.h"
#include "models/arca_estado.h"
#include "models/adjunto_model.h"
#include "models/aplicacion_model.h"
#include "models/arca_resultados.h"
#include "models/articulo_model.h"
#include "models/caja_model.h"
#include "models/caja_movimiento_model.h"
#include "models/caja_resumen_model.h"
#include "models/compra_model.h"
#include "models/cliente_cuenta_corriente_model.h"
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"
#include "models/comprobante_arca_model.h"
#include "models/consulta_model.h"
#include "models/dosis_pendiente_model.h"
#include "models/dueno_model.h"
#include "models/enlace_receta_model.h"
#include "models/faltante_model.h"
#include "models/info_version.h"
#include "models/mascota_model.h"
#include "models/medicacion_model.h"
#include "models/movimiento_stock_model.h"
#include "models/notificacion_model.h"
#include "models/presupuesto_model.h"
#include "models/producto_lookup_result.h"
#include "models/proveedor_cuenta_corriente_model.h"
#include "models/proveedor_model.h"
#include "models/remito_model.h"
#include "models/tenant_option.h"
#include "models/user_model.h"

namespace {

// Every reader meets the same value in a block of its own, so a refusal by one does not keep the
// next from running. The results are dropped: what counts is that neither the reading nor the
// calls made on a model that was read end in a crash or another exception.
void leerModelos(const Json& v) {
    fuzz::leyendo([&] {
        // The calls below run only when the record was read, and a FormatoInvalido thrown by them
        // would be swallowed as well.
        const UserModel u = UserModel::fromJson(v);
        (void)u.displayRole();
        (void)u.hasPermission(QStringLiteral("ingresar_ventas"));
    });
    fuzz::leyendo([&] { ArticuloModel::fromJson(v); });
    fuzz::leyendo([&] { CajaModel::fromJson(v).estaAbierta(); });
    fuzz::leyendo([&] { CajaMovimientoModel::fromJson(v); });
    fuzz::leyendo([&] { CajaResumenModel::fromJson(v); });
    fuzz::leyendo([&] { MovimientoStockModel::fromJson(v); });
    fuzz::leyendo([&] { ProductoLookupResult::fromJson(v).esArticuloPropio(); });
    fuzz::leyendo([&] { TenantOption::fromJson(v); });
    // The same record as above, now as the element of a list: here v itself has to be the list.
    fuzz::leyendo([&] { leer::lista(v, &TenantOption::fromJson); });
    // The page wrapper is a template that gets its element reader as an argument, so it is run
    // with several record types.
    fuzz::leyendo([&] { PaginatedResponse<ArticuloModel>::fromJson(v, &ArticuloModel::fromJson); });
    fuzz::leyendo([&] { PaginatedResponse<CajaModel>::fromJson(v, &CajaModel::fromJson); });
    fuzz::leyendo([&] { (void)CompraModel::fromJson(v).estaAnulada(); });
    fuzz::leyendo([&] { (void)RemitoModel::fromJson(v).estaVigente(); });
    fuzz::leyendo([&] { ProveedorModel::fromJson(v); });
    fuzz::leyendo([&] { ProveedorCuentaCorrienteModel::fromJson(v); });
    // With a key, the list is looked up in that member of v instead of being v itself.
    fuzz::leyendo([&] { leer::lista(v, "data", &MovimientoStockModel::fromJson); });
    fuzz::leyendo([&] { ComprobanteArcaModel::fromJson(v).esPrueba(); });
    fuzz::leyendo([&] { ArcaEstado::fromJson(v); });
    fuzz::leyendo([&] { ArcaConfiguracionModel::fromJson(v); });
    fuzz::leyendo([&] { ArcaPruebaResultado::fromJson(v); });
    fuzz::leyendo([&] { NotificacionesModel::fromJson(v); });
    fuzz::leyendo([&] { (void)FaltantesModel::fromJson(v).aCsv(); });
    fuzz::leyendo([&] {
        // Named, so that both calls work on the same model.
        const MascotaModel m = MascotaModel::fromJson(v);
        (void)m.edad();
        (void)m.descripcion();
    });
    fuzz::leyendo([&] {
        // The loop binds to a data member of the temporary model, which keeps the whole model
        // alive until the loop ends. Through a getter that returns a reference it could be
        // destroyed before the first pass. An empty list calls nothing.
        for (const MascotaResumenModel& r : DuenoModel::fromJson(v).mascotas) (void)r.descripcion();
    });
    fuzz::leyendo([&] { PaginatedResponse<DuenoModel>::fromJson(v, &DuenoModel::fromJson); });
    fuzz::leyendo([&] {
        // Relies on the same lifetime rule: receta has to stay a data member.
        for (const RecetaItemModel& r : ConsultaModel::fromJson(v).receta) {
            (void)r.detalle();
            (void)r.toJson();
        }
    });
    fuzz::leyendo([&] { leer::lista(v, "data", &ConsultaModel::fromJson); });
    fuzz::leyendo([&] { leer::lista(v, &AdjuntoModel::fromJson); });
    fuzz::leyendo([&] { leer::lista(v, &MedicacionModel::fromJson); });
    fuzz::leyendo([&] { leer::lista(v, &AplicacionModel::fromJson); });
    fuzz::leyendo([&] { DosisPendientesModel::fromJson(v); });
    fuzz::leyendo([&] { (void)PresupuestoModel::fromJson(v).etiquetaEstado(); });
    fuzz::leyendo([&] { EnlacePresupuesto::fromJson(v); });
    fuzz::leyendo([&] { ClienteModel::fromJson(v); });
    fuzz::leyendo([&] { ClienteCuentaCorrienteModel::fromJson(v); });
    fuzz::leyendo([&] { ClienteEstadisticasModel::fromJson(v); });
    fuzz::leyendo([&] { EnlaceRecetaModel::fromJson(v); });
    // Never refuses with an exception: anything it does not accept is none.
    (void)estadoActualizacion(InfoVersion::desdeJson(v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const Json valor = parsearJsonExterno(fuzz::texto(datos, largo));
    // Discarded means text that is not JSON or that nests deeper than kProfundidadMaximaJson; the
    // models never meet such a value.
    if (valor.is_discarded()) return 0;
    leerModelos(valor);
    // Answers wrap records ("user" of the sign-in, the elements of "data"): one level down as well.
    if (valor.is_structured())
        for (const Json& hijo : valor) leerModelos(hijo);
    // Zero whether or not a model accepted the input: a refusal is a normal run.
    return 0;
}
