#include "core/offline/database_worker.h"

#include "core/offline/archivo_danado.h"
#include "core/offline/database_exceptions.h"

#include <QDir>

#include <system_error>

DatabaseWorker::DatabaseWorker(Announce announce, Damaged damaged)
    : m_announce(std::move(announce)), m_damaged(std::move(damaged)) {}

DatabaseWorker::~DatabaseWorker() { stop(); }

std::exception_ptr DatabaseWorker::closedError() {
    return std::make_exception_ptr(DatabaseException(QStringLiteral("La base de datos local está cerrada")));
}

void DatabaseWorker::submit(std::shared_ptr<DatabaseJob> job) {
    std::exception_ptr refusal;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            refusal = closedError();
        else if (m_permanent)
            refusal = m_permanent;
        else
            m_queue.push_back(std::move(job));
    }
    if (refusal)
        job->fail(refusal);
    else
        m_wake.notify_one();
}

void DatabaseWorker::start(Loader load, QString folder, QString path, MigrationStrategy migration, int schemaVersion,
                           std::function<QDateTime()> now) {
    std::lock_guard lock(m_mutex);
    if (m_started || m_stopping || m_permanent) return;
    m_load = std::move(load);
    m_folder = std::move(folder);
    m_path = std::move(path);
    m_migration = std::move(migration);
    m_schemaVersion = schemaVersion;
    m_now = std::move(now);
    try {
        m_thread = std::thread([this] { loop(); });
    } catch (const std::system_error& e) {
        throw DatabaseException(
            QStringLiteral("No se pudo iniciar el hilo de la base de datos: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    m_started = true;
}

void DatabaseWorker::failPermanently(std::exception_ptr error) {
    std::deque<std::shared_ptr<DatabaseJob>> waiting;
    {
        std::lock_guard lock(m_mutex);
        if (m_started) return;
        m_permanent = error;
        waiting.swap(m_queue);
    }
    for (auto& job : waiting) job->fail(error);
}

void DatabaseWorker::stop() {
    std::deque<std::shared_ptr<DatabaseJob>> waiting;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
        m_stopping = true;
        // Without a thread nobody will run what waits.
        if (!m_started) waiting.swap(m_queue);
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    const auto error = m_permanent ? m_permanent : closedError();
    for (auto& job : waiting) job->fail(error);
}

void DatabaseWorker::loop() {
    try {
        m_api = m_load();
        m_connection = std::make_unique<SqliteConnection>(m_api);
    } catch (...) {
        m_loadError = std::current_exception();
    }
    m_load = nullptr;
    for (;;) {
        std::shared_ptr<DatabaseJob> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty()) break;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        execute(*job);
    }
    if (m_connection) m_connection->close();
}

void DatabaseWorker::open() {
    if (!QDir().mkpath(m_folder)) {
        throw DatabaseException(
            QStringLiteral("No se pudo crear la carpeta %1").arg(QDir::toNativeSeparators(m_folder)));
    }
    if (noEsBaseDeDatos(m_path)) {
        const QString reason = QStringLiteral("no empieza como una base de datos SQLite");
        startAgain(reason, std::make_exception_ptr(SqliteException(sqlite::kNotADb, reason)));
        return;
    }
    QString reason;
    std::exception_ptr refusal;
    try {
        openAndMigrate();
        return;
    } catch (const SqliteException& e) {
        if (!e.isDamagedFile()) throw;
        reason = e.detail();
        refusal = std::current_exception();
    }
    startAgain(reason, refusal);
}

void DatabaseWorker::startAgain(const QString& reason, std::exception_ptr refusal) {
    // Left in place it would refuse every statement of every run: it is kept aside, untouched, and a new file takes
    // its place (the next pull fills it again, as on a first start).
    if (m_connection->isOpen()) m_connection->close();
    DamagedFile damaged{m_path, reason, {}, {}, {}};
    const QDateTime ahora = m_now ? m_now() : QDateTime::currentDateTime();
    try {
        damaged.setAsidePath = apartarBaseDanada(m_path, ahora);
    } catch (const DatabaseException& e) {
        damaged.failure = e.message();
    }
    if (damaged.setAsidePath.isEmpty()) {
        if (m_damaged) m_damaged(damaged);
        std::rethrow_exception(refusal);
    }
    std::exception_ptr failure;
    try {
        openAndMigrate();
        if (m_migration.onSetAside) {
            SqliteConnection kept(m_api);
            bool readable = true;
            try {
                kept.openReadOnly(damaged.setAsidePath);
            } catch (const DatabaseException&) {
                readable = false;
            }
            damaged.notice =
                m_migration.onSetAside(*m_connection, readable ? &kept : nullptr, damaged.setAsidePath, ahora);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_damaged) m_damaged(damaged);
    if (failure) std::rethrow_exception(failure);
    // Whatever was read from the kept file is read again from the new one.
    if (m_announce) {
        QSet<QString> tables;
        try {
            for (const SqlRow& row :
                 m_connection->select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
                tables.insert(fromSqlValue<QString>(row.value(0)));
        } catch (const DatabaseException&) {
            // Nothing to announce: the next write tells its own tables.
        }
        if (!tables.isEmpty()) m_announce(tables);
    }
}

void DatabaseWorker::openAndMigrate() {
    m_connection->open(m_path);
    int recorded = 0;
    try {
        // SQLite reads the file only now (its schema already at the connection's settings): a file that is not a
        // database, or whose schema is broken, fails here or there.
        recorded = m_connection->userVersion();
    } catch (...) {
        m_connection->close();
        throw;
    }
    try {
        m_migration.run(*m_connection, recorded, m_schemaVersion);
    } catch (const SqliteException& e) {
        // A damaged file is set aside by the caller; any other failure ends this run's statements.
        if (!e.isDamagedFile()) m_migrationError = std::current_exception();
        m_connection->close();
        throw;
    } catch (...) {
        // Every later statement of this run fails with the same error; the next start migrates again.
        m_migrationError = std::current_exception();
        m_connection->close();
        throw;
    }
}

void DatabaseWorker::execute(DatabaseJob& job) {
    std::exception_ptr error;
    try {
        if (m_loadError) std::rethrow_exception(m_loadError);
        if (m_migrationError) std::rethrow_exception(m_migrationError);
        if (!m_connection->isOpen()) open();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        try {
            job.run(*m_connection);
        } catch (const SqliteException& e) {
            error = std::current_exception();
            // The job fails with SQLite's refusal; the file it was refused in is set aside now, so that the next job
            // finds a new one.
            if (e.isDamagedFile()) {
                try {
                    startAgain(e.detail(), error);
                } catch (...) {
                    // Told to the log by the report of the damaged file; the job's own refusal is what it gives.
                }
            }
        } catch (...) {
            error = std::current_exception();
        }
    }
    // Also after a failed job: what it wrote may have been rolled back, and that is what must be followed.
    if (m_migration.afterJob && m_connection && m_connection->isOpen()) m_migration.afterJob(*m_connection);
    if (error) {
        job.fail(error);
        return;
    }
    if (!job.writes().isEmpty() && m_announce) m_announce(job.writes());
    job.complete();
}
