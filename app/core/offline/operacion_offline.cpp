/*
 * Keeps one table of the operations that can be queued offline, so that code handling the queue
 * looks up a type instead of branching on it. Each entry joins the type text with its description,
 * its route, the rules for its body, repetition and rejection, and two functions for its local
 * table. Those functions come from the templates tabla and marcar, which give every entity the
 * same plain signature. Lookups by type go through operacionOffline.
 */
#include "core/offline/operacion_offline.h"

namespace {

template <typename Tabla>
const SqlTableInfo& tabla() {
    return Tabla::schema().info();
}

// Adds to the batch an update that clears pendienteSync on one row. The accessor is a template
// argument, not a parameter, so that each instance fits the same function pointer in the list. An
// id with no row simply matches nothing.
template <typename Tabla, Tabla& (AppDatabase::*deLaBase)()>
void marcar(SqlBatch& lote, AppDatabase& db, const QString& entidadLocalId) {
    typename Tabla::Companion cambio;
    cambio.pendienteSync = false;
    lote.update((db.*deLaBase)(), cambio, Tabla::id.equals(entidadLocalId));
}

}  // namespace

const QList<OperacionOffline>& operacionesOffline() {
    using C = CuerpoOffline;
    using R = RepeticionOffline;
    using X = RechazoOffline;
    // Built at the first use: the type texts are globals of their own.
    static const QList<OperacionOffline> operaciones = {
        {TipoOperacionOffline::crearVenta, QStringLiteral("una venta"), QStringLiteral("/ventas"), C::propio,
         R::porIdDeAccion, X::definitivo, &tabla<LocalVentas>, &marcar<LocalVentas, &AppDatabase::localVentas>},
        {TipoOperacionOffline::crearCliente, QStringLiteral("un cliente"), QStringLiteral("/clientes"), C::propio,
         R::porIdDeAccion, X::definitivo, &tabla<LocalClientes>, &marcar<LocalClientes, &AppDatabase::localClientes>},
        {TipoOperacionOffline::abrirCaja, QStringLiteral("la apertura de caja"), QStringLiteral("/caja/abrir"),
         C::delDispositivo, R::porIdDeAccion, X::definitivo, &tabla<LocalCajas>,
         &marcar<LocalCajas, &AppDatabase::localCajas>},
        {TipoOperacionOffline::registrarMovimiento, QStringLiteral("un movimiento de caja"),
         QStringLiteral("/caja/movimiento"), C::delDispositivo, R::porIdDeAccion, X::definitivo,
         &tabla<LocalCajaMovimientos>, &marcar<LocalCajaMovimientos, &AppDatabase::localCajaMovimientos>},
        {TipoOperacionOffline::cerrarCaja, QStringLiteral("el cierre de caja"), QStringLiteral("/caja/cerrar"),
         C::delDispositivo, R::porCajaAbierta, X::quizaYaAplicada, &tabla<LocalCajas>,
         &marcar<LocalCajas, &AppDatabase::localCajas>},
    };
    return operaciones;
}

// Searches the short list in order and gives null for an unknown type, so check the result before
// use. The pointer leads into the static list and stays valid after the call.
const OperacionOffline* operacionOffline(const QString& tipo) {
    for (const OperacionOffline& operacion : operacionesOffline())
        if (operacion.tipo == tipo) return &operacion;
    return nullptr;
}

bool esTipoOperacionOffline(const QString& tipo) { return operacionOffline(tipo) != nullptr; }
