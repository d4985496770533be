/*
 * Represents the head of a sale: its amounts, payment form, document type and moment, while its
 * lines live in local_venta_items. LocalVenta is the row as read and LocalVentasCompanion the set
 * of values to write. LocalVentas supplies the columns to the schema and to filters. A sale can be
 * stored before it has a number or a customer, so those fields are optional.
 */
#pragma once
// local_ventas: sales made offline or pulled.
#include "core/offline/sql_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct LocalVenta {
    QString id;
    // Empty until a number is stored; identify a sale by id, which is the primary key, and not by
    // this field.
    std::optional<qint64> numero;
    std::optional<QString> clienteId;
    QString formaPago;
    QString tipoComprobante;
    qint64 subtotal = 0;
    qint64 descuento = 0;
    qint64 total = 0;
    std::optional<QString> deviceId;
    QDateTime ocurridaEn;
    bool pendienteSync = false;

    // Takes part in full comparison of rows: the same sale before and after its number is stored,
    // or before and after pendienteSync is cleared, compares as different.
    bool operator==(const LocalVenta&) const = default;
};

struct LocalVentasCompanion {
    Value<QString> id{};
    Value<qint64> numero{};
    Value<QString> clienteId{};
    Value<QString> formaPago{};
    Value<QString> tipoComprobante{};
    Value<qint64> subtotal{};
    Value<qint64> descuento{};
    Value<qint64> total{};
    Value<QString> deviceId{};
    Value<QDateTime> ocurridaEn{};
    // Once the sale has been sent, marcar writes a companion with this slot alone set to false,
    // which leaves the amounts and the number out of the update.
    Value<bool> pendienteSync{};
    Value<qint64> rowid{};

    // The insert form: the required columns; every other slot stays absent until set.
    static LocalVentasCompanion insert(QString id, QString formaPago, QString tipoComprobante, qint64 subtotal,
                                       qint64 descuento, qint64 total, QDateTime ocurridaEn);

    bool operator==(const LocalVentasCompanion&) const = default;
};

class LocalVentas : public SqlTable<LocalVentas, LocalVenta, LocalVentasCompanion> {
public:
    using SqlTable::SqlTable;
    static const Schema& schema();

    static constexpr SqlColumn<QString> id{"id"};
    static constexpr SqlColumn<qint64> numero{"numero"};
    static constexpr SqlColumn<QString> clienteId{"cliente_id"};
    static constexpr SqlColumn<QString> formaPago{"forma_pago"};
    static constexpr SqlColumn<QString> tipoComprobante{"tipo_comprobante"};
    static constexpr SqlColumn<qint64> subtotal{"subtotal"};
    static constexpr SqlColumn<qint64> descuento{"descuento"};
    static constexpr SqlColumn<qint64> total{"total"};
    static constexpr SqlColumn<QString> deviceId{"device_id"};
    static constexpr SqlColumn<QDateTime> ocurridaEn{"ocurrida_en"};
    static constexpr SqlColumn<bool> pendienteSync{"pendiente_sync"};
};

template <>
struct SqlRecordTraits<LocalVenta> : SqlRowOf<LocalVentas> {};
template <>
struct SqlRecordTraits<LocalVentasCompanion> : SqlValuesOf<LocalVentas> {};
