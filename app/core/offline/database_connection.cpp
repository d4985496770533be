/*
 * Builds the default connection settings; the in-folder form starts from them and replaces only
 * the documents folder.
 */
#include "core/offline/database_connection.h"

#include "core/carpetas/carpetas_del_usuario.h"
#include "core/offline/sqlite_api.h"

#include <QDir>

DatabaseConnection DatabaseConnection::standard() {
    DatabaseConnection c;
    c.documentsFolder = [] { return carpetas::documentos(); };
    c.temporaryFolder = [] { return QDir::tempPath(); };
    c.libraryNames = SqliteApi::defaultLibraryNames();
    c.now = [] { return QDateTime::currentDateTime(); };
    return c;
}

DatabaseConnection DatabaseConnection::inFolder(const QString& folder) {
    DatabaseConnection c = standard();
    // Captured by value, since the function can run after the caller's string is gone.
    c.documentsFolder = [folder] { return folder; };
    return c;
}
