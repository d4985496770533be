/*
 * Models a register as one row that carries both its opening and its closing values. LocalCaja is
 * that row as read, with the closing values optional, and LocalCajasCompanion carries the values
 * of an insert or an update. LocalCajas connects the two column by column through schema(), and
 * the traits at the end let code that has only a record type find the table.
 */
#pragma once
// local_cajas: cash registers, each from its opening to its closing.
#include "core/offline/sql_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct LocalCaja {
    QString id;
    qint64 montoInicial = 0;
    // Empty and 0 are different answers in these three: a diferencia of 0 is a stored amount,
    // while an empty one means that none is stored.
    std::optional<qint64> montoFinalDeclarado;
    std::optional<qint64> montoFinalCalculado;
    std::optional<qint64> diferencia;
    QString estado;
    QString deviceId;
    std::optional<QString> nombreDispositivo;
    QDateTime ocurridaEn;
    std::optional<QDateTime> cerradaEn;
    bool pendienteSync = false;

    // Compares field by field, so rows that differ in pendienteSync alone are unequal, and an
    // empty diferencia does not equal 0. QDateTime values compare as instants, whatever time zone
    // they are expressed in.
    bool operator==(const LocalCaja&) const = default;
};

struct LocalCajasCompanion {
    Value<QString> id{};
    Value<qint64> montoInicial{};
    // The slot holds the plain type although the row field is optional: an absent slot says that
    // nothing was set for this write, not that the stored value is empty.
    Value<qint64> montoFinalDeclarado{};
    Value<qint64> montoFinalCalculado{};
    Value<qint64> diferencia{};
    Value<QString> estado{};
    Value<QString> deviceId{};
    Value<QString> nombreDispositivo{};
    Value<QDateTime> ocurridaEn{};
    Value<QDateTime> cerradaEn{};
    Value<bool> pendienteSync{};
    Value<qint64> rowid{};

    // The insert form: the required columns; every other slot stays absent until set.
    static LocalCajasCompanion insert(QString id, qint64 montoInicial, QString estado, QString deviceId,
                                      QDateTime ocurridaEn);

    bool operator==(const LocalCajasCompanion&) const = default;
};

class LocalCajas : public SqlTable<LocalCajas, LocalCaja, LocalCajasCompanion> {
public:
    using SqlTable::SqlTable;
    static const Schema& schema();

    static constexpr SqlColumn<QString> id{"id"};
    static constexpr SqlColumn<qint64> montoInicial{"monto_inicial"};
    static constexpr SqlColumn<qint64> montoFinalDeclarado{"monto_final_declarado"};
    static constexpr SqlColumn<qint64> montoFinalCalculado{"monto_final_calculado"};
    static constexpr SqlColumn<qint64> diferencia{"diferencia"};
    static constexpr SqlColumn<QString> estado{"estado"};
    static constexpr SqlColumn<QString> deviceId{"device_id"};
    static constexpr SqlColumn<QString> nombreDispositivo{"nombre_dispositivo"};
    static constexpr SqlColumn<QDateTime> ocurridaEn{"ocurrida_en"};
    static constexpr SqlColumn<QDateTime> cerradaEn{"cerrada_en"};
    static constexpr SqlColumn<bool> pendienteSync{"pendiente_sync"};
};

// A specialisation must be declared before the first use that would instantiate the general
// template for the same type, so both stand here beside the table.
template <>
struct SqlRecordTraits<LocalCaja> : SqlRowOf<LocalCajas> {};
template <>
struct SqlRecordTraits<LocalCajasCompanion> : SqlValuesOf<LocalCajas> {};
