#include "core/offline/local_cajas.h"

namespace {
using T = LocalCajas;
using R = LocalCaja;
using C = LocalCajasCompanion;
template <typename V>
using Col = SqlColumnDef<R, C, V>;
}  // namespace

const T::Schema& LocalCajas::schema() {
    static const Schema schema(QStringLiteral("local_cajas"), QStringLiteral("LocalCaja"), QStringLiteral("LocalCajasCompanion"),
                               {
                                   Col<QString>(T::id, &R::id, &C::id).primaryKey(),
                                   Col<qint64>(T::montoInicial, &R::montoInicial, &C::montoInicial),
                                   Col<qint64>(T::montoFinalDeclarado, &R::montoFinalDeclarado, &C::montoFinalDeclarado),
                                   Col<qint64>(T::montoFinalCalculado, &R::montoFinalCalculado, &C::montoFinalCalculado),
                                   Col<qint64>(T::diferencia, &R::diferencia, &C::diferencia),
                                   Col<QString>(T::estado, &R::estado, &C::estado),
                                   Col<QString>(T::deviceId, &R::deviceId, &C::deviceId),
                                   Col<QString>(T::nombreDispositivo, &R::nombreDispositivo, &C::nombreDispositivo),
                                   Col<QDateTime>(T::ocurridaEn, &R::ocurridaEn, &C::ocurridaEn),
                                   Col<QDateTime>(T::cerradaEn, &R::cerradaEn, &C::cerradaEn),
                                   Col<bool>(T::pendienteSync, &R::pendienteSync, &C::pendienteSync).defaultsTo(false),
                               });
    return schema;
}

LocalCajasCompanion LocalCajasCompanion::insert(QString id, qint64 montoInicial, QString estado, QString deviceId,
                                                QDateTime ocurridaEn) {
    C c;
    c.id = std::move(id);
    c.montoInicial = montoInicial;
    c.estado = std::move(estado);
    c.deviceId = std::move(deviceId);
    c.ocurridaEn = std::move(ocurridaEn);
    return c;
}
