#pragma once
// The register's closing whose send may have been applied though its answer was lost (none came, or one that could
// not be read). A closing names only the device, and the backend closes whichever register is open there, whatever
// the id of the action: a later send of that closing, or another closing of the same register, is refused for want
// of an open register. Such a refusal is the lost send's success when the backend has no register open on the device
// now. The online retry of a closing (CajaRepository::cerrar, which remembers its own uncertain send) and the replay
// of a queued one (SyncService, by the record below) both ask it here.
#include "core/network/api_error.h"
#include "core/network/rest.h"
#include "core/offline/sql_batch.h"
#include "services/caja_api_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>

// Adds to `lote`, right after the insert of a closing's queue row (its key is the last one inserted), the record that
// it was sent once and got no answer (kPrefijoMarcaSinRespuesta + its id): the offline twin of a closing is queued
// only after its online send got none.
void anotarCierreSinRespuesta(SqlBatch& lote, const QString& entidadLocalId, const QDateTime& ocurridaEn);

// Whether the backend has no register open on `deviceId`: GET "/caja/actual" answers 404. A register that comes back,
// readable or not, is open; another error answer, or none, leaves it unknown: false. An unreadable register is shown
// to `siIlegible` and an error answer other than 404 to `siError`, when given; any other failure is thrown.
QCoro::Task<bool> sinCajaAbierta(const CajaApiService& api, QString deviceId, rest::SiIlegible siIlegible = {},
                                 std::function<void(const ApiError&)> siError = {});
