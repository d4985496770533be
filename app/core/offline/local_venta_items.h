/*
 * Represents the lines of a sale, each a row of its own that points to the sale through ventaId.
 * Rows are read as LocalVentaItem and written through the companion, with LocalVentaItems holding
 * the columns that both share. There is no pendienteSync here: the flag is kept on the sale, and
 * marking a sale as sent leaves its lines untouched.
 */
#pragma once
// local_venta_items: the lines of the local sales.
#include "core/offline/sql_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct LocalVentaItem {
    QString id;
    // Holds the id of the LocalVenta that the line belongs to. The column list states no foreign
    // key, so code that removes sales removes their lines as well, as the change of business does.
    QString ventaId;
    QString articuloId;
    qint64 cantidad = 0;
    qint64 precioUnitario = 0;
    qint64 subtotal = 0;

    bool operator==(const LocalVentaItem&) const = default;
};

struct LocalVentaItemsCompanion {
    Value<QString> id{};
    Value<QString> ventaId{};
    Value<QString> articuloId{};
    Value<qint64> cantidad{};
    Value<qint64> precioUnitario{};
    Value<qint64> subtotal{};
    Value<qint64> rowid{};

    // The insert form: the required columns; every other slot stays absent until set.
    static LocalVentaItemsCompanion insert(QString id, QString ventaId, QString articuloId, qint64 cantidad,
                                           qint64 precioUnitario, qint64 subtotal);

    bool operator==(const LocalVentaItemsCompanion&) const = default;
};

class LocalVentaItems : public SqlTable<LocalVentaItems, LocalVentaItem, LocalVentaItemsCompanion> {
public:
    using SqlTable::SqlTable;
    static const Schema& schema();

    static constexpr SqlColumn<QString> id{"id"};
    static constexpr SqlColumn<QString> ventaId{"venta_id"};
    static constexpr SqlColumn<QString> articuloId{"articulo_id"};
    static constexpr SqlColumn<qint64> cantidad{"cantidad"};
    static constexpr SqlColumn<qint64> precioUnitario{"precio_unitario"};
    static constexpr SqlColumn<qint64> subtotal{"subtotal"};
};

template <>
struct SqlRecordTraits<LocalVentaItem> : SqlRowOf<LocalVentaItems> {};
template <>
struct SqlRecordTraits<LocalVentaItemsCompanion> : SqlValuesOf<LocalVentaItems> {};
