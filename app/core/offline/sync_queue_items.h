#pragma once
// sync_queue_items: the queue of article changes of schema version 1. Nothing writes it but the push step, which
// deletes what it sent; it has no value set.
#include "core/offline/sql_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct SyncQueueItem {
    qint64 id = 0;
    QString tabla;
    QString entidadId;
    QString payload;
    QDateTime creadoEn;
    qint64 intentos = 0;

    bool operator==(const SyncQueueItem&) const = default;
};

class SyncQueueItems : public SqlTable<SyncQueueItems, SyncQueueItem, NoCompanion> {
public:
    using SqlTable::SqlTable;
    static const Schema& schema();

    static constexpr SqlColumn<qint64> id{"id"};
    static constexpr SqlColumn<QString> tabla{"tabla"};
    static constexpr SqlColumn<QString> entidadId{"entidad_id"};
    static constexpr SqlColumn<QString> payload{"payload"};
    static constexpr SqlColumn<QDateTime> creadoEn{"creado_en"};
    static constexpr SqlColumn<qint64> intentos{"intentos"};
};

template <>
struct SqlRecordTraits<SyncQueueItem> : SqlRowOf<SyncQueueItems> {};
