#include "core/offline/local_venta_items.h"

namespace {
using T = LocalVentaItems;
using R = LocalVentaItem;
using C = LocalVentaItemsCompanion;
template <typename V>
using Col = SqlColumnDef<R, C, V>;
}  // namespace

const T::Schema& LocalVentaItems::schema() {
    static const Schema schema(QStringLiteral("local_venta_items"), QStringLiteral("LocalVentaItem"),
                               QStringLiteral("LocalVentaItemsCompanion"),
                               {
                                   Col<QString>(T::id, &R::id, &C::id).primaryKey(),
                                   Col<QString>(T::ventaId, &R::ventaId, &C::ventaId),
                                   Col<QString>(T::articuloId, &R::articuloId, &C::articuloId),
                                   Col<qint64>(T::cantidad, &R::cantidad, &C::cantidad),
                                   Col<qint64>(T::precioUnitario, &R::precioUnitario, &C::precioUnitario),
                                   Col<qint64>(T::subtotal, &R::subtotal, &C::subtotal),
                               });
    return schema;
}

LocalVentaItemsCompanion LocalVentaItemsCompanion::insert(QString id, QString ventaId, QString articuloId, qint64 cantidad,
                                                          qint64 precioUnitario, qint64 subtotal) {
    C c;
    c.id = std::move(id);
    c.ventaId = std::move(ventaId);
    c.articuloId = std::move(articuloId);
    c.cantidad = cantidad;
    c.precioUnitario = precioUnitario;
    c.subtotal = subtotal;
    return c;
}
