/*
 * Turns an offline operation into a queue row and stores it, either at once or as part of a
 * caller's batch. Both forms build the row through filaDeCola, so the same checks guard each way
 * into the queue.
 */
#include "core/offline/encolar_operacion.h"

#include "core/json/json.h"

#include <stdexcept>
#include <utility>

namespace {

// The queue row after the checks that keep every queued operation replayable.
OperacionesPendientesCompanion filaDeCola(const QString& tipoOperacion, const QString& entidadLocalId,
                                          const Json& payload, const QDateTime& ocurridaEn) {
    if (!esTipoOperacionOffline(tipoOperacion)) {
        throw std::invalid_argument("Tipo de operación offline desconocido: " + tipoOperacion.toStdString());
    }
    if (!payload.is_object()) {
        throw std::invalid_argument("El contenido de una operación offline debe ser un objeto JSON");
    }
    // The payload is serialised here, so the row keeps its own text and no reference to the
    // caller's Json.
    return OperacionesPendientesCompanion::insert(tipoOperacion, entidadLocalId, QString::fromStdString(payload.dump()),
                                                  ocurridaEn);
}

}  // namespace

QCoro::Task<void> encolarOperacion(AppDatabase& db, const QString& tipoOperacion, const QString& entidadLocalId,
                                   const Json& payload, const QDateTime& ocurridaEn) {
    // Everything is read before the first suspension: the arguments are references.
    const auto fila = filaDeCola(tipoOperacion, entidadLocalId, payload, ocurridaEn);
    // A refusal from filaDeCola is held in the task and rethrown when the caller awaits it.
    co_await db.operacionesPendientes().insert(fila);
}

void encolarOperacion(SqlBatch& lote, AppDatabase& db, const QString& tipoOperacion, const QString& entidadLocalId,
                      const Json& payload, const QDateTime& ocurridaEn) {
    // The row is built as an argument, so a refusal leaves before insert is called and the batch
    // stays as it was.
    lote.insert(db.operacionesPendientes(), filaDeCola(tipoOperacion, entidadLocalId, payload, ocurridaEn));
}
