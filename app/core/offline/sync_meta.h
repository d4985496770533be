#pragma once
// sync_meta: markers of the synchroniser, one text value per key.
#include "core/offline/sql_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct SyncMetaData {
    QString clave;
    QString valor;

    bool operator==(const SyncMetaData&) const = default;
};

struct SyncMetaCompanion {
    Value<QString> clave{};
    Value<QString> valor{};
    Value<qint64> rowid{};

    // The insert form: the required columns; every other slot stays absent until set.
    static SyncMetaCompanion insert(QString clave, QString valor);

    bool operator==(const SyncMetaCompanion&) const = default;
};

class SyncMeta : public SqlTable<SyncMeta, SyncMetaData, SyncMetaCompanion> {
public:
    using SqlTable::SqlTable;
    static const Schema& schema();

    static constexpr SqlColumn<QString> clave{"clave"};
    static constexpr SqlColumn<QString> valor{"valor"};
};

template <>
struct SqlRecordTraits<SyncMetaData> : SqlRowOf<SyncMeta> {};
template <>
struct SqlRecordTraits<SyncMetaCompanion> : SqlValuesOf<SyncMeta> {};
