#pragma once
// The outcome of the synchronisation cycles that SyncController keeps (controllers/sync_controller.h).
#include "controllers/sync_estado.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct SyncState {
    SyncEstado estado = SyncEstado::desconocido;
    // Local time at which the last cycle ended well; none before the first success; carried into every later state.
    std::optional<QDateTime> ultimaSincronizacion;
    // The failure's text (or the notice of a new local database); only in the state `error`.
    std::optional<QString> error;

    bool operator==(const SyncState&) const = default;
};
