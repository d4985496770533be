#pragma once
// The only door to SQLite: the library is opened at run time and reached through this table of functions.
// Only what an old system SQLite (Windows' winsqlite3 included) exports is used.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QLibrary;

namespace sqlite {
// Opaque handles of the C API.
struct Connection;
struct Statement;

using Destructor = void (*)(void*);

// The few constants of the C API this code needs.
inline constexpr int kOk = 0;
inline constexpr int kError = 1;
inline constexpr int kPerm = 3;
inline constexpr int kAbort = 4;
inline constexpr int kBusy = 5;
inline constexpr int kLocked = 6;
inline constexpr int kNoMem = 7;
inline constexpr int kReadOnly = 8;
inline constexpr int kInterrupt = 9;
inline constexpr int kIoErr = 10;
inline constexpr int kCorrupt = 11;
inline constexpr int kFull = 13;
inline constexpr int kCantOpen = 14;
inline constexpr int kConstraint = 19;
inline constexpr int kAuth = 23;
inline constexpr int kNotADb = 26;
inline constexpr int kRow = 100;
inline constexpr int kDone = 101;

inline constexpr int kConstraintCheck = kConstraint | (1 << 8);
inline constexpr int kConstraintNotNull = kConstraint | (5 << 8);
inline constexpr int kConstraintPrimaryKey = kConstraint | (6 << 8);
inline constexpr int kConstraintUnique = kConstraint | (8 << 8);

inline constexpr int kInteger = 1;
inline constexpr int kFloat = 2;
inline constexpr int kText = 3;
inline constexpr int kBlob = 4;
inline constexpr int kNull = 5;

inline constexpr int kOpenReadOnly = 0x00000001;
inline constexpr int kOpenReadWrite = 0x00000002;
inline constexpr int kOpenCreate = 0x00000004;
inline constexpr int kOpenNoMutex = 0x00008000;

// SQLITE_TRANSIENT: SQLite copies the bound bytes before the call returns.
inline Destructor transient() { return reinterpret_cast<Destructor>(static_cast<std::intptr_t>(-1)); }
// SQLITE_STATIC: SQLite uses the bound bytes where they are; they must stay until the binding is cleared.
inline Destructor staticText() { return nullptr; }
}  // namespace sqlite

struct SqliteApi {
    int (*open_v2)(const char* filename, sqlite::Connection** db, int flags, const char* vfs) = nullptr;
    int (*close)(sqlite::Connection*) = nullptr;
    int (*busy_timeout)(sqlite::Connection*, int ms) = nullptr;
    const char* (*errmsg)(sqlite::Connection*) = nullptr;
    int (*extended_errcode)(sqlite::Connection*) = nullptr;
    int (*prepare_v2)(sqlite::Connection*, const char* sql, int bytes, sqlite::Statement** stmt,
                      const char** tail) = nullptr;
    int (*step)(sqlite::Statement*) = nullptr;
    int (*reset)(sqlite::Statement*) = nullptr;
    int (*clear_bindings)(sqlite::Statement*) = nullptr;
    int (*finalize)(sqlite::Statement*) = nullptr;
    int (*bind_parameter_count)(sqlite::Statement*) = nullptr;
    int (*bind_null)(sqlite::Statement*, int index) = nullptr;
    int (*bind_int64)(sqlite::Statement*, int index, long long value) = nullptr;
    int (*bind_double)(sqlite::Statement*, int index, double value) = nullptr;
    int (*bind_text)(sqlite::Statement*, int index, const char* text, int bytes, sqlite::Destructor) = nullptr;
    int (*bind_blob)(sqlite::Statement*, int index, const void* data, int bytes, sqlite::Destructor) = nullptr;
    int (*column_count)(sqlite::Statement*) = nullptr;
    const char* (*column_name)(sqlite::Statement*, int column) = nullptr;
    int (*column_type)(sqlite::Statement*, int column) = nullptr;
    long long (*column_int64)(sqlite::Statement*, int column) = nullptr;
    double (*column_double)(sqlite::Statement*, int column) = nullptr;
    const unsigned char* (*column_text)(sqlite::Statement*, int column) = nullptr;
    const void* (*column_blob)(sqlite::Statement*, int column) = nullptr;
    int (*column_bytes)(sqlite::Statement*, int column) = nullptr;
    int (*changes)(sqlite::Connection*) = nullptr;
    long long (*last_insert_rowid)(sqlite::Connection*) = nullptr;
    char* (*mprintf)(const char* format, ...) = nullptr;
    void (*free)(void*) = nullptr;
    const char* (*libversion)() = nullptr;
    // The global directory for temporary files (a data symbol); may be missing in some builds.
    char** temp_directory = nullptr;
    // Optional: without them the article search index is left out (core/offline/indice_articulos.h).
    void* (*update_hook)(sqlite::Connection*,
                         void (*)(void*, int op, const char* db, const char* table, long long rowid),
                         void* arg) = nullptr;
    int (*get_autocommit)(sqlite::Connection*) = nullptr;

    // The library names tried in order on this platform.
    static QStringList defaultLibraryNames();

    // Opens the first library of the list that loads and exports every function above.
    // Throws DatabaseException naming the libraries tried when none serves. The library stays loaded.
    static std::shared_ptr<const SqliteApi> load(const QStringList& libraryNames = defaultLibraryNames());

    QString version() const;
    QString libraryFile;
};
