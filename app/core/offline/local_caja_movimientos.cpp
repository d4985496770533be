#include "core/offline/local_caja_movimientos.h"

namespace {
using T = LocalCajaMovimientos;
using R = LocalCajaMovimiento;
using C = LocalCajaMovimientosCompanion;
template <typename V>
using Col = SqlColumnDef<R, C, V>;
}  // namespace

const T::Schema& LocalCajaMovimientos::schema() {
    static const Schema schema(QStringLiteral("local_caja_movimientos"), QStringLiteral("LocalCajaMovimiento"),
                               QStringLiteral("LocalCajaMovimientosCompanion"),
                               {
                                   Col<QString>(T::id, &R::id, &C::id).primaryKey(),
                                   Col<QString>(T::cajaId, &R::cajaId, &C::cajaId),
                                   Col<QString>(T::tipo, &R::tipo, &C::tipo),
                                   Col<qint64>(T::monto, &R::monto, &C::monto),
                                   Col<QString>(T::nota, &R::nota, &C::nota),
                                   Col<QDateTime>(T::ocurridaEn, &R::ocurridaEn, &C::ocurridaEn),
                                   Col<bool>(T::pendienteSync, &R::pendienteSync, &C::pendienteSync).defaultsTo(false),
                               });
    return schema;
}

LocalCajaMovimientosCompanion LocalCajaMovimientosCompanion::insert(QString id, QString cajaId, QString tipo, qint64 monto,
                                                                    QString nota, QDateTime ocurridaEn) {
    C c;
    c.id = std::move(id);
    c.cajaId = std::move(cajaId);
    c.tipo = std::move(tipo);
    c.monto = monto;
    c.nota = std::move(nota);
    c.ocurridaEn = std::move(ocurridaEn);
    return c;
}
