#pragma once
// The local copy and the offline queue hold the data of one business at a time, recorded in sync_meta under
// "tenant_id". Before the replay, the push, the pull and every offline write or read of the local copy, the caller
// asks with the signed-in business's id whether the local copy may be used for it:
//
// - nothing recorded: that business is recorded (the rows already there are kept);
// - the same business recorded: yes, nothing changes;
// - another business recorded and none of the queued operations is "pendiente": in one transaction the six entity
//   tables are emptied, "last_pull_at" is removed and the new business is recorded (the queue keeps its
//   "fallida" rows);
// - another business recorded that still has "pendiente" operations: refused, nothing changes. The replay does not
//   run, an offline write fails with OtroNegocioPendiente and an offline read answers as if the copy were empty.
#include "core/offline/app_database.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

inline const QString kMensajeOtroNegocioPendiente =
    QStringLiteral("Hay operaciones sin sincronizar de otro negocio. Ingresá con ese negocio para enviarlas.");

// The sync_meta key of the business whose data the local copy holds.
inline const QString kClaveNegocioLocal = QStringLiteral("tenant_id");

// An offline write for one business while another one still has operations to send.
class OtroNegocioPendiente : public std::runtime_error {
public:
    OtroNegocioPendiente();
};

// True: the local copy may be used for this business (it was recorded already, or has just been recorded or
// switched to it). False: refused, because another business still has pending operations. With no business id
// (none, or an empty text) the answer is true and nothing is recorded. Database failures are thrown.
QCoro::Task<bool> asegurarNegocioLocal(AppDatabase& db, const std::optional<QString>& tenantId);

// The same for offline writes: throws OtroNegocioPendiente when refused.
QCoro::Task<void> exigirNegocioLocal(AppDatabase& db, const std::optional<QString>& tenantId);
