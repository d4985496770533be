/*
 * Gives the queue table its C++ types: a row as read, a companion holding the columns to write,
 * and the table class that joins both to the SQL names. The trait specialisations at the end link
 * either struct back to that class.
 */
#pragma once
// operaciones_pendientes: the queue of operations made offline.
#include "core/offline/sql_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct OperacionesPendiente {
    qint64 id = 0;
    QString tipoOperacion;
    // Id of the local record behind the operation. The opening and the closing of one register
    // share it, so a row is matched by tipoOperacion and this together.
    QString entidadLocalId;
    QString payload;
    // When the person did it, whereas creadaEn is when the row was made: an operation made again
    // keeps the first and gets a new second.
    QDateTime ocurridaEn;
    QDateTime creadaEn;
    qint64 intentos = 0;
    std::optional<QString> ultimoError;
    QString estado;

    bool operator==(const OperacionesPendiente&) const = default;
};

struct OperacionesPendientesCompanion {
    Value<qint64> id{};
    Value<QString> tipoOperacion{};
    Value<QString> entidadLocalId{};
    Value<QString> payload{};
    Value<QDateTime> ocurridaEn{};
    Value<QDateTime> creadaEn{};
    Value<qint64> intentos{};
    Value<QString> ultimoError{};
    Value<QString> estado{};
    Value<qint64> rowid{};

    // The insert form: the required columns; every other slot stays absent until set.
    static OperacionesPendientesCompanion insert(QString tipoOperacion, QString entidadLocalId, QString payload,
                                                 QDateTime ocurridaEn);

    bool operator==(const OperacionesPendientesCompanion&) const = default;
};

class OperacionesPendientes
    : public SqlTable<OperacionesPendientes, OperacionesPendiente, OperacionesPendientesCompanion> {
public:
    using SqlTable::SqlTable;
    static const Schema& schema();

    // The schema and the recovery's SQL take the column names from these constants.
    static constexpr SqlColumn<qint64> id{"id"};
    static constexpr SqlColumn<QString> tipoOperacion{"tipo_operacion"};
    static constexpr SqlColumn<QString> entidadLocalId{"entidad_local_id"};
    static constexpr SqlColumn<QString> payload{"payload"};
    static constexpr SqlColumn<QDateTime> ocurridaEn{"ocurrida_en"};
    static constexpr SqlColumn<QDateTime> creadaEn{"creada_en"};
    static constexpr SqlColumn<qint64> intentos{"intentos"};
    static constexpr SqlColumn<QString> ultimoError{"ultimo_error"};
    static constexpr SqlColumn<QString> estado{"estado"};
};

template <>
struct SqlRecordTraits<OperacionesPendiente> : SqlRowOf<OperacionesPendientes> {};
template <>
struct SqlRecordTraits<OperacionesPendientesCompanion> : SqlValuesOf<OperacionesPendientes> {};
