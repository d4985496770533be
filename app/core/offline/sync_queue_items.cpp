#include "core/offline/sync_queue_items.h"

namespace {
using T = SyncQueueItems;
using R = SyncQueueItem;
using C = NoCompanion;
template <typename V>
using Col = SqlColumnDef<R, C, V>;
}  // namespace

const T::Schema& SyncQueueItems::schema() {
    static const Schema schema(QStringLiteral("sync_queue_items"), QStringLiteral("SyncQueueItem"), QStringLiteral(""),
                               {
                                   Col<qint64>(T::id, &R::id).autoIncrementKey(),
                                   Col<QString>(T::tabla, &R::tabla),
                                   Col<QString>(T::entidadId, &R::entidadId),
                                   Col<QString>(T::payload, &R::payload),
                                   Col<QDateTime>(T::creadoEn, &R::creadoEn).defaultsToNow(),
                                   Col<qint64>(T::intentos, &R::intentos).defaultsTo(0),
                               });
    return schema;
}
