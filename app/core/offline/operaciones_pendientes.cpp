#include "core/offline/operaciones_pendientes.h"

namespace {
using T = OperacionesPendientes;
using R = OperacionesPendiente;
using C = OperacionesPendientesCompanion;
template <typename V>
using Col = SqlColumnDef<R, C, V>;
}  // namespace

const T::Schema& OperacionesPendientes::schema() {
    static const Schema schema(QStringLiteral("operaciones_pendientes"), QStringLiteral("OperacionesPendiente"),
                               QStringLiteral("OperacionesPendientesCompanion"),
                               {
                                   Col<qint64>(T::id, &R::id, &C::id).autoIncrementKey(),
                                   Col<QString>(T::tipoOperacion, &R::tipoOperacion, &C::tipoOperacion),
                                   Col<QString>(T::entidadLocalId, &R::entidadLocalId, &C::entidadLocalId),
                                   Col<QString>(T::payload, &R::payload, &C::payload),
                                   Col<QDateTime>(T::ocurridaEn, &R::ocurridaEn, &C::ocurridaEn),
                                   Col<QDateTime>(T::creadaEn, &R::creadaEn, &C::creadaEn).defaultsToNow(),
                                   Col<qint64>(T::intentos, &R::intentos, &C::intentos).defaultsTo(0),
                                   Col<QString>(T::ultimoError, &R::ultimoError, &C::ultimoError),
                                   Col<QString>(T::estado, &R::estado, &C::estado).defaultsTo(QStringLiteral("pendiente")),
                               });
    return schema;
}

OperacionesPendientesCompanion OperacionesPendientesCompanion::insert(QString tipoOperacion, QString entidadLocalId,
                                                                      QString payload, QDateTime ocurridaEn) {
    C c;
    c.tipoOperacion = std::move(tipoOperacion);
    c.entidadLocalId = std::move(entidadLocalId);
    c.payload = std::move(payload);
    c.ocurridaEn = std::move(ocurridaEn);
    return c;
}
