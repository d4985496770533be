#include "core/offline/sqlite_connection.h"

#include "core/offline/database_exceptions.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

#include <cstring>

#ifndef _WIN32
#include <cerrno>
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

// Puts a statement back to its initial state whatever happens to the step that used it. Clearing the bindings also
// lets go of the texts bound without a copy.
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
    openWith(path, sqlite::kOpenReadWrite | sqlite::kOpenCreate);
}

void SqliteConnection::openReadOnly(const QString& path) {
    close();
    openWith(path, sqlite::kOpenReadOnly);
}

void SqliteConnection::openWith(const QString& path, int flags) {
    sqlite::Connection* db = nullptr;
    const QByteArray file = QDir::toNativeSeparators(path).toUtf8();
    const int rc = m_api->open_v2(file.constData(), &db, flags | sqlite::kOpenNoMutex, nullptr);
    if (rc != sqlite::kOk) {
        const QString message = db ? QString::fromUtf8(m_api->errmsg(db)) : QStringLiteral("sin memoria");
        const int code = db ? m_api->extended_errcode(db) : rc;
        if (db) m_api->close(db);
        throw SqliteException(code, message, QStringLiteral("No se pudo abrir %1").arg(QDir::toNativeSeparators(path)));
    }
    // Another instance of the application may hold the file for a moment.
    m_api->busy_timeout(db, 5000);
    m_db = db;
    m_zone = SqlLocalZone::system();
    try {
        // Settings of this connection only: the file, its journal and its durability stay as they are. A library
        // built without memory maps ignores the second.
        execute(QStringLiteral("PRAGMA cache_size = %1").arg(-kCacheSizeKib));
        execute(QStringLiteral("PRAGMA mmap_size = %1").arg(kMmapSizeBytes));
    } catch (...) {
        close();
        throw;
    }
}

void SqliteConnection::close() {
    if (!m_db) return;
    if (m_rowObserver) observeRows(nullptr);
    m_beforeCommit = nullptr;
    finalizeAll();
    m_api->close(m_db);
    m_db = nullptr;
}

void SqliteConnection::finalizeAll() {
    for (const Cached& c : std::as_const(m_cache)) m_api->finalize(c.stmt);
    m_cache.clear();
    m_last = nullptr;
    m_lastText = {};
}

void SqliteConnection::fail(const QString& context) const {
    throw SqliteException(m_api->extended_errcode(m_db), QString::fromUtf8(m_api->errmsg(m_db)), context);
}

SqliteConnection::Cached& SqliteConnection::prepare(const SqlText& sql) {
    if (!m_db) throw DatabaseException(QStringLiteral("La base de datos no está abierta"));
    if (m_last && m_lastText.sharesTextWith(sql)) return *m_last;
    auto it = m_cache.find(sql);
    if (it == m_cache.end()) {
        const QByteArray text = sql.sql().toUtf8();
        sqlite::Statement* stmt = nullptr;
        const int rc = m_api->prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
        if (rc != sqlite::kOk) fail({});
        if (!stmt) throw DatabaseException(QStringLiteral("Sentencia vacía"));
        if (m_cache.size() >= kCacheLimit) finalizeAll();
        it = m_cache.insert(sql, Cached{stmt, 0});
    }
    // Taken after any insert: an insert may move the cache's entries.
    m_last = &it.value();
    m_lastText = sql;
    return *m_last;
}

void SqliteConnection::bind(sqlite::Statement* stmt, std::span<const SqlValue> args) {
    const int expected = m_api->bind_parameter_count(stmt);
    if (expected != qsizetype(args.size())) {
        throw DatabaseException(
            QStringLiteral("La sentencia espera %1 valores y recibió %2").arg(expected).arg(args.size()));
    }
    // Room for every text first: the buffer must not move once a text in it is bound.
    qsizetype room = 0;
    for (const SqlValue& v : args) {
        if (const auto* s = std::get_if<QString>(&v)) room += m_utf8.requiredSpace(s->size());
    }
    if (m_texts.size() < room) m_texts.resize(room);
    char* out = m_texts.data();
    for (size_t i = 0; i < args.size(); ++i) {
        const int index = int(i) + 1;
        const SqlValue& v = args[i];
        int rc = sqlite::kOk;
        if (std::holds_alternative<std::monostate>(v)) {
            rc = m_api->bind_null(stmt, index);
        } else if (const auto* n = std::get_if<qint64>(&v)) {
            rc = m_api->bind_int64(stmt, index, *n);
        } else if (const auto* d = std::get_if<double>(&v)) {
            rc = m_api->bind_double(stmt, index, *d);
        } else if (const auto* s = std::get_if<QString>(&v)) {
            if (s->isEmpty()) {
                // A null QString is the empty text, never SQL NULL: the pointer is never null.
                rc = m_api->bind_text(stmt, index, "", 0, sqlite::staticText());
                if (rc != sqlite::kOk) fail({});
                continue;
            }
            char* const start = out;
            out = m_utf8.appendToBuffer(start, *s);
            if (m_utf8.hasError()) {
                // A lone surrogate: written as QString::toUtf8 writes it, as it always was.
                const QByteArray utf8 = s->toUtf8();
                std::memcpy(start, utf8.constData(), size_t(utf8.size()));
                out = start + utf8.size();
                m_utf8.resetState();
            }
            rc = m_api->bind_text(stmt, index, start, int(out - start), sqlite::staticText());
        } else if (const auto* b = std::get_if<QByteArray>(&v)) {
            // The bound values outlive the step.
            rc = m_api->bind_blob(stmt, index, b->isNull() ? "" : b->constData(), int(b->size()), sqlite::staticText());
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
    return execute(SqlText(sql), std::span<const SqlValue>(args.constData(), size_t(args.size())));
}

qint64 SqliteConnection::execute(const SqlText& sql, std::span<const SqlValue> args) {
    sqlite::Statement* stmt = prepare(sql).stmt;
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
    const SqlText text(sql);
    if (names) {
        // From the prepared statement, so also for a query without rows; readRows finds it again as the last one.
        sqlite::Statement* stmt = prepare(text).stmt;
        const int count = m_api->column_count(stmt);
        QStringList list;
        list.reserve(count);
        for (int i = 0; i < count; ++i) list << QString::fromUtf8(m_api->column_name(stmt, i));
        *names = std::make_shared<const QStringList>(std::move(list));
    }
    QList<SqlValue> values;
    readRows(text, std::span<const SqlValue>(args.constData(), size_t(args.size())), [&](const SqliteRow& r) {
        values.resize(r.size());
        for (int i = 0; i < r.size(); ++i) values[i] = r.value(i);
        row(values);
    });
}

qsizetype SqliteConnection::readRows(const SqlText& sql, std::span<const SqlValue> args,
                                     const std::function<void(const SqliteRow&)>& row) {
    return readRows(sql, args, row, std::stop_token());
}

qsizetype SqliteConnection::readRows(const SqlText& sql, std::span<const SqlValue> args,
                                     const std::function<void(const SqliteRow&)>& row, const std::stop_token& stop) {
    sqlite::Statement* stmt = prepare(sql).stmt;
    StatementReset reset(*m_api, stmt);
    bind(stmt, args);
    const SqliteRow current(*this, stmt, m_api->column_count(stmt));
    qsizetype rows = 0;
    int rc;
    while (!stop.stop_requested() && (rc = m_api->step(stmt)) == sqlite::kRow) {
        row(current);
        ++rows;
    }
    // Only this statement of this job ends here: nothing else on the connection is touched.
    if (stop.stop_requested()) return rows;
    if (rc != sqlite::kDone) fail({});
    // Found again: a statement run by the callback may have moved the cache's entries.
    if (const auto it = m_cache.find(sql); it != m_cache.end()) it->lastRows = rows;
    return rows;
}

qsizetype SqliteConnection::lastRowCount(const SqlText& sql) const {
    if (m_last && m_lastText.sharesTextWith(sql)) return m_last->lastRows;
    const auto it = m_cache.constFind(sql);
    return it == m_cache.constEnd() ? 0 : it->lastRows;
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

bool SqliteConnection::inTransaction() const {
    return m_db && m_api->get_autocommit && m_api->get_autocommit(m_db) == 0;
}

void SqliteConnection::commit() {
    if (m_beforeCommit) m_beforeCommit(*this);
    execute(QStringLiteral("COMMIT"));
}

bool SqliteConnection::observeRows(RowObserver observer) {
    if (!m_db || !m_api->update_hook) return false;
    m_rowObserver = std::move(observer);
    m_api->update_hook(m_db, m_rowObserver ? &SqliteConnection::rowChanged : nullptr, m_rowObserver ? this : nullptr);
    return true;
}

void SqliteConnection::rowChanged(void* self, int, const char*, const char* table, long long rowid) {
    static_cast<SqliteConnection*>(self)->m_rowObserver(table, rowid);
}

bool SqliteRow::isNull(int column) const { return m_connection.m_api->column_type(m_stmt, column) == sqlite::kNull; }

SqlValue SqliteRow::value(int column) const { return m_connection.column(m_stmt, column); }

std::optional<QString> SqliteRow::text(int column) const {
    const SqliteApi& api = *m_connection.m_api;
    switch (api.column_type(m_stmt, column)) {
    case sqlite::kNull:
        return std::nullopt;
    case sqlite::kText:
        return QString::fromUtf8(reinterpret_cast<const char*>(api.column_text(m_stmt, column)),
                                 api.column_bytes(m_stmt, column));
    default:
        return fromSqlValue<QString>(value(column));
    }
}

std::optional<QByteArray> SqliteRow::utf8(int column) const {
    const SqliteApi& api = *m_connection.m_api;
    switch (api.column_type(m_stmt, column)) {
    case sqlite::kNull:
        return std::nullopt;
    case sqlite::kText:
        return QByteArray::fromRawData(reinterpret_cast<const char*>(api.column_text(m_stmt, column)),
                                       api.column_bytes(m_stmt, column));
    default:
        return text(column)->toUtf8();
    }
}

std::optional<qint64> SqliteRow::integer(int column) const {
    const SqliteApi& api = *m_connection.m_api;
    switch (api.column_type(m_stmt, column)) {
    case sqlite::kNull:
        return std::nullopt;
    case sqlite::kInteger:
        return api.column_int64(m_stmt, column);
    default:
        return fromSqlValue<qint64>(value(column));
    }
}

std::optional<QDateTime> SqliteRow::dateTime(int column) const {
    const SqliteApi& api = *m_connection.m_api;
    switch (api.column_type(m_stmt, column)) {
    case sqlite::kNull:
        return std::nullopt;
    case sqlite::kInteger:
        return m_connection.m_zone.fromSecsSinceEpoch(api.column_int64(m_stmt, column));
    default:
        return fromSqlValue(value(column), m_connection.m_zone);
    }
}
