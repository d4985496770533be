#pragma once
// A watched query: its result now, and again after every write job through the database that touches one of its
// tables (announced on the database's thread after the commit, once per job).
#include <QCoro/QCoroTask>
#include <QDebug>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class SqlDatabase;

class SqlSubscription {
public:
    SqlSubscription() = default;
    ~SqlSubscription() { cancel(); }
    SqlSubscription(SqlSubscription&& other) noexcept = default;
    SqlSubscription& operator=(SqlSubscription&& other) noexcept {
        if (this != &other) {
            cancel();
            m_state = std::move(other.m_state);
        }
        return *this;
    }
    SqlSubscription(const SqlSubscription&) = delete;
    SqlSubscription& operator=(const SqlSubscription&) = delete;

    // No call is made after this returns, also for a run in progress.
    void cancel();
    bool isActive() const;

    struct State {
        virtual ~State() = default;
        bool active = true;
        QMetaObject::Connection connection;
    };
    explicit SqlSubscription(std::shared_ptr<State> state) : m_state(std::move(state)) {}

private:
    std::shared_ptr<State> m_state;
};

namespace sql_watch_detail {
QMetaObject::Connection connectChanges(SqlDatabase* db, std::function<void(const QSet<QString>&)> changed);
bool isClosed(const QPointer<SqlDatabase>& db);
}  // namespace sql_watch_detail

template <typename T>
class SqlWatch {
public:
    using Query = std::function<QCoro::Task<T>()>;

    SqlWatch(SqlDatabase* db, QSet<QString> tables, Query query)
        : m_db(db), m_tables(std::move(tables)), m_query(std::move(query)) {}

    const QSet<QString>& tables() const { return m_tables; }
    // One run of the query.
    QCoro::Task<T> get() const { return m_query(); }

    // Calls onData with the result now and after every write job that touches the tables, in order, on the
    // database's thread; a failed run calls onError (or is logged) and the watch goes on. Ends with the subscription.
    [[nodiscard]] SqlSubscription listen(std::function<void(const T&)> onData,
                                         std::function<void(std::exception_ptr)> onError = {}) const {
        auto state = std::make_shared<WatchState>();
        state->db = m_db;
        state->query = m_query;
        state->onData = std::move(onData);
        state->onError = std::move(onError);
        std::weak_ptr<WatchState> weak = state;
        const QSet<QString> tables = m_tables;
        state->connection = sql_watch_detail::connectChanges(m_db.data(), [weak, tables](const QSet<QString>& changed) {
            auto s = weak.lock();
            if (s && s->active && changed.intersects(tables)) rerun(s);
        });
        rerun(state);
        return SqlSubscription(state);
    }

private:
    struct WatchState : SqlSubscription::State {
        QPointer<SqlDatabase> db;
        Query query;
        std::function<void(const T&)> onData;
        std::function<void(std::exception_ptr)> onError;
    };

    static QCoro::Task<void> rerun(std::shared_ptr<WatchState> s) {
        // The query reaches into the database: nothing runs once it is closed or gone.
        if (!s->active || sql_watch_detail::isClosed(s->db)) co_return;
        std::optional<T> result;
        std::exception_ptr error;
        try {
            result.emplace(co_await s->query());
        } catch (...) {
            error = std::current_exception();
        }
        if (!s->active || sql_watch_detail::isClosed(s->db)) co_return;
        try {
            if (!error) {
                s->onData(*result);
            } else if (s->onError) {
                s->onError(error);
            } else {
                std::rethrow_exception(error);
            }
        } catch (const std::exception& e) {
            qWarning().noquote() << "Consulta observada:" << e.what();
        }
    }

    QPointer<SqlDatabase> m_db;
    QSet<QString> m_tables;
    Query m_query;
};
