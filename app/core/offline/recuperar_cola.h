#pragma once
// What a new local database takes in from the damaged one it replaces: the queue of operations made offline, which
// exists nowhere else. Everything else comes back with the next pull.
//
// The kept file is read where SQLite can: its queue's rows, by id from either end of the table when a damaged page
// stops the walk, each row on its own. Each readable row goes into the new file once, with its own columns and
// state, in the order of the ids; with them go the queue's records in sync_meta: the business the queue belongs to
// and the record of each recovered row whose send got no answer. The last pull's marker stays behind: the new file
// is pulled whole.
//
// When rows of the queue cannot be read, the operations they held are made again from the kept file's local records
// still pending (core/offline/rehacer_operaciones.h), each under its record's own id. The rows then all take new ids
// after the kept file's, in the order the operations were made; a closing made again is recorded as sent once
// without an answer (its own action id is lost with its row).
#include <QDateTime>
#include <QString>

class SqliteConnection;

// The sync_meta key of the record that a queued row's send got no answer: this prefix and the row's id.
inline const QString kPrefijoMarcaSinRespuesta = QStringLiteral("sin_respuesta:");

// What the record of a send without an answer holds of its row (kPrefijoMarcaSinRespuesta + its id), to tell it
// from a later row that takes the same id.
QString huellaDeOperacion(const QString& tipoOperacion, const QString& entidadLocalId, const QDateTime& ocurridaEn);

// Runs on the database's worker, the new file at the schema version and `apartado` the kept file opened read-only
// (null when it could not be opened); `ahora` is when. Gives what the person is told, in a few sentences: how many
// operations were recovered, how many were made again and how many could not be, how many could not be read or that
// not even their number could; empty when the kept file had none. Never throws.
QString recuperarCola(SqliteConnection& nuevo, SqliteConnection* apartado, const QString& apartadoPath,
                      const QDateTime& ahora);
