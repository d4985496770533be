#pragma once
// Work on the worker's connection inside one write transaction (BEGIN IMMEDIATE … COMMIT), for a job whose writes
// depend on what it reads first: what was read still holds when it writes. Rolled back when the work throws; the
// failure goes on to the caller.
#include "core/offline/sqlite_connection.h"

#include <type_traits>

template <typename F>
std::invoke_result_t<F&> enTransaccion(SqliteConnection& c, F&& trabajo) {
    using R = std::invoke_result_t<F&>;
    c.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if constexpr (std::is_void_v<R>) {
            trabajo();
            c.commit();
        } else {
            R resultado = trabajo();
            c.commit();
            return resultado;
        }
    } catch (...) {
        try {
            c.execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // SQLite may have rolled back on its own already.
        }
        throw;
    }
}
