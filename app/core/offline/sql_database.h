#pragma once
// The query layer over one SQLite file: every statement is a job of the one worker thread, awaited by the calling
// thread (the database's own). Opening is lazy: the preparation runs on the next event-loop turn after creation and
// starts the worker, which loads the SQLite library; the file is opened and migrated by the first statement, and
// statements issued before wait in order. A file SQLite
// finds damaged, at that opening or by a later statement, is set aside beside itself and a new one started (one log
// line says so, and one more what the new file took in from the kept one); a statement that SQLite refuses fails with
// a text for the person, and its SQLite detail goes to the log.
#include "core/offline/database_connection.h"
#include "core/offline/database_exceptions.h"
#include "core/offline/database_job.h"
#include "core/offline/migration_strategy.h"
#include "core/offline/sql_batch.h"
#include "core/offline/sql_table_info.h"
#include "core/offline/sql_watch.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DatabaseWorker;

// A task that fails with the error, for failures found before anything is queued.
template <typename R>
QCoro::Task<R> sqlFailedTask(std::exception_ptr error) {
    std::rethrow_exception(error);
    if constexpr (!std::is_void_v<R>) co_return R{};
}

class SqlDatabase : public QObject {
    Q_OBJECT
public:
    ~SqlDatabase() override;

    virtual const MigrationStrategy& migration() const = 0;
    int schemaVersion() const { return m_schemaVersion; }
    // The file's full path; empty until the preparation resolved it.
    QString filePath() const { return m_filePath; }

    // Runs what was already issued, then ends the connection and the worker. Later statements fail.
    void close();
    bool isClosed() const { return m_closed; }

    // A damaged file this run set aside and started again without.
    struct SetAsideFile {
        // Where it was moved (the latest, when several were).
        QString path;
        // What the new file took in from it, for the person (MigrationStrategy::onSetAside); empty when there is
        // nothing to tell.
        QString notice;
        bool operator==(const SetAsideFile&) const = default;
    };
    // Given once: none afterwards, until another file is set aside.
    std::optional<SetAsideFile> takeSetAsideFile() { return std::exchange(m_setAsideFile, std::nullopt); }
    // The same, left for takeSetAsideFile.
    const std::optional<SetAsideFile>& setAsideFile() const { return m_setAsideFile; }

    // Every statement below is queued on the worker when the function is called (in call order); the task gives
    // its result.

    // One write as one job; its tables are announced after it.
    QCoro::Task<SqlWriteResult> write(const SqlWrite& write);
    // The batch's writes in one transaction (BEGIN IMMEDIATE … COMMIT, rolled back on any failure); its tables are
    // announced once, after the commit.
    QCoro::Task<void> batch(const SqlBatch& batch);
    // The same, the batch handed over: the worker lets it go after the result is given, off the calling thread.
    QCoro::Task<void> batch(SqlBatch&& batch);
    // Fills a batch and runs it; a value set refused while filling fails the task and nothing runs.
    QCoro::Task<void> batch(const std::function<void(SqlBatch&)>& fill);

    // Escape hatches for joins and aggregates: constant SQL text with "?" placeholders and bound values.
    QCoro::Task<QList<SqlRow>> customSelect(const QString& sql);
    QCoro::Task<QList<SqlRow>> customSelect(const QString& sql, const QList<SqlValue>& args);
    SqlWatch<QList<SqlRow>> watchCustomSelect(const QString& sql, const QList<SqlValue>& args,
                                              const QSet<QString>& readsFrom);
    // Gives the number of rows changed; writesTo names the tables announced after it.
    QCoro::Task<qint64> customStatement(const QString& sql, const QList<SqlValue>& args, const QSet<QString>& writesTo);

    // Any work on the worker's connection, as one job. The function runs on the worker thread; writes names the
    // tables announced after it succeeds.
    template <typename R>
    QCoro::Task<R> run(std::function<R(SqliteConnection&)> work) {
        return run<R>(std::move(work), QSet<QString>());
    }
    template <typename R>
    QCoro::Task<R> run(std::function<R(SqliteConnection&)> work, QSet<QString> writes) {
        auto job = std::make_shared<DatabaseTaskJob<R>>(std::move(work), std::move(writes));
        QFuture<R> future = job->future();
        submit(std::move(job));
        return awaitFuture(std::move(future));
    }

signals:
    // On the database's thread, once per write job, after its commit.
    void tablesUpdated(const QSet<QString>& tables);
    // On the database's thread, as soon as a damaged file was set aside and a new one started, whichever statement
    // found it: that file alone, with what the new one took in from it.
    void fileSetAside(const SqlDatabase::SetAsideFile& file);

protected:
    SqlDatabase(DatabaseConnection connection, QString fileName, int schemaVersion, QObject* parent);

private:
    template <typename R>
    static QCoro::Task<R> awaitFuture(QFuture<R> future) {
        try {
            if constexpr (std::is_void_v<R>) {
                co_await future;
            } else {
                co_return co_await future;
            }
        } catch (const SqliteException& e) {
            logRefusal(e);
            throw;
        }
    }
    static void logRefusal(const SqliteException& e);
    void prepare();
    // On the database's thread: logs what became of a damaged file, and keeps where it was moved.
    void reportDamagedFile(const QString& path, const QString& reason, const QString& setAsidePath,
                           const QString& failure, const QString& notice);
    void submit(std::shared_ptr<DatabaseJob> job);

    DatabaseConnection m_connection;
    QString m_fileName;
    int m_schemaVersion;
    QString m_filePath;
    bool m_prepared = false;
    bool m_closed = false;
    std::optional<SetAsideFile> m_setAsideFile;
    std::unique_ptr<DatabaseWorker> m_worker;
    TimerHandle m_preparacion;  // the preparation put off to the next turn
};
