/*
 * Defines the columns of local_venta_items and builds the companion for one line of a sale.
 */
#include "core/offline/local_venta_items.h"

const LocalVentaItems::Schema& LocalVentaItems::schema() {
    // No column here has a default and no row field is optional, so an insert has to supply all
    // six values.
    static const Schema schema(QStringLiteral("local_venta_items"), QStringLiteral("LocalVentaItem"),
                               QStringLiteral("LocalVentaItemsCompanion"),
                               {
                                   Col<QString>(id, &Row::id, &Companion::id).primaryKey(),
                                   Col<QString>(ventaId, &Row::ventaId, &Companion::ventaId),
                                   Col<QString>(articuloId, &Row::articuloId, &Companion::articuloId),
                                   Col<qint64>(cantidad, &Row::cantidad, &Companion::cantidad),
                                   Col<qint64>(precioUnitario, &Row::precioUnitario, &Companion::precioUnitario),
                                   Col<qint64>(subtotal, &Row::subtotal, &Companion::subtotal),
                               });
    return schema;
}

// Stores subtotal as passed and does not work it out from cantidad and precioUnitario; the caller
// supplies the three consistently. They share one type, as do the three ids, so arguments in the
// wrong order still compile.
LocalVentaItemsCompanion LocalVentaItemsCompanion::insert(QString id, QString ventaId, QString articuloId,
                                                          qint64 cantidad, qint64 precioUnitario, qint64 subtotal) {
    LocalVentaItemsCompanion c;
    c.id = std::move(id);
    c.ventaId = std::move(ventaId);
    c.articuloId = std::move(articuloId);
    c.cantidad = cantidad;
    c.precioUnitario = precioUnitario;
    c.subtotal = subtotal;
    return c;
}
