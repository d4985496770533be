/*
 * Passes statements from the database's thread to one worker and brings results, table
 * announcements and damage reports back. Construction creates the worker, but prepare() starts it,
 * from a zero-delay timer or from close() if that comes first. Queries, writes and batches become
 * functions given to run(), which queues them as jobs and returns a task. Announcements return as
 * queued calls, so the state kept here is changed on the database's own thread.
 */
#include "core/offline/sql_database.h"

#include "core/offline/database_exceptions.h"
#include "core/offline/database_worker.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QtDebug>

namespace {
// SQLite's directory for temporary files is one per process and is set once.
void setTemporaryDirectoryOnce(const SqliteApi& api, const std::function<QString()>& resolve) {
    static QMutex mutex;
    static bool done = false;
    QMutexLocker lock(&mutex);
    // Set at the very end, so a load that throws leaves it false and the next one tries again.
    if (done) return;
    const QString folder = resolve ? resolve() : QString();
    if (folder.isEmpty()) throw DatabaseException(QStringLiteral("No se pudo ubicar la carpeta temporal del usuario"));
    // A directory already set in the process is kept. SQLite expects this pointer to hold memory
    // from its own allocator, hence its mprintf and not a pointer into `utf8`, which dies with
    // this block.
    if (api.temp_directory && *api.temp_directory == nullptr) {
        const QByteArray utf8 = QDir::toNativeSeparators(folder).toUtf8();
        *api.temp_directory = api.mprintf("%s", utf8.constData());
    }
    done = true;
}
}  // namespace

namespace sql_watch_detail {
QMetaObject::Connection connectChanges(SqlDatabase* db, std::function<void(const QSet<QString>&)> changed) {
    if (!db) return {};
    // With `db` as the context object the callback runs on its thread, and the connection ends
    // when it is destroyed.
    return QObject::connect(db, &SqlDatabase::tablesUpdated, db, std::move(changed));
}
// A destroyed database leaves the pointer null and counts as closed.
bool isClosed(const QPointer<SqlDatabase>& db) { return !db || db->isClosed(); }
}  // namespace sql_watch_detail

void SqlSubscription::cancel() {
    // A second cancel finds no state and does nothing.
    if (!m_state) return;
    m_state->active = false;
    QObject::disconnect(m_state->connection);
    m_state.reset();
}

bool SqlSubscription::isActive() const { return m_state && m_state->active; }

SqlDatabase::SqlDatabase(DatabaseConnection connection, QString fileName, int schemaVersion, QObject* parent)
    : QObject(parent),
      m_connection(std::move(connection)),
      m_fileName(std::move(fileName)),
      m_schemaVersion(schemaVersion) {
    m_worker = std::make_unique<DatabaseWorker>(
        [this](const QSet<QString>& tables) {
            // On the worker: hand the announcement to the database's thread. The worker ends before the database
            // dies, and an announcement still queued then is dropped with the object.
            QMetaObject::invokeMethod(
                this,
                [this, tables] {
                    // Asked on delivery and not when queued, since the database may be closed in
                    // between.
                    if (!m_closed) emit tablesUpdated(tables);
                },
                Qt::QueuedConnection);
        },
        [this](const DatabaseWorker::DamagedFile& damaged) {
            // Ahead of the result of the statement that opened the file, like an announcement.
            QMetaObject::invokeMethod(
                this,
                [this, damaged] {
                    reportDamagedFile(damaged.path, damaged.reason, damaged.setAsidePath, damaged.failure,
                                      damaged.notice);
                },
                Qt::QueuedConnection);
        });
    TimerSource& timers = m_connection.timers ? *m_connection.timers : SystemTimerSource::instance();
    // Put off because prepare() calls migration(), which is pure virtual here: the derived class
    // must have finished its construction first.
    m_preparacion = timers.singleShot(std::chrono::milliseconds(0), [this] { prepare(); });
}

SqlDatabase::~SqlDatabase() { close(); }

void SqlDatabase::prepare() {
    if (m_closed || m_prepared) return;
    // Set before the work, so that neither close() nor the timer starts the worker twice, even
    // after a failure.
    m_prepared = true;
    try {
        const QString folder = m_connection.documentsFolder ? m_connection.documentsFolder() : QString();
        if (folder.isEmpty())
            throw DatabaseException(QStringLiteral("No se pudo ubicar la carpeta Documentos del usuario"));
        m_filePath = QDir(folder).filePath(m_fileName);
        // Loading the library takes a while on a busy machine: the worker does it as it starts, not this thread.
        const QStringList names =
            m_connection.libraryNames.isEmpty() ? SqliteApi::defaultLibraryNames() : m_connection.libraryNames;
        // Holds copies of the names and the folder function, because it runs on the worker after
        // prepare() has returned.
        auto load = [names, temporaryFolder = m_connection.temporaryFolder] {
            auto api = SqliteApi::load(names);
            setTemporaryDirectoryOnce(*api, temporaryFolder);
            return api;
        };
        m_worker->start(std::move(load), folder, m_filePath, migration(), m_schemaVersion, m_connection.now);
    } catch (...) {
        // Not retried: every statement fails with this error from now on.
        m_worker->failPermanently(std::current_exception());
    }
}

void SqlDatabase::reportDamagedFile(const QString& path, const QString& reason, const QString& setAsidePath,
                                    const QString& failure, const QString& notice) {
    const QString file = QDir::toNativeSeparators(path);
    // An empty path means that the file could not be moved: this is logged, but nothing is kept
    // and no signal goes out.
    if (setAsidePath.isEmpty()) {
        qWarning().noquote() << QStringLiteral(
                                    "Base de datos local: %1 está dañada (%2) y no se pudo guardar aparte: %3")
                                    .arg(file, reason, failure);
        return;
    }
    qWarning().noquote()
        << QStringLiteral("Base de datos local: %1 estaba dañada (%2); se guardó aparte como %3 y se empezó una nueva")
               .arg(file, reason, QFileInfo(setAsidePath).fileName());
    if (!notice.isEmpty()) qWarning().noquote() << notice;
    // A notice not yet told stays, ahead of the newer one, unless the newer one says the same.
    QString notices = m_setAsideFile ? m_setAsideFile->notice : QString();
    // With "A" waiting, a new "B" gives "A B"; a second "A" leaves "A", and an empty notice
    // changes nothing.
    if (notices.isEmpty() || notices == notice)
        notices = notice;
    else if (!notice.isEmpty())
        notices += QLatin1Char(' ') + notice;
    // Stored before the signal, so a slot can already take it. The stored notice may join several
    // files' texts, while the signal carries this file's alone.
    m_setAsideFile = SetAsideFile{setAsidePath, notices};
    emit fileSetAside(SetAsideFile{setAsidePath, notice});
}

void SqlDatabase::logRefusal(const SqliteException& e) {
    qWarning().noquote() << QStringLiteral("Base de datos local: %1").arg(e.detail());
}

void SqlDatabase::submit(std::shared_ptr<DatabaseJob> job) { m_worker->submit(std::move(job)); }

void SqlDatabase::close() {
    if (m_closed) return;
    // What was issued before the preparation still runs.
    prepare();
    // After prepare(), which returns at once when this is set and would leave the worker
    // unstarted.
    m_closed = true;
    m_worker->stop();
}

QCoro::Task<SqlWriteResult> SqlDatabase::write(const SqlWrite& w) {
    // The job holds its own copy of the write, since it runs after this call has returned.
    return run<SqlWriteResult>([w](SqliteConnection& c) { return w.run(c); }, w.tables());
}

QCoro::Task<void> SqlDatabase::batch(const SqlBatch& b) { return batch(SqlBatch(b)); }

QCoro::Task<void> SqlDatabase::batch(SqlBatch&& b) {
    // Read before the move below empties the batch.
    const QSet<QString> tables = b.tables();
    // std::function may copy what it holds; through the shared pointer such copies share one batch
    // instead of duplicating it.
    auto lote = std::make_shared<const SqlBatch>(std::move(b));
    return run<void>(
        [lote](SqliteConnection& c) {
            if (lote->isEmpty()) return;
            // Takes SQLite's write lock at the start, so a conflict with another writer shows
            // before any row is written. It stands outside the try because a failed BEGIN leaves
            // nothing to roll back.
            c.execute(QStringLiteral("BEGIN IMMEDIATE"));
            try {
                lote->run(c);
                c.commit();
            } catch (...) {
                // The inner try keeps a failed ROLLBACK from replacing the error that stopped the
                // batch, which is the one thrown on.
                try {
                    c.execute(QStringLiteral("ROLLBACK"));
                } catch (...) {
                    // SQLite may have rolled back on its own already.
                }
                throw;
            }
        },
        tables);
}

QCoro::Task<void> SqlDatabase::batch(const std::function<void(SqlBatch&)>& fill) {
    SqlBatch b;
    try {
        // Runs on the calling thread before this function returns, so `fill` need not outlive the
        // call.
        fill(b);
    } catch (...) {
        return sqlFailedTask<void>(std::current_exception());
    }
    return batch(std::move(b));
}

QCoro::Task<QList<SqlRow>> SqlDatabase::customSelect(const QString& sql) { return customSelect(sql, {}); }

QCoro::Task<QList<SqlRow>> SqlDatabase::customSelect(const QString& sql, const QList<SqlValue>& args) {
    return run<QList<SqlRow>>([sql, args](SqliteConnection& c) { return c.select(sql, args); });
}

SqlWatch<QList<SqlRow>> SqlDatabase::watchCustomSelect(const QString& sql, const QList<SqlValue>& args,
                                                       const QSet<QString>& readsFrom) {
    // The watch may run its query after the database is gone: the pointer is then null, and the
    // task fails instead of reaching a dead object.
    QPointer<SqlDatabase> self(this);
    return SqlWatch<QList<SqlRow>>(this, readsFrom, [self, sql, args]() -> QCoro::Task<QList<SqlRow>> {
        if (!self)
            return sqlFailedTask<QList<SqlRow>>(
                std::make_exception_ptr(DatabaseException(QStringLiteral("La base de datos local está cerrada"))));
        return self->customSelect(sql, args);
    });
}

QCoro::Task<qint64> SqlDatabase::customStatement(const QString& sql, const QList<SqlValue>& args,
                                                 const QSet<QString>& writesTo) {
    const SqlWrite w = SqlWrite::custom(sql, args, writesTo);
    // Run as an SqlWrite, with its result cut down to the count of changed rows.
    return run<qint64>([w](SqliteConnection& c) { return w.run(c).changes; }, w.tables());
}
