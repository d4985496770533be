#include "core/offline/local_ventas.h"

namespace {
using T = LocalVentas;
using R = LocalVenta;
using C = LocalVentasCompanion;
template <typename V>
using Col = SqlColumnDef<R, C, V>;
}  // namespace

const T::Schema& LocalVentas::schema() {
    static const Schema schema(QStringLiteral("local_ventas"), QStringLiteral("LocalVenta"),
                               QStringLiteral("LocalVentasCompanion"),
                               {
                                   Col<QString>(T::id, &R::id, &C::id).primaryKey(),
                                   Col<qint64>(T::numero, &R::numero, &C::numero),
                                   Col<QString>(T::clienteId, &R::clienteId, &C::clienteId),
                                   Col<QString>(T::formaPago, &R::formaPago, &C::formaPago),
                                   Col<QString>(T::tipoComprobante, &R::tipoComprobante, &C::tipoComprobante),
                                   Col<qint64>(T::subtotal, &R::subtotal, &C::subtotal),
                                   Col<qint64>(T::descuento, &R::descuento, &C::descuento),
                                   Col<qint64>(T::total, &R::total, &C::total),
                                   Col<QString>(T::deviceId, &R::deviceId, &C::deviceId),
                                   Col<QDateTime>(T::ocurridaEn, &R::ocurridaEn, &C::ocurridaEn),
                                   Col<bool>(T::pendienteSync, &R::pendienteSync, &C::pendienteSync).defaultsTo(false),
                               });
    return schema;
}

LocalVentasCompanion LocalVentasCompanion::insert(QString id, QString formaPago, QString tipoComprobante, qint64 subtotal,
                                                  qint64 descuento, qint64 total, QDateTime ocurridaEn) {
    C c;
    c.id = std::move(id);
    c.formaPago = std::move(formaPago);
    c.tipoComprobante = std::move(tipoComprobante);
    c.subtotal = subtotal;
    c.descuento = descuento;
    c.total = total;
    c.ocurridaEn = std::move(ocurridaEn);
    return c;
}
