/*
 * Describes the operaciones_pendientes table once, tying each SQL column to its field in the row
 * and in the companion, and builds the companion for a new queue entry.
 */
#include "core/offline/operaciones_pendientes.h"

const OperacionesPendientes::Schema& OperacionesPendientes::schema() {
    // Built on the first call and shared afterwards. The id has to stay first: recuperarCola takes
    // a row's new id from the first value in column order.
    static const Schema schema(
        QStringLiteral("operaciones_pendientes"), QStringLiteral("OperacionesPendiente"),
        QStringLiteral("OperacionesPendientesCompanion"),
        {
            Col<qint64>(id, &Row::id, &Companion::id).autoIncrementKey(),
            Col<QString>(tipoOperacion, &Row::tipoOperacion, &Companion::tipoOperacion),
            Col<QString>(entidadLocalId, &Row::entidadLocalId, &Companion::entidadLocalId),
            Col<QString>(payload, &Row::payload, &Companion::payload),
            Col<QDateTime>(ocurridaEn, &Row::ocurridaEn, &Companion::ocurridaEn),
            Col<QDateTime>(creadaEn, &Row::creadaEn, &Companion::creadaEn).defaultsToNow(),
            Col<qint64>(intentos, &Row::intentos, &Companion::intentos).defaultsTo(0),
            Col<QString>(ultimoError, &Row::ultimoError, &Companion::ultimoError),
            Col<QString>(estado, &Row::estado, &Companion::estado).defaultsTo(QStringLiteral("pendiente")),
        });
    return schema;
}

OperacionesPendientesCompanion OperacionesPendientesCompanion::insert(QString tipoOperacion, QString entidadLocalId,
                                                                      QString payload, QDateTime ocurridaEn) {
    // What stays absent here is the autoincrement key, the columns with a default in the schema,
    // and ultimoError, which may be null.
    OperacionesPendientesCompanion c;
    c.tipoOperacion = std::move(tipoOperacion);
    c.entidadLocalId = std::move(entidadLocalId);
    c.payload = std::move(payload);
    c.ocurridaEn = std::move(ocurridaEn);
    return c;
}
