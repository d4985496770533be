#pragma once
// The queue of operations made offline: each offline twin of a write stores its local rows first and then queues
// the request body it would have sent, to be replayed by the synchroniser. The kinds it takes are those of
// core/offline/operacion_offline.h.
#include "core/json/json_fwd.h"
#include "core/offline/app_database.h"
#include "core/offline/operacion_offline.h"
#include "core/offline/sql_batch.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

// Stores one "pendiente" row of operaciones_pendientes: the type, the id of the local row the operation made or
// changed, the payload as JSON object text (key order kept) and when the operation happened (whole seconds);
// creada_en, intentos, ultimo_error and estado take their defaults. Completes when the row is stored.
//
// A type outside the five of operacion_offline.h, or a payload that is not a JSON object, is refused with
// std::invalid_argument and nothing is stored: such a row could never be replayed and would stop every later replay
// at itself.
QCoro::Task<void> encolarOperacion(AppDatabase& db, const QString& tipoOperacion, const QString& entidadLocalId,
                                   const Json& payload, const QDateTime& ocurridaEn);

// The same row added to `lote`, so that an offline twin stores its local rows and its queue entry in one
// transaction (all of them or none). The same checks, thrown at once: nothing is added to the batch then.
void encolarOperacion(SqlBatch& lote, AppDatabase& db, const QString& tipoOperacion, const QString& entidadLocalId,
                      const Json& payload, const QDateTime& ocurridaEn);
