#pragma once
// A database file SQLite cannot read is moved out of the way whole and never deleted, as the secure store does
// with its own files: beside itself as "<name>.danado-<yyyyMMdd-HHmmss>" ("-2", "-3"... added when that name is
// taken), and its journal, WAL and shared-memory files beside it under the new name with their usual endings, so
// the set can still be opened as it was.
#include <QDateTime>
#include <QString>

// SQLite's own first test of a file, made before SQLite opens it (SQLite removes the journal and WAL files beside a
// file that fails it): true for a file that has bytes and does not start with SQLite's header. A missing or empty
// file is a new database; one that cannot be read is SQLite's to report.
bool noEsBaseDeDatos(const QString& path);

// Gives the new path of the file. Throws DatabaseException, with nothing moved, when the set cannot be moved.
QString apartarBaseDanada(const QString& path, const QDateTime& ahora);
