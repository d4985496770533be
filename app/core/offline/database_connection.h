#pragma once
// Where and with what library the database's file is opened. Everything is resolved at the preparation, on the
// event loop turn after the database is created, but the library and the temporary folder, which the database's worker
// thread loads and resolves as it starts; the defaults are the user's folders.
#include "core/platform/timers.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

struct DatabaseConnection {
    // The folder of the file; empty when it cannot be resolved. Default: the user's Documents folder.
    std::function<QString()> documentsFolder;
    // SQLite's folder for temporary files (set once per process); empty when it cannot be resolved.
    // Default: the user's temporary folder.
    std::function<QString()> temporaryFolder;
    // The SQLite libraries tried in order. Default: SqliteApi::defaultLibraryNames().
    QStringList libraryNames;
    // The local time that names a damaged file set aside. Default: the machine's.
    std::function<QDateTime()> now;
    // False: the article search index is left out, as with a SQLite library without FTS5 (tests, measurements).
    bool fullTextSearch = true;
    // What puts the preparation off to the next turn (a FakeTimerSource in tests); null counts as the real one.
    TimerSource* timers = &SystemTimerSource::instance();

    static DatabaseConnection standard();
    // The standard connection with the file in the given folder (tests, tools).
    static DatabaseConnection inFolder(const QString& folder);
};
