/*
 * Represents customers as typed rows for reading and as sparse companions for writing.
 * LocalClientes holds the column constants used both to build the schema and to write filters such
 * as id.equals(...). The contact and tax id fields and the credit limit are optional in the row,
 * so code that reads them must handle an empty value.
 */
#pragma once
// local_clientes: customers pulled from the backend or created offline.
#include "core/offline/sql_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct LocalCliente {
    QString id;
    QString nombre;
    std::optional<QString> dniCuit;
    QString condicionIva;
    std::optional<QString> direccion;
    std::optional<QString> telefono;
    std::optional<QString> email;
    std::optional<QString> zona;
    qint64 porcentajeDescuento = 0;
    // The initial values in this struct are not the schema defaults: a LocalCliente made in memory
    // starts with activo false and version 0, while an insert that leaves both out has true and 1
    // as defaults. Set them when building a row by hand.
    bool activo = false;
    // Empty means that no limit is stored, which is not the same as a limit of 0; test for a value
    // before comparing amounts.
    std::optional<qint64> limiteCuentaCorriente;
    qint64 version = 0;
    bool pendienteSync = false;

    bool operator==(const LocalCliente&) const = default;
};

// For an update, set just the slots that should change. Copying a whole row into a companion would
// also write back the values that nobody meant to touch.
struct LocalClientesCompanion {
    Value<QString> id{};
    Value<QString> nombre{};
    Value<QString> dniCuit{};
    Value<QString> condicionIva{};
    Value<QString> direccion{};
    Value<QString> telefono{};
    Value<QString> email{};
    Value<QString> zona{};
    Value<qint64> porcentajeDescuento{};
    Value<bool> activo{};
    Value<qint64> limiteCuentaCorriente{};
    Value<qint64> version{};
    Value<bool> pendienteSync{};
    Value<qint64> rowid{};

    // The insert form: the required columns; every other slot stays absent until set.
    static LocalClientesCompanion insert(QString id, QString nombre);

    bool operator==(const LocalClientesCompanion&) const = default;
};

class LocalClientes : public SqlTable<LocalClientes, LocalCliente, LocalClientesCompanion> {
public:
    using SqlTable::SqlTable;
    static const Schema& schema();

    static constexpr SqlColumn<QString> id{"id"};
    static constexpr SqlColumn<QString> nombre{"nombre"};
    static constexpr SqlColumn<QString> dniCuit{"dni_cuit"};
    static constexpr SqlColumn<QString> condicionIva{"condicion_iva"};
    static constexpr SqlColumn<QString> direccion{"direccion"};
    static constexpr SqlColumn<QString> telefono{"telefono"};
    static constexpr SqlColumn<QString> email{"email"};
    static constexpr SqlColumn<QString> zona{"zona"};
    static constexpr SqlColumn<qint64> porcentajeDescuento{"porcentaje_descuento"};
    static constexpr SqlColumn<bool> activo{"activo"};
    static constexpr SqlColumn<qint64> limiteCuentaCorriente{"limite_cuenta_corriente"};
    static constexpr SqlColumn<qint64> version{"version"};
    static constexpr SqlColumn<bool> pendienteSync{"pendiente_sync"};
};

template <>
struct SqlRecordTraits<LocalCliente> : SqlRowOf<LocalClientes> {};
template <>
struct SqlRecordTraits<LocalClientesCompanion> : SqlValuesOf<LocalClientes> {};
