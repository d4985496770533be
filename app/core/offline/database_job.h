#pragma once
// One unit of work of the database worker: one statement, or one whole batch. Its answer is a QFuture that the
// calling thread awaits.
#include "core/offline/sqlite_connection.h"

#include <QFuture>
#include <QPromise>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

class DatabaseJob {
public:
    explicit DatabaseJob(QSet<QString> writes) : m_writes(std::move(writes)) {}
    virtual ~DatabaseJob() = default;

    // Runs on the worker with the open connection; throws on failure.
    virtual void run(SqliteConnection& connection) = 0;
    // Publishes the failure.
    virtual void fail(std::exception_ptr error) = 0;
    // Publishes the result of a successful run.
    virtual void complete() = 0;

    // The tables announced after a successful run.
    const QSet<QString>& writes() const { return m_writes; }

private:
    QSet<QString> m_writes;
};

template <typename R>
class DatabaseTaskJob final : public DatabaseJob {
public:
    DatabaseTaskJob(std::function<R(SqliteConnection&)> work, QSet<QString> writes)
        : DatabaseJob(std::move(writes)), m_work(std::move(work)) {
        m_promise.start();
    }

    QFuture<R> future() { return m_promise.future(); }

    void run(SqliteConnection& connection) override {
        if constexpr (std::is_void_v<R>) {
            m_work(connection);
        } else {
            m_result.emplace(m_work(connection));
        }
    }
    void fail(std::exception_ptr error) override {
        m_promise.setException(error);
        m_promise.finish();
    }
    void complete() override {
        if constexpr (!std::is_void_v<R>) m_promise.addResult(std::move(*m_result));
        m_promise.finish();
    }

private:
    using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
    std::function<R(SqliteConnection&)> m_work;
    QPromise<R> m_promise;
    std::optional<Stored> m_result;
};
