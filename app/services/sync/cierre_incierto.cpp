/*
 * Records a closing of uncertain outcome in the batch that queues it, and asks the backend whether
 * a register is still open.
 */
#include "services/sync/cierre_incierto.h"

#include "core/json/json.h"
#include "core/offline/operacion_offline.h"
#include "core/offline/recuperar_cola.h"
#include "core/offline/sync_meta.h"

#include <utility>

void anotarCierreSinRespuesta(SqlBatch& lote, const QString& entidadLocalId, const QDateTime& ocurridaEn) {
    const QString tabla = SyncMeta::schema().info().name();
    // The queue row's key is unknown until the batch runs, so SQLite appends it: for row 7 the
    // record's key is the prefix followed by 7. Another insert placed in between would change that
    // number.
    lote.customStatement(QStringLiteral("INSERT OR REPLACE INTO %1 (%2, %3) VALUES (? || last_insert_rowid(), ?)")
                             .arg(tabla, SyncMeta::clave.name(), SyncMeta::valor.name()),
                         {toSqlValue(kPrefijoMarcaSinRespuesta),
                          toSqlValue(huellaDeOperacion(TipoOperacionOffline::cerrarCaja, entidadLocalId, ocurridaEn))},
                         {tabla});
}

QCoro::Task<bool> sinCajaAbierta(const CajaApiService& api, QString deviceId, rest::SiIlegible siIlegible,
                                 std::function<void(const ApiError&)> siError) {
    bool ninguna = false;
    try {
        co_await api.actual(std::move(deviceId), std::move(siIlegible));
    } catch (const ApiError& e) {
        // A 404 gives true. A 500 gives false and goes to siError; with no response the result is
        // false and siError is not called.
        ninguna = e.hasResponse() && e.status() == 404;
        if (e.hasResponse() && !ninguna && siError) siError(e);
    } catch (const FormatoInvalido&) {
        // A register came back, whatever its shape: one is open.
    }
    co_return ninguna;
}
