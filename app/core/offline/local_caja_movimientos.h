/*
 * Holds a cash movement in two forms: a full row as read from the table, and a companion with a
 * separate slot for each value to write. LocalCajaMovimientos names the columns, and its schema()
 * links them to both forms. The two SqlRecordTraits specialisations lead from either form back to
 * the table class.
 */
#pragma once
// local_caja_movimientos: cash movements of the registers.
#include "core/offline/sql_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct LocalCajaMovimiento {
    QString id;
    QString cajaId;
    QString tipo;
    qint64 monto = 0;
    QString nota;
    QDateTime ocurridaEn;
    bool pendienteSync = false;

    bool operator==(const LocalCajaMovimiento&) const = default;
};

// Serves partial writes: an absent slot is told apart from one set to 0, false or an empty text,
// which the plain row cannot do.
struct LocalCajaMovimientosCompanion {
    Value<QString> id{};
    Value<QString> cajaId{};
    Value<QString> tipo{};
    Value<qint64> monto{};
    Value<QString> nota{};
    Value<QDateTime> ocurridaEn{};
    Value<bool> pendienteSync{};
    Value<qint64> rowid{};

    // The insert form: the required columns; every other slot stays absent until set.
    static LocalCajaMovimientosCompanion insert(QString id, QString cajaId, QString tipo, qint64 monto, QString nota,
                                                QDateTime ocurridaEn);

    bool operator==(const LocalCajaMovimientosCompanion&) const = default;
};

class LocalCajaMovimientos : public SqlTable<LocalCajaMovimientos, LocalCajaMovimiento, LocalCajaMovimientosCompanion> {
public:
    using SqlTable::SqlTable;
    static const Schema& schema();

    // These texts are the column names in the database file. Renaming one calls for an upgrade
    // step, since tables already created keep the old name.
    static constexpr SqlColumn<QString> id{"id"};
    static constexpr SqlColumn<QString> cajaId{"caja_id"};
    static constexpr SqlColumn<QString> tipo{"tipo"};
    static constexpr SqlColumn<qint64> monto{"monto"};
    static constexpr SqlColumn<QString> nota{"nota"};
    static constexpr SqlColumn<QDateTime> ocurridaEn{"ocurrida_en"};
    static constexpr SqlColumn<bool> pendienteSync{"pendiente_sync"};
};

template <>
struct SqlRecordTraits<LocalCajaMovimiento> : SqlRowOf<LocalCajaMovimientos> {};
template <>
struct SqlRecordTraits<LocalCajaMovimientosCompanion> : SqlValuesOf<LocalCajaMovimientos> {};
