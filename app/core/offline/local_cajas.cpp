/*
 * Gives the local_cajas table its column list and builds the companion for a register that is
 * being opened.
 */
#include "core/offline/local_cajas.h"

const LocalCajas::Schema& LocalCajas::schema() {
    // Migrator::createTable leaves an existing table as it is, so a column added to this list also
    // needs a step in onUpgrade for files created earlier.
    static const Schema schema(
        QStringLiteral("local_cajas"), QStringLiteral("LocalCaja"), QStringLiteral("LocalCajasCompanion"),
        {
            Col<QString>(id, &Row::id, &Companion::id).primaryKey(),
            Col<qint64>(montoInicial, &Row::montoInicial, &Companion::montoInicial),
            Col<qint64>(montoFinalDeclarado, &Row::montoFinalDeclarado, &Companion::montoFinalDeclarado),
            Col<qint64>(montoFinalCalculado, &Row::montoFinalCalculado, &Companion::montoFinalCalculado),
            Col<qint64>(diferencia, &Row::diferencia, &Companion::diferencia),
            Col<QString>(estado, &Row::estado, &Companion::estado),
            Col<QString>(deviceId, &Row::deviceId, &Companion::deviceId),
            Col<QString>(nombreDispositivo, &Row::nombreDispositivo, &Companion::nombreDispositivo),
            Col<QDateTime>(ocurridaEn, &Row::ocurridaEn, &Companion::ocurridaEn),
            Col<QDateTime>(cerradaEn, &Row::cerradaEn, &Companion::cerradaEn),
            Col<bool>(pendienteSync, &Row::pendienteSync, &Companion::pendienteSync).defaultsTo(false),
        });
    return schema;
}

// Takes the values known at the opening. Both final amounts, diferencia, cerradaEn and
// nombreDispositivo stay absent and can be set on the result or by a later update; pendienteSync
// has the schema default false.
LocalCajasCompanion LocalCajasCompanion::insert(QString id, qint64 montoInicial, QString estado, QString deviceId,
                                                QDateTime ocurridaEn) {
    LocalCajasCompanion c;
    c.id = std::move(id);
    c.montoInicial = montoInicial;
    c.estado = std::move(estado);
    c.deviceId = std::move(deviceId);
    c.ocurridaEn = std::move(ocurridaEn);
    return c;
}
