/*
 * Describes the queue table's columns, key and defaults in one schema object, built on the first
 * call and then shared.
 */
#include "core/offline/sync_queue_items.h"

const SyncQueueItems::Schema& SyncQueueItems::schema() {
    // Columns point only at row members, since NoCompanion offers none; in SQL, entidadId is
    // entidad_id and creadoEn is creado_en.
    static const Schema schema(QStringLiteral("sync_queue_items"), QStringLiteral("SyncQueueItem"), QStringLiteral(""),
                               {
                                   Col<qint64>(id, &Row::id).autoIncrementKey(),
                                   Col<QString>(tabla, &Row::tabla),
                                   Col<QString>(entidadId, &Row::entidadId),
                                   Col<QString>(payload, &Row::payload),
                                   Col<QDateTime>(creadoEn, &Row::creadoEn).defaultsToNow(),
                                   Col<qint64>(intentos, &Row::intentos).defaultsTo(0),
                               });
    return schema;
}
