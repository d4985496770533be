/*
 * Describes the local_caja_movimientos table to the SQL layer and builds the companion that
 * inserts a row into it.
 */
#include "core/offline/local_caja_movimientos.h"

// Built at the first call and shared from then on, so references to it stay valid. Each Col ties a
// column constant to the row field it is read into and the companion slot it is written from; all
// three must belong to the same column.
const LocalCajaMovimientos::Schema& LocalCajaMovimientos::schema() {
    static const Schema schema(
        QStringLiteral("local_caja_movimientos"), QStringLiteral("LocalCajaMovimiento"),
        QStringLiteral("LocalCajaMovimientosCompanion"),
        {
            Col<QString>(id, &Row::id, &Companion::id).primaryKey(),
            Col<QString>(cajaId, &Row::cajaId, &Companion::cajaId),
            Col<QString>(tipo, &Row::tipo, &Companion::tipo),
            Col<qint64>(monto, &Row::monto, &Companion::monto),
            Col<QString>(nota, &Row::nota, &Companion::nota),
            Col<QDateTime>(ocurridaEn, &Row::ocurridaEn, &Companion::ocurridaEn),
            Col<bool>(pendienteSync, &Row::pendienteSync, &Companion::pendienteSync).defaultsTo(false),
        });
    return schema;
}

// pendienteSync stays absent and its schema default is false, so a movement still to be sent needs
// it set to true on the result.
LocalCajaMovimientosCompanion LocalCajaMovimientosCompanion::insert(QString id, QString cajaId, QString tipo,
                                                                    qint64 monto, QString nota, QDateTime ocurridaEn) {
    LocalCajaMovimientosCompanion c;
    c.id = std::move(id);
    c.cajaId = std::move(cajaId);
    c.tipo = std::move(tipo);
    c.monto = monto;
    c.nota = std::move(nota);
    c.ocurridaEn = std::move(ocurridaEn);
    return c;
}
