/*
 * Defines the columns of local_ventas and builds the companion for a new sale.
 */
#include "core/offline/local_ventas.h"

// The order of this list is separate from the argument order of insert(), which assigns by name; a
// new required column has to be added in both places.
const LocalVentas::Schema& LocalVentas::schema() {
    static const Schema schema(
        QStringLiteral("local_ventas"), QStringLiteral("LocalVenta"), QStringLiteral("LocalVentasCompanion"),
        {
            Col<QString>(id, &Row::id, &Companion::id).primaryKey(),
            Col<qint64>(numero, &Row::numero, &Companion::numero),
            Col<QString>(clienteId, &Row::clienteId, &Companion::clienteId),
            Col<QString>(formaPago, &Row::formaPago, &Companion::formaPago),
            Col<QString>(tipoComprobante, &Row::tipoComprobante, &Companion::tipoComprobante),
            Col<qint64>(subtotal, &Row::subtotal, &Companion::subtotal),
            Col<qint64>(descuento, &Row::descuento, &Companion::descuento),
            Col<qint64>(total, &Row::total, &Companion::total),
            Col<QString>(deviceId, &Row::deviceId, &Companion::deviceId),
            Col<QDateTime>(ocurridaEn, &Row::ocurridaEn, &Companion::ocurridaEn),
            Col<bool>(pendienteSync, &Row::pendienteSync, &Companion::pendienteSync).defaultsTo(false),
        });
    return schema;
}

// numero, clienteId and deviceId are not asked for because the row holds them as optional; set
// them on the result when they are known. pendienteSync is absent too and has false as its
// default, so a sale to be sent later needs it set to true.
LocalVentasCompanion LocalVentasCompanion::insert(QString id, QString formaPago, QString tipoComprobante,
                                                  qint64 subtotal, qint64 descuento, qint64 total,
                                                  QDateTime ocurridaEn) {
    LocalVentasCompanion c;
    c.id = std::move(id);
    c.formaPago = std::move(formaPago);
    c.tipoComprobante = std::move(tipoComprobante);
    // The three amounts are kept as given, with no check that total follows from subtotal and
    // descuento. A caller passing 1000, 100 and 900 gets those numbers stored, in that order.
    c.subtotal = subtotal;
    c.descuento = descuento;
    c.total = total;
    c.ocurridaEn = std::move(ocurridaEn);
    return c;
}
