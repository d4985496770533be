#pragma once
// The one thread that owns the connection. Jobs run in the order they were submitted, one at a time; jobs
// submitted before the thread starts wait for it. The SQLite library is loaded by the thread as it starts, so that no
// other thread waits for it; when it cannot be, every job fails with that. The file is opened by the first job; a file
// SQLite finds corrupt or no database at all is then set aside whole and a new one started in its place, before the job
// runs. A job that SQLite refuses for the same reason later on fails with that refusal, and its file takes the same
// way before the next job: each file is set aside once, as it is found damaged, and the new one in its place is a file
// of its own.
#include "core/offline/database_job.h"
#include "core/offline/migration_strategy.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class DatabaseWorker {
public:
    // Called on the worker after a write job succeeded (after its commit), before its result is published.
    using Announce = std::function<void(const QSet<QString>& tables)>;
    // A file found damaged, at its opening or by a job, and what became of it.
    struct DamagedFile {
        QString path;
        // SQLite's failure, for the log.
        QString reason;
        // Where it was moved; empty when it could not be (then `failure` says why, and the job fails).
        QString setAsidePath;
        QString failure;
        // What the new file took in from the kept one, for the person (MigrationStrategy::onSetAside); empty when
        // there is nothing to tell.
        QString notice;
    };
    // Called on the worker, before the job that found the file damaged gives its result.
    using Damaged = std::function<void(const DamagedFile&)>;
    // Gives the library's functions (throws when it cannot); called on the worker, once, before the first job.
    using Loader = std::function<std::shared_ptr<const SqliteApi>()>;

    DatabaseWorker(Announce announce, Damaged damaged);
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    void submit(std::shared_ptr<DatabaseJob> job);

    // Starts the thread. Throws DatabaseException when it cannot be started.
    void start(Loader load, QString folder, QString path, MigrationStrategy migration, int schemaVersion,
               std::function<QDateTime()> now);
    // Every waiting and later job fails with the error.
    void failPermanently(std::exception_ptr error);
    // Runs the jobs submitted so far, closes the connection and ends the thread; later jobs fail.
    void stop();

private:
    void loop();
    void execute(DatabaseJob& job);
    void open();
    void openAndMigrate();
    // Sets the damaged file aside, starts a new one in its place and lets it take in what the kept one still holds.
    // Throws `refusal` when the file cannot be moved (it stays in use, closed, and the next job tries again).
    void startAgain(const QString& reason, std::exception_ptr refusal);
    static std::exception_ptr closedError();

    Announce m_announce;
    Damaged m_damaged;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<DatabaseJob>> m_queue;
    bool m_started = false;
    bool m_stopping = false;
    std::exception_ptr m_permanent;
    std::thread m_thread;

    // Used by the worker thread only.
    Loader m_load;
    std::exception_ptr m_loadError;
    std::shared_ptr<const SqliteApi> m_api;
    QString m_folder;
    QString m_path;
    MigrationStrategy m_migration;
    int m_schemaVersion = 0;
    std::function<QDateTime()> m_now;
    std::unique_ptr<SqliteConnection> m_connection;
    std::exception_ptr m_migrationError;
};
