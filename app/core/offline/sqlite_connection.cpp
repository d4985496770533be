#include "core/offline/sqlite_connection.h"

#include "core/offline/database_exceptions.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
constexpr int kCacheLimit = 64;

#ifndef _WIN32
// Takes the group's and everyone's access away; an owner's own restriction stays.
void soloDelDueno(int fd, const QString& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) == 0) return;
    if (::fchmod(fd, st.st_mode & 0700) != 0)
        qWarning().noquote() << QStringLiteral("No se pudo dejar %1 solo para su dueño: %2")
                                    .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
}

// The file holds customers' data: it is made owner-only before SQLite writes anything into it, and an older
// file is tightened. SQLite gives its journal and WAL files the mode of the database file; left-over ones
// from an older run are tightened too. Nothing else changes: no umask, no folder.
void prepararArchivoPrivado(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    int fd = ::open(file.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        // Whatever the umask took away: SQLite must be able to write it.
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        ::close(fd);
        return;
    }
    // Any other failure is SQLite's to report when it opens the file.
    if (errno != EEXIST) return;
    for (const char* sufijo : {"", "-journal", "-wal", "-shm"}) {
        fd = ::open((file + sufijo).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        soloDelDueno(fd, path + QLatin1String(sufijo));
        ::close(fd);
    }
}
#endif

// Puts a statement back to its initial state whatever happens to the step that used it.
class StatementReset {
public:
    StatementReset(const SqliteApi& api, sqlite::Statement* stmt) : m_api(api), m_stmt(stmt) {}
    ~StatementReset() {
        m_api.reset(m_stmt);
        m_api.clear_bindings(m_stmt);
    }

private:
    const SqliteApi& m_api;
    sqlite::Statement* m_stmt;
};
}  // namespace

SqliteConnection::SqliteConnection(std::shared_ptr<const SqliteApi> api) : m_api(std::move(api)) {}

SqliteConnection::~SqliteConnection() { close(); }

void SqliteConnection::open(const QString& path) {
    close();
#ifndef _WIN32
    prepararArchivoPrivado(path);
#endif
    sqlite::Connection* db = nullptr;
    const QByteArray file = QDir::toNativeSeparators(path).toUtf8();
    const int rc =
        m_api->open_v2(file.constData(), &db, sqlite::kOpenReadWrite | sqlite::kOpenCreate | sqlite::kOpenNoMutex, nullptr);
    if (rc != sqlite::kOk) {
        const QString message = db ? QString::fromUtf8(m_api->errmsg(db)) : QStringLiteral("sin memoria");
        const int code = db ? m_api->extended_errcode(db) : rc;
        if (db) m_api->close(db);
        throw SqliteException(code, message, QStringLiteral("No se pudo abrir %1").arg(QDir::toNativeSeparators(path)));
    }
    // Another instance of the application may hold the file for a moment.
    m_api->busy_timeout(db, 5000);
    m_db = db;
}

void SqliteConnection::close() {
    if (!m_db) return;
    finalizeAll();
    m_api->close(m_db);
    m_db = nullptr;
}

void SqliteConnection::finalizeAll() {
    for (auto* stmt : std::as_const(m_cache)) m_api->finalize(stmt);
    m_cache.clear();
}

void SqliteConnection::fail(const QString& context) const {
    throw SqliteException(m_api->extended_errcode(m_db), QString::fromUtf8(m_api->errmsg(m_db)), context);
}

sqlite::Statement* SqliteConnection::prepare(const QString& sql) {
    if (!m_db) throw DatabaseException(QStringLiteral("La base de datos no está abierta"));
    if (auto it = m_cache.constFind(sql); it != m_cache.constEnd()) return it.value();
    const QByteArray text = sql.toUtf8();
    sqlite::Statement* stmt = nullptr;
    const int rc = m_api->prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != sqlite::kOk) fail({});
    if (!stmt) throw DatabaseException(QStringLiteral("Sentencia vacía"));
    if (m_cache.size() >= kCacheLimit) finalizeAll();
    m_cache.insert(sql, stmt);
    return stmt;
}

void SqliteConnection::bind(sqlite::Statement* stmt, const QList<SqlValue>& args) {
    const int expected = m_api->bind_parameter_count(stmt);
    if (expected != args.size()) {
        throw DatabaseException(QStringLiteral("La sentencia espera %1 valores y recibió %2").arg(expected).arg(args.size()));
    }
    for (int i = 0; i < args.size(); ++i) {
        const int index = i + 1;
        const SqlValue& v = args.at(i);
        int rc = sqlite::kOk;
        if (std::holds_alternative<std::monostate>(v)) {
            rc = m_api->bind_null(stmt, index);
        } else if (const auto* n = std::get_if<qint64>(&v)) {
            rc = m_api->bind_int64(stmt, index, *n);
        } else if (const auto* d = std::get_if<double>(&v)) {
            rc = m_api->bind_double(stmt, index, *d);
        } else if (const auto* s = std::get_if<QString>(&v)) {
            // A null QString is the empty text, never SQL NULL.
            const QByteArray utf8 = s->toUtf8();
            rc = m_api->bind_text(stmt, index, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()), sqlite::transient());
        } else if (const auto* b = std::get_if<QByteArray>(&v)) {
            rc = m_api->bind_blob(stmt, index, b->isNull() ? "" : b->constData(), int(b->size()), sqlite::transient());
        }
        if (rc != sqlite::kOk) fail({});
    }
}

SqlValue SqliteConnection::column(sqlite::Statement* stmt, int index) const {
    switch (m_api->column_type(stmt, index)) {
        case sqlite::kInteger:
            return qint64(m_api->column_int64(stmt, index));
        case sqlite::kFloat:
            return m_api->column_double(stmt, index);
        case sqlite::kText: {
            const auto* text = reinterpret_cast<const char*>(m_api->column_text(stmt, index));
            return QString::fromUtf8(text, m_api->column_bytes(stmt, index));
        }
        case sqlite::kBlob: {
            const void* data = m_api->column_blob(stmt, index);
            return QByteArray(static_cast<const char*>(data), m_api->column_bytes(stmt, index));
        }
        default:
            return {};
    }
}

qint64 SqliteConnection::execute(const QString& sql, const QList<SqlValue>& args) {
    sqlite::Statement* stmt = prepare(sql);
    StatementReset reset(*m_api, stmt);
    bind(stmt, args);
    int rc;
    while ((rc = m_api->step(stmt)) == sqlite::kRow) {
    }
    if (rc != sqlite::kDone) fail({});
    return m_api->changes(m_db);
}

void SqliteConnection::forEachRow(const QString& sql, const QList<SqlValue>& args,
                                  const std::function<void(const QList<SqlValue>&)>& row,
                                  std::shared_ptr<const QStringList>* names) {
    sqlite::Statement* stmt = prepare(sql);
    StatementReset reset(*m_api, stmt);
    bind(stmt, args);
    const int count = m_api->column_count(stmt);
    if (names) {
        QStringList list;
        for (int i = 0; i < count; ++i) list << QString::fromUtf8(m_api->column_name(stmt, i));
        *names = std::make_shared<const QStringList>(std::move(list));
    }
    QList<SqlValue> values(count);
    int rc;
    while ((rc = m_api->step(stmt)) == sqlite::kRow) {
        for (int i = 0; i < count; ++i) values[i] = column(stmt, i);
        row(values);
    }
    if (rc != sqlite::kDone) fail({});
}

QList<SqlRow> SqliteConnection::select(const QString& sql, const QList<SqlValue>& args) {
    std::shared_ptr<const QStringList> names;
    QList<SqlRow> rows;
    forEachRow(
        sql, args, [&](const QList<SqlValue>& values) { rows.append(SqlRow(names, values)); }, &names);
    return rows;
}

qint64 SqliteConnection::lastInsertRowid() const { return m_db ? m_api->last_insert_rowid(m_db) : 0; }

int SqliteConnection::userVersion() {
    const auto rows = select(QStringLiteral("PRAGMA user_version"));
    return rows.isEmpty() ? 0 : int(fromSqlValue<qint64>(rows.first().value(0)));
}

void SqliteConnection::setUserVersion(int version) {
    // PRAGMA takes no bound values; the number is ours, never outside input.
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}
