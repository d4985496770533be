/*
 * Loads the SQLite library at run time and fills a table of function pointers, so the program
 * needs no link to it. SqliteApi::load tries the given names in order and keeps each table that
 * loads in a process-wide map; loadFrom does the work for one name and reports a failure as text.
 * Only when every name has failed does load throw, with all those texts joined.
 */
#include "core/offline/sqlite_api.h"

#include "core/offline/database_exceptions.h"

#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <vector>

namespace {

// A missing symbol leaves the target null and returns false; the caller decides whether that
// matters.
template <typename F>
bool resolve(QLibrary& library, const char* name, F& target) {
    target = reinterpret_cast<F>(library.resolve(name));
    return target != nullptr;
}

// Returns null on failure with the reason in `problem`, so that load can go on to the next name.
std::shared_ptr<const SqliteApi> loadFrom(const QString& name, QString& problem) {
    // Never unloaded: statements and connections may outlive any owner we could give it. Kept reachable
    // (by a list that is never destroyed either) so that leak checkers see it is held on purpose.
    static auto* cargadas = new std::vector<QLibrary*>();
    auto* library = new QLibrary(name);
    if (!library->load()) {
        problem = library->errorString();
        delete library;
        return nullptr;
    }
    cargadas->push_back(library);
    auto api = std::make_shared<SqliteApi>();
    // Collects the result for the required functions. `&=` does not short-circuit, so a miss does
    // not stop the remaining look-ups, and one miss is enough to refuse the library.
    bool ok = true;
    ok &= resolve(*library, "sqlite3_open_v2", api->open_v2);
    // sqlite3_close_v2 appeared in 3.7.14; the plain close serves where it is missing.
    if (!resolve(*library, "sqlite3_close_v2", api->close)) ok &= resolve(*library, "sqlite3_close", api->close);
    ok &= resolve(*library, "sqlite3_busy_timeout", api->busy_timeout);
    ok &= resolve(*library, "sqlite3_errmsg", api->errmsg);
    ok &= resolve(*library, "sqlite3_extended_errcode", api->extended_errcode);
    ok &= resolve(*library, "sqlite3_prepare_v2", api->prepare_v2);
    ok &= resolve(*library, "sqlite3_step", api->step);
    ok &= resolve(*library, "sqlite3_reset", api->reset);
    ok &= resolve(*library, "sqlite3_clear_bindings", api->clear_bindings);
    ok &= resolve(*library, "sqlite3_finalize", api->finalize);
    ok &= resolve(*library, "sqlite3_bind_parameter_count", api->bind_parameter_count);
    ok &= resolve(*library, "sqlite3_bind_null", api->bind_null);
    ok &= resolve(*library, "sqlite3_bind_int64", api->bind_int64);
    ok &= resolve(*library, "sqlite3_bind_double", api->bind_double);
    ok &= resolve(*library, "sqlite3_bind_text", api->bind_text);
    ok &= resolve(*library, "sqlite3_bind_blob", api->bind_blob);
    ok &= resolve(*library, "sqlite3_column_count", api->column_count);
    ok &= resolve(*library, "sqlite3_column_name", api->column_name);
    ok &= resolve(*library, "sqlite3_column_type", api->column_type);
    ok &= resolve(*library, "sqlite3_column_int64", api->column_int64);
    ok &= resolve(*library, "sqlite3_column_double", api->column_double);
    ok &= resolve(*library, "sqlite3_column_text", api->column_text);
    ok &= resolve(*library, "sqlite3_column_blob", api->column_blob);
    ok &= resolve(*library, "sqlite3_column_bytes", api->column_bytes);
    ok &= resolve(*library, "sqlite3_changes", api->changes);
    ok &= resolve(*library, "sqlite3_last_insert_rowid", api->last_insert_rowid);
    ok &= resolve(*library, "sqlite3_mprintf", api->mprintf);
    ok &= resolve(*library, "sqlite3_free", api->free);
    ok &= resolve(*library, "sqlite3_libversion", api->libversion);
    // This symbol is a variable, not a function: the table holds its address, through which the
    // directory can be read or set. It is null when the library does not export it, and that does
    // not fail the load.
    api->temp_directory = reinterpret_cast<char**>(library->resolve("sqlite3_temp_directory"));
    // These two are optional: their results stay out of `ok`, so code using either pointer must
    // first test it for null.
    resolve(*library, "sqlite3_update_hook", api->update_hook);
    resolve(*library, "sqlite3_get_autocommit", api->get_autocommit);
    if (!ok) {
        problem = QStringLiteral("faltan funciones de SQLite en %1").arg(library->fileName());
        library->unload();
        delete library;
        return nullptr;
    }
    api->libraryFile = library->fileName();
    return api;
}

}  // namespace

// The order is the preference: on Windows a sqlite3.dll is tried before winsqlite3.dll, the copy
// that comes with the system.
QStringList SqliteApi::defaultLibraryNames() {
#ifdef _WIN32
    return {QStringLiteral("sqlite3.dll"), QStringLiteral("winsqlite3.dll")};
#else
    return {QStringLiteral("libsqlite3.so.0")};
#endif
}

std::shared_ptr<const SqliteApi> SqliteApi::load(const QStringList& libraryNames) {
    // One table per library name for the whole process.
    static QMutex mutex;
    static std::map<QString, std::shared_ptr<const SqliteApi>> loaded;
    // Held during the loading too, so two threads asking for the same name at once cannot both
    // load it; the second waits and finds the first one's table.
    QMutexLocker lock(&mutex);
    QStringList problems;
    for (const QString& name : libraryNames) {
        // Only successes are kept. If the first name fails and the second loads, a later call with
        // the same list tries the first again before it reaches the stored table.
        if (auto it = loaded.find(name); it != loaded.end()) return it->second;
        QString problem;
        if (auto api = loadFrom(name, problem)) {
            loaded.emplace(name, api);
            return api;
        }
        problems << QStringLiteral("%1 (%2)").arg(name, problem);
    }
    // An empty list of names also ends here, with "sin bibliotecas" as the reason.
    throw DatabaseException(
        QStringLiteral("No se pudo cargar SQLite: %1")
            .arg(problems.isEmpty() ? QStringLiteral("sin bibliotecas") : problems.join(QStringLiteral("; "))));
}

// Asks the loaded library itself, so the answer is the version in use at run time.
QString SqliteApi::version() const { return QString::fromUtf8(libversion()); }
