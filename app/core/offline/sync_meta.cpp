/*
 * Ties the two text columns of sync_meta to their row and companion members, and builds the
 * companion for an insert.
 */
#include "core/offline/sync_meta.h"

const SyncMeta::Schema& SyncMeta::schema() {
    // Built on the first call; later calls return the same object.
    static const Schema schema(QStringLiteral("sync_meta"), QStringLiteral("SyncMetaData"),
                               QStringLiteral("SyncMetaCompanion"),
                               {
                                   Col<QString>(clave, &Row::clave, &Companion::clave).primaryKey(),
                                   Col<QString>(valor, &Row::valor, &Companion::valor),
                               });
    return schema;
}

SyncMetaCompanion SyncMetaCompanion::insert(QString clave, QString valor) {
    SyncMetaCompanion c;
    c.clave = std::move(clave);
    c.valor = std::move(valor);
    return c;
}
