#pragma once
// What a new local database takes in from the damaged one it replaces: the queue of operations made offline, which
// exists nowhere else. Everything else comes back with the next pull.
//
// The kept file is read where SQLite can: its queue's rows, by id from either end of the table when a damaged page
// stops the walk, each row on its own. Each readable row goes into the new file once, with its own id, columns and
// state, in the order of the ids; with them go the queue's records in sync_meta: the business the queue belongs to
// and the record of each recovered row whose send got no answer. The last pull's marker stays behind: the new file
// is pulled whole.
#include <QString>

class SqliteConnection;

// The sync_meta key of the record that a queued row's send got no answer: this prefix and the row's id.
inline const QString kPrefijoMarcaSinRespuesta = QStringLiteral("sin_respuesta:");

// Runs on the database's worker, the new file at the schema version and `apartado` the kept file opened read-only
// (null when it could not be opened). Gives what the person is told, in one or two sentences: how many operations
// were recovered, how many could not be read, or that not even their number could; empty when the kept file had
// none. Never throws.
QString recuperarCola(SqliteConnection& nuevo, SqliteConnection* apartado, const QString& apartadoPath);
