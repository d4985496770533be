#include "core/offline/sync_meta.h"

namespace {
using T = SyncMeta;
using R = SyncMetaData;
using C = SyncMetaCompanion;
template <typename V>
using Col = SqlColumnDef<R, C, V>;
}  // namespace

const T::Schema& SyncMeta::schema() {
    static const Schema schema(QStringLiteral("sync_meta"), QStringLiteral("SyncMetaData"), QStringLiteral("SyncMetaCompanion"),
                               {
                                   Col<QString>(T::clave, &R::clave, &C::clave).primaryKey(),
                                   Col<QString>(T::valor, &R::valor, &C::valor),
                               });
    return schema;
}

SyncMetaCompanion SyncMetaCompanion::insert(QString clave, QString valor) {
    C c;
    c.clave = std::move(clave);
    c.valor = std::move(valor);
    return c;
}
